// Operating-system services the compiler needs besides files and the console:
// the secure random source and running a command through the shell.
#pragma once
#include <string>

// 32 bytes from the system's secure random source; empty when it is
// unavailable or gives fewer.
std::string 安全随机32();

struct 执行结果 {
  std::string 输出;  // the command's standard output, bytes unchanged
  int 退出码 = 1;    // the exit status; 1 when the command was ended by a signal
};

// Runs the command with /bin/sh -c and waits for it.  Standard input and
// standard error are the caller's; standard output is captured.  The child
// inherits the environment and the current directory; a failed exec of the
// shell ends it with 127.  Throws std::runtime_error with "无法执行…" when the
// command holds a zero byte or the child cannot be started.
执行结果 执行(const std::string& 命令);
