// The host layer: what differs between the systems the compiler itself runs
// on (Linux, Windows) besides the services of fs.h, files.h, system.h,
// console.h, terminal.h and clock.h.  Each host has one implementation:
// host_posix.cpp and windows/host.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace 宿主 {

// The host the compiler is built for.
#ifdef _WIN32
inline constexpr bool 是Windows = true;
#else
inline constexpr bool 是Windows = false;
#endif
// Its target name (the default target of a compile).
#if defined(_WIN32)
inline constexpr const char* 目标名 = "x86_64-windows-gnu";
#elif defined(__aarch64__)
inline constexpr const char* 目标名 = "aarch64-linux-gnu";
#else
inline constexpr const char* 目标名 = "x86_64-linux-gnu";
#endif

// GetFullPathNameW of the path (into 32768 UTF-16 units) in UTF-8: the empty
// string when it fails or does not fit.  Windows only; "" elsewhere.
std::string 完整路径(const std::string& 路径);

// ---- the process ----
// The command line: argv on Linux; on Windows the UTF-16 command line in
// UTF-8, split at blanks and tabs with double quotes grouping (a backslash is
// an ordinary character).  The program comes first.
std::vector<std::string> 命令行参数(int argc, char** argv);
// The text as the Windows split reads it (the pieces of 命令行参数).
std::vector<std::string> 分命令行(std::string_view 文本);
// Runs 主(参) on a thread with a large reserved stack and returns its result;
// a stack overflow there ends the process with 栈耗尽 on standard error and
// exit code 1.  Runs it on the calling thread when no such thread can be made.
int 大栈运行(int (*主)(void*), void* 参, std::string_view 栈耗尽);

// This process's id.
uint32_t 进程号();

// Sets the environment variable; an empty value removes it.
void 设环境变量(const char* 名, const std::string& 值);
// Starts the program with the arguments (参数[0] the program's own name),
// standard streams inherited, and waits for it: its exit status (1 when
// ended by a signal; on Windows the 32-bit code).  Nothing (errno set) when
// it could not be started.
std::optional<int64_t> 启动并等待(const std::string& 程序, const std::vector<std::string>& 参数);

// A thread with a reserved stack of 栈长 bytes.
struct 线程 {
  uintptr_t 柄 = 0;
  void* 栈 = nullptr;
  bool 在 = false;
};
bool 线程启动(线程& t, size_t 栈长, void* (*入口)(void*), void* 参);
void 线程汇合(线程& t, size_t 栈长);

// The path of the running executable in the host's own form (/proc/self/exe,
// GetModuleFileNameW); empty when the system cannot tell.
std::string 执行文件路径();

// ---- files and directories ----
// Creates exactly one directory, mode 0700, in one step; false when anything
// is already there or the creation fails.
bool 建目录独占(const std::string& 路径);
// Deletes the files, in order.  On Linux those named directly inside the
// directory are deleted relative to it, opened without following a link, so
// nothing is deleted through a directory swapped for a link.
void 删除会话文件(const std::string& 目录, const std::vector<std::string>& 文件);
// Removes an empty directory.
bool 删除目录(const std::string& 路径);
// The names in a directory, without "." and ".."; nothing (errno set) when
// it cannot be read.
std::optional<std::vector<std::string>> 列目录(const std::string& 路径);
// When the path is a directory (not a link) owned by the effective user, sets
// its mode to 0700; true when it is so afterwards.
bool 设为私有目录(const std::string& 路径);
// When the path is a directory (not a link) owned by the effective user with
// no group or other write bit, sets its mode to 0700 and answers true.
bool 可信缓存目录(const std::string& 路径);
// Creates a new file (mode 0600, never through a link) with the content;
// false when it exists or cannot be written whole (nothing is left then).
bool 新建私有文件(const std::string& 路径, std::string_view 内容);
// The content of a regular file (not a link) owned by the effective user,
// without group or other write bits and at most 上限 bytes; judged on the
// open file, so nothing can be swapped in between.
std::optional<std::string> 读可信文件(const std::string& 路径, int64_t 上限);
// An output written to a new file in its target's directory and renamed over
// the target once complete, as linkers do: until then the target is as it
// was, and a failure, or the end of the object before 完成 succeeded, removes
// the new file.  The new file is named ".tovik-<pid>-XXXXXX.tmp"; the first
// one a process makes in a directory removes those that compiles no longer
// running left there (on Linux judged by the file's lock, which each compile
// holds on its new file until it is renamed; on Windows by the pid).  A
// target that is no regular file (a directory, a device), or whose directory
// refuses a new file, is written in place instead (created if missing); on
// Linux also a target that the directory does not let this user replace
// (another user's file in a sticky directory) but that it may write.  A
// regular file written in place keeps its old bytes and length until the
// whole new length has been reserved: the bytes wait in memory until 完成,
// and a failure before then leaves the old file as it was.  On Linux it is
// held under an exclusive lock (flock, waited for at most 锁等秒 seconds) from
// before the first byte until it has been cut to its new length, so two
// compiles at once leave one whole output.  On Linux a link to a regular file
// keeps pointing at it: the file it names is replaced.
class 替换文件 {
 public:
  替换文件() = default;
  替换文件(const 替换文件&) = delete;
  替换文件& operator=(const 替换文件&) = delete;
  ~替换文件();
  // Creates the new file, mode 0644 before the umask (0755 with 可执行);
  // 0, or the errno of the failure.  With 须能运行 (a program) a file written
  // in place that lacks execute bits this user cannot add is refused
  // (错误_无执行权限) before anything is written.
  int 开(const std::string& 目标, bool 可执行, bool 须能运行 = false);
  // Appends the bytes: 0, or the errno (ENOSPC for a write that makes no progress).
  int 写(std::span<const uint8_t> 字节);
  // Closes the new file and renames it over the target: 0, or the errno.
  int 完成();

 private:
  std::string 名_;  // the target as given (on Linux, for the messages of writing in place)
  std::string 终_;  // the file that is replaced
  std::string 新_;  // the new file; empty when writing in place
  intptr_t 柄_ = -1;
  bool 可执行_ = false;
  bool 须能运行_ = false;
  // Writing a regular file in place: the bytes wait here, and the blocks
  // they need are reserved as they arrive.
  bool 就地_ = false;
  std::vector<uint8_t> 待写_;
  int64_t 旧长_ = 0;  // the file's length before
  int64_t 已备_ = 0;  // reserved up to here
};
// The whole of the bytes through 替换文件: 0, or the errno of the failure.
int 写出文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行 = false, bool 须能运行 = false);
// Adds the execute bits the umask allows to a regular file (nothing to do on
// Windows).
void 标记可执行(const std::string& 路径);

// How long an output written in place waits for another process's lock.
inline constexpr int 锁等秒 = 10;

// Reasons of a failed output that no errno stands for (错误原因 words them);
// negative, so apart from every errno and Win32 code.
inline constexpr int 错误_锁等超时 = -1001;   // another process kept the file's lock past 锁等秒 seconds
inline constexpr int 错误_无执行权限 = -1002;  // a program's execute bits cannot be added

// For the host implementations: creates the new output file
// ".tovik-<pid>-XXXXXX.tmp" in the directory part 目录部 (empty, or ending in
// a separator): calls 建 with such names until it answers other than EEXIST
// (at most 100); 0 and the name in 名, or the errno.  First calls
// 清理遗留输出 for the directory.
int 新建输出临时(const std::string& 目录部, std::string& 名, const std::function<int(const std::string&)>& 建);
// Each host's own: removes the new output files in the directory (目录部 as
// above) that compiles no longer running left; failures to remove are
// ignored.  A process looks through each directory once: a compile may write
// several outputs into one.
void 清理遗留输出(const std::string& 目录部);
// The pid in the name of a new output file, or 0 for any other name.
uint32_t 输出临时进程号(std::string_view 名);

// The errno that a Win32 error code stands for, or 10000 + the code where
// none does (错误原因 words both); windows/text.cpp sets errno from it.
int Win32错误号(uint32_t 码);

}  // namespace 宿主
