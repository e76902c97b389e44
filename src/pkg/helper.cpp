#include "pkg/helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "driver/driver.h"
#include "modules/parse_cache.h"
#include "support/embedded.h"
#include "support/fs.h"

extern char** environ;

namespace 包程序 {

std::string_view 源文本() {
  const 嵌入文本* t = 找嵌入文本("src/pkg/包管理.tk");
  return t ? t->内容 : std::string_view();
}

std::string 缓存文件名() { return "pkg-" + std::string(解析缓存_构建标签()) + ".bin"; }

bool 可信程序(const std::string& 路径) {
  struct stat st;
  if (::lstat(路径.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && static_cast<int64_t>(st.st_uid) == 取有效用户() &&
         !(st.st_mode & 022) && (st.st_mode & S_IXUSR);
}

void 构建(const std::string& 输出, void (*编译)(const 编译请求&)) {
  const std::string 目录 = 原生驱动::会话目录加固();
  const std::string 源 = 目录 + "/包程序.tk";
  std::string 临 = 输出 + ".tmp-";
  for (const unsigned char c : 安全随机32().substr(0, 8)) 临 += 原生驱动::十六进制两位(c);
  auto 清理 = [&] {
    ::unlink(临.c_str());
    原生驱动::清理会话(目录, {源});
  };
  try {
    if (!写文件(源, 源文本())) throw std::runtime_error("无法写入「" + 源 + "」");
    // The program always carries the TLS client, whatever this compile's setting.
    ::unsetenv("TKC_MINIMAL_HTTP");
    编译请求 请求;
    请求.源路径 = 源;
    请求.输出路径 = 临;
    请求.三元组 = 目标表::宿主();
    编译(请求);
    ::chmod(临.c_str(), 0700);
    if (!重命名(临, 输出)) throw std::runtime_error("无法放置「" + 输出 + "」");
  } catch (...) {
    清理();
    throw;
  }
  清理();
}

int 运行(const std::string& 程序, const std::vector<std::string>& 参数) {
  std::vector<char*> 向量;
  for (const std::string& a : 参数) 向量.push_back(const_cast<char*>(a.c_str()));
  向量.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t 子 = ::fork();
  if (子 < 0) return 1;
  if (子 == 0) {
    ::execve(程序.c_str(), 向量.data(), environ);
    ::_exit(127);
  }
  int 状态 = 0;
  while (::waitpid(子, &状态, 0) < 0)
    if (errno != EINTR) return 1;
  return WIFEXITED(状态) ? WEXITSTATUS(状态) : 1;
}

}  // namespace 包程序
