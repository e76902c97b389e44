#include "pkg/helper.h"

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "driver/driver.h"
#include "modules/parse_cache.h"
#include "support/embedded.h"
#include "support/files.h"
#include "support/fs.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace 包程序 {

std::string_view 源文本() {
  const 嵌入文本* t = 找嵌入文本("src/pkg/包管理.tk");
  return t ? t->内容 : std::string_view();
}

std::string 缓存文件名() { return "pkg-" + std::string(解析缓存_构建标签()) + ".bin"; }

bool 可信程序(const std::string& 路径) {
  const 文件信息 信 = 取文件信息(路径);
  return 信.种 == 文件信息::普通 && 信.属主 == 取有效用户() && !(信.模式 & 022) &&
         (信.模式 & 0100);
}

void 构建(const std::string& 输出, void (*编译)(const 编译请求&)) {
  const std::string 目录 = 原生驱动::会话目录加固();
  const std::string 源 = 目录 + "/包程序.tk";
  std::string 临 = 输出 + ".tmp-";
  for (const unsigned char c : 安全随机32().substr(0, 8)) 临 += 原生驱动::十六进制两位(c);
  auto 清理 = [&] {
    删除文件(临);
    原生驱动::清理会话(目录, {源});
  };
  try {
    if (!写文件(源, 源文本())) throw std::runtime_error("无法写入「" + 源 + "」");
    // The program always carries the TLS client, whatever this compile's setting.
#ifdef _WIN32
    ::_putenv("TKC_MINIMAL_HTTP=");
#else
    ::unsetenv("TKC_MINIMAL_HTTP");
#endif
    编译请求 请求;
    请求.源路径 = 源;
    请求.输出路径 = 临;
    请求.三元组 = 目标表::宿主();
    编译(请求);
    设置权限(临, 0700);
    if (!重命名(临, 输出)) throw std::runtime_error("无法放置「" + 输出 + "」");
  } catch (...) {
    清理();
    throw;
  }
  清理();
}

#ifdef _WIN32
int 运行(const std::string& 程序, const std::vector<std::string>& 参数) {
  // The C runtime joins the arguments with blanks: each one goes in quotes.
  std::vector<std::string> 引;
  for (const std::string& a : 参数) 引.push_back("\"" + a + "\"");
  std::vector<const char*> 向量;
  for (const std::string& a : 引) 向量.push_back(a.c_str());
  向量.push_back(nullptr);
  ::_putenv("TKC_THREADS=1");
  std::fflush(nullptr);
  const intptr_t 码 = ::_spawnv(_P_WAIT, 程序.c_str(), 向量.data());
  return 码 < 0 ? 1 : static_cast<int>(码);
}
#else
int 运行(const std::string& 程序, const std::vector<std::string>& 参数) {
  std::vector<char*> 向量;
  for (const std::string& a : 参数) 向量.push_back(const_cast<char*>(a.c_str()));
  向量.push_back(nullptr);
  ::setenv("TKC_THREADS", "1", 1);
  // A failed exec reports its errno through a pipe that a successful one closes.
  int 管[2];
  if (::pipe2(管, O_CLOEXEC) != 0) throw std::runtime_error("无法启动包管理程序");
  std::fflush(nullptr);
  const pid_t 子 = ::fork();
  if (子 < 0) {
    ::close(管[0]);
    ::close(管[1]);
    throw std::runtime_error("无法启动包管理程序");
  }
  if (子 == 0) {
    ::close(管[0]);
    ::execve(程序.c_str(), 向量.data(), environ);
    const int e = errno;
    [[maybe_unused]] ssize_t w = ::write(管[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(管[1]);
  int 错号 = 0;
  ssize_t n;
  while ((n = ::read(管[0], &错号, sizeof 错号)) < 0 && errno == EINTR) {
  }
  ::close(管[0]);
  int 状态 = 0;
  while (::waitpid(子, &状态, 0) < 0)
    if (errno != EINTR) break;
  if (n == static_cast<ssize_t>(sizeof 错号))
    throw std::runtime_error("无法启动包管理程序「" + 程序 + "」(" + 错误原因(错号) + ")");
  return WIFEXITED(状态) ? WEXITSTATUS(状态) : 1;
}
#endif

}  // namespace 包程序
