// The compiler driver: start-up, command line, compile request, output
// naming, usage text, version-information option, error rendering, the
// private session directory, the debug run and the interactive session.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backend/request.h"
#include "driver/targets.h"
#include "support/system.h"

namespace 原生驱动 {

// What a run talks to.  The base class is the process's own console; tests
// override it.
class 控制台 {
 public:
  virtual ~控制台() = default;
  virtual void 写出(std::string_view 文本);  // standard output, as is
  virtual void 写错(std::string_view 文本);  // standard error, as is
  virtual bool 是终端();
  virtual std::string 读入();  // one line of standard input
  virtual bool 输入结束();     // true once 读入 met the end of the input
  // The terminal: raw mode on or off (false when it cannot be switched on),
  // one key (support/terminal.h), whether Ctrl-C interrupts, and whether
  // the interrupt key works while raw mode is on (switched off: whether
  // Ctrl-C came meanwhile, where the console tells; see 终端中断键).
  virtual bool 原始模式(bool 开);
  virtual int 读键();
  virtual void 忽略中断(bool 忽略);
  virtual bool 中断键(bool 开);

  // The text and one line feed.
  void 打印(std::string_view 文本);
  void 打印错误(std::string_view 文本);
};

// The compile entries a run calls.
struct 后端表 {
  void (*x86)(const 编译请求&) = 原生x86后端::编译x86检查;
  void (*arm)(const 编译请求&) = 原生a64后端::编译arm检查;
};

// Everything a run needs besides its arguments.
struct 环境 {
  std::string 程序名;  // prefix of the driver's messages
  控制台& 端;
  后端表 后端;
};

// Values read by the option loop.
struct 命令行 {
  std::string 源路径;
  std::string 输出路径;
  bool 输出已给 = false;
  std::string 目标文本;
  bool 交互 = false;
  bool 调试 = false;
  bool 符号 = false;
  bool 调试信息 = false;
  bool 检查 = false;
  bool 严格检查 = false;
  bool 共享库 = false;
  std::vector<std::string> 忽略;  // each category once, in order of first mention
  资源记录 资源;
};

// Process start-up with the full argument vector (argv[0] first): runs the
// compiler, keeps the console open when started without arguments on a
// terminal, and reports an error that escapes as "运行时错误:…" with exit
// code 1.  Returns the exit code.
int 启动(const std::vector<std::string>& 参数, 控制台& 端, 后端表 后端 = {});

// Runs the compiler with the full argument vector (argv[0] first); returns the exit code.
int 运行(const std::vector<std::string>& 参数);
int 运行(const std::vector<std::string>& 参数, 控制台& 端, 后端表 后端 = {});

// The option loop over the arguments after the program name.  Returns the
// exit code when the run ends here (an immediate action, a sub-command or a
// usage error); otherwise fills 请求 and returns nothing.
std::optional<int> 读命令行(const std::vector<std::string>& 参数, 环境& 环境,
                            命令行& 请求);

// The second phase: target, option checks, output path, compile, exit code.
int 执行(const 命令行& 请求, 环境& 环境);

// The name itself when not empty, else the default target name.
std::string 取目标名(std::string_view 名);

// ---- usage text ----
// The display name: the last component of the invocation path, less one
// ".exe" suffix (ASCII case ignored) when the name is longer than it.
std::string 程序名(std::string_view 调用路径);
std::string 用法空格(long long 数);
// The text padded with blanks to the display column, at least one blank.
std::string 用法补齐(std::string_view 文本, long long 列);
// The usage text for the name, without its final line feed.
std::string 用法文本(std::string_view 名);
// Prints the usage text on standard output.
void 用法(环境& 环境);

// ---- version information ----
// Parses "键=值;…" into the resource record; the empty string when every item
// was accepted, else the message for the first bad item.
std::string 解析版本信息(std::string_view 文本, 资源记录& 记录);

// ---- output naming ----
std::string 宿主目标();
// Directory part and name of the source, one ".tk" removed, plus 扩展.
std::string 默认输出(std::string_view 源路径, const 目标记录& 目标);
// True when the last component of the path contains ".".
bool 有扩展(std::string_view 路径);

// ---- compile-error rendering ----
// Control bytes other than tab become "?".
std::string 清洗诊断(std::string_view 行);
// The error text as the user reads it: path, line, column, message, source
// line and caret, or one of the shorter fallbacks.  Never throws.
std::string 渲染编译错(std::string_view 源路径, std::string_view 消息);

// ---- private session directory ----
// A refusal of 会话目录加固; what() is the message ("REPL:…").
class 会话错误 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// LOCALAPPDATA, else TEMP when OS is "Windows_NT"; TMPDIR, else "/tmp"
// otherwise.  Unset and empty read alike; the value is used as it stands.
std::string 会话基目录();
// The byte as two lower-case hexadecimal digits.
std::string 十六进制两位(int 值);
// A source of 32 secure random bytes; empty or short when unavailable.
using 随机源 = std::string (*)();
// Creates a fresh directory base + "/tkc-repl-" + 32 hex digits, private to
// the effective user (mode 0700), and returns its path.  Throws 会话错误.
std::string 会话目录加固(随机源 取随机 = 安全随机32);
// Opens the path without following a symbolic link and, when it is a
// directory owned by the effective user, sets its mode to exactly 0700.  True
// when that holds afterwards.
bool 设为私有目录(const std::string& 路径);
// Deletes the listed files, in order, then removes the directory (three
// tries, 20 ms apart).  True when the directory was removed; never throws.
bool 清理会话(const std::string& 目录, const std::vector<std::string>& 文件);

// ---- debug run ----
// The text as one word for the POSIX shell.
std::string 壳引号(std::string_view 文本);
// The text between double quotes, for the Windows command interpreter.
std::string 窗壳引号(std::string_view 文本);
// The command that starts the built program at 路径 on the host.
std::string 调试命令(std::string_view 宿主, std::string_view 路径, bool 终端);
// Builds the source with the debug setting into a private session directory,
// runs it at once and returns its exit code (2: not the host target, 1: no
// session directory, a compile error or a failed start).
int 调试运行(const std::string& 源路径, const 目标记录& 目标, bool 符号, bool 调试信息,
             const std::optional<静态检查选项>& 检查, 环境& 环境);

// ---- interactive session ----
// Compiles the source into the executable for the target; the empty string
// on success, else the rendered compile error.  The directory is not used.
std::string 编译会话(const std::string& 目录, const std::string& 源路径,
                     const std::string& 输出路径, const 目标记录& 目标, 环境& 环境);
// The read-evaluate-print loop; returns the exit code (1: no session
// directory).
int 跑会话(const 目标记录& 目标, 环境& 环境);

// ---- sub-commands ----
// The documentation ("文档") and package ("安装") sub-commands; 参数 is the
// whole argument list, sub-command word first.  The package sub-command runs
// the package program (src/pkg/) and returns its exit code.
int 文档子命令(const std::vector<std::string>& 参数, 环境& 环境);
int 包子命令(const std::vector<std::string>& 参数, 环境& 环境);

}  // namespace 原生驱动
