/*
 * Fetches random bytes from the kernel and runs child processes whose output comes back through a
 * pipe. Both ways of running follow one path: reject zero bytes, create a close-on-exec pipe,
 * flush stdio, fork, redirect and exec in the child, then let 收集 read and wait in the parent. The
 * parent closes its write end before reading, because the pipe reaches its end only when no write
 * end is left open.
 */
#include "support/system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/files.h"

extern char** environ;

namespace {
// In the session program's child before execve: the interrupt signal back
// to its default action (the interactive session ignores it), so that Ctrl-C
// ends the program.  Async-signal-safe.
void 中断复位() {
  struct sigaction a = {};
  a.sa_handler = SIG_DFL;
  ::sigemptyset(&a.sa_mask);
  ::sigaction(SIGINT, &a, nullptr);
}

// Reads the pipe to its end, then waits for the child.
执行结果 收集(int 读端, pid_t 子) {
  执行结果 结果;
  char 块[4096];
  for (;;) {
    const ssize_t r = ::read(读端, 块, sizeof 块);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    结果.输出.append(块, static_cast<std::size_t>(r));
  }
  ::close(读端);
  int 状态 = 0;
  // Waiting comes after the reading: a child with more output than the pipe holds would otherwise
  // block on its write while the parent blocked here.
  while (::waitpid(子, &状态, 0) < 0) {
    // The exit code then keeps its initial 1.
    if (errno != EINTR) return 结果;
  }
  结果.退出码 = WIFEXITED(状态) ? WEXITSTATUS(状态) : 1;
  return 结果;
}
}  // namespace

std::string 安全随机32() {
  std::string 字节(32, '\0');
  std::size_t 已得 = 0;
  while (已得 < 字节.size()) {
    const ssize_t r = ::getrandom(字节.data() + 已得, 字节.size() - 已得, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return {};
    已得 += static_cast<std::size_t>(r);
  }
  return 字节;
}

执行结果 执行(const std::string& 命令) {
  if (命令.find('\0') != std::string::npos) throw std::runtime_error("无法执行:命令含 NUL 字符");
  auto 失败 = [&](const char* 步, int 错误号) {
    return std::runtime_error("无法执行「" + 命令 + "」(" + 步 + " 失败: " + 错误原因(错误号) +
                              ")");
  };
  int 管[2];
  if (::pipe2(管, O_CLOEXEC) != 0) throw 失败("pipe", errno);
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t 子 = ::fork();
  if (子 < 0) {
    // The close calls may change errno, so the error of fork is kept first.
    const int e = errno;
    ::close(管[0]);
    ::close(管[1]);
    throw 失败("fork", e);
  }
  if (子 == 0) {
    // Only async-signal-safe calls here.
    if (管[1] == 1) ::fcntl(1, F_SETFD, 0);
    else ::dup2(管[1], 1);
    char* const 参数[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>(命令.c_str()), nullptr};
    ::execve("/bin/sh", 参数, environ);
    ::_exit(127);
  }
  ::close(管[1]);
  return 收集(管[0], 子);
}

执行结果 执行捕获(const std::string& 程序, const std::vector<std::string>& 参数, bool 默认中断) {
  if (程序.find('\0') != std::string::npos) throw std::runtime_error("无法执行:程序路径含 NUL 字符");
  for (const std::string& a : 参数)
    if (a.find('\0') != std::string::npos) throw std::runtime_error("无法执行:参数含 NUL 字符");
  // Everything the child needs is built before the fork.
  std::vector<std::string> 候选;
  if (程序.find('/') != std::string::npos) {
    候选.push_back(程序);
  } else {
    const char* 路 = std::getenv("PATH");
    const std::string 搜索 = 路 ? 路 : "/bin:/usr/bin";
    std::size_t 起 = 0;
    for (;;) {
      const std::size_t 止 = 搜索.find(':', 起);
      std::string 目录 = 搜索.substr(起, 止 == std::string::npos ? std::string::npos : 止 - 起);
      // An empty PATH entry means the current directory: "/bin::/usr/bin" with program "ls" gives
      // /bin/ls, ls and /usr/bin/ls.
      候选.push_back(目录.empty() ? 程序 : 目录 + "/" + 程序);
      if (止 == std::string::npos) break;
      起 = 止 + 1;
    }
  }
  // These pointers lead into 程序 and 参数, which must stay unchanged until the exec; execve finds the
  // end of the list by the null.
  std::vector<char*> 向量;
  向量.push_back(const_cast<char*>(程序.c_str()));
  for (const std::string& a : 参数) 向量.push_back(const_cast<char*>(a.c_str()));
  向量.push_back(nullptr);

  int 管[2];
  if (::pipe2(管, O_CLOEXEC) != 0) throw std::runtime_error("无法执行");
  std::fflush(nullptr);
  const pid_t 子 = ::fork();
  if (子 < 0) {
    ::close(管[0]);
    ::close(管[1]);
    throw std::runtime_error("无法执行");
  }
  if (子 == 0) {
    // Only async-signal-safe calls here.
    for (const int 目标 : {1, 2}) {
      // dup2 makes a copy without the close-on-exec flag. When the pipe already has the target
      // number, dup2 would change nothing, so the flag is cleared by hand or the exec would close
      // the output.
      if (管[1] == 目标) ::fcntl(目标, F_SETFD, 0);
      else ::dup2(管[1], 目标);
    }
    if (默认中断) 中断复位();
    // execve returns only when it failed, so reaching the next round means trying the next
    // candidate.
    for (const std::string& c : 候选) ::execve(c.c_str(), 向量.data(), environ);
    ::_exit(127);
  }
  ::close(管[1]);
  return 收集(管[0], 子);
}
