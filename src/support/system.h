// Operating-system services the compiler needs besides files and the console:
// the secure random source and running commands and programs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 32 bytes from the system's secure random source; empty when it is
// unavailable or gives fewer.
std::string 安全随机32();

struct 执行结果 {
  std::string 输出;  // the command's standard output, bytes unchanged
  // The exit status; 1 when the command was ended by a signal.  On Windows
  // the 32-bit code without sign (-1 reads 4294967295).
  int64_t 退出码 = 1;
};

// Runs the command with /bin/sh -c and waits for it.  Standard input and
// standard error are the caller's; standard output is captured.  The child
// inherits the environment, the current directory and the signal
// dispositions.  A failed exec of the shell ends it with 127.  Throws
// std::runtime_error with "无法执行…" when the command holds a zero byte or
// the child cannot be started.
执行结果 执行(const std::string& 命令);

// Starts the program directly, without a shell, with the arguments (a name
// without "/" is searched along PATH) and waits for it.  Standard input is
// the caller's; standard output and standard error go into one pipe, so
// 输出 holds both in the order written.  The child inherits the signal
// dispositions, except that with 默认中断 (the interactive session's program,
// while the session itself ignores SIGINT) it starts with the default action
// for SIGINT, so that Ctrl-C ends it; on Windows the session lifts the
// inherited ignoring of Ctrl-C itself (终端中断键).  A failed exec ends the
// child with 127.  Throws std::runtime_error: "无法执行:程序路径含 NUL 字符",
// "无法执行:参数含 NUL 字符", or "无法执行" when the child cannot be started.
执行结果 执行捕获(const std::string& 程序, const std::vector<std::string>& 参数, bool 默认中断 = false);
