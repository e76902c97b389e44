#include "support/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/compile_error.h"

std::string 读文件(const std::string& 路径) {
  if (路径.find('\0') != std::string::npos) throw 编译错误("路径/名称含 NUL 字符");
  auto 失败 = [&](int n) {
    return 编译错误("无法读取文件「" + 路径 + "」(" + 错误原因(n) + ")");
  };
  const int fd = ::open(路径.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw 失败(errno);
  // A directory opens, but its end offset is no size.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw 失败(EISDIR);
  }
  const off_t 大小 = ::lseek(fd, 0, SEEK_END);
  const int 定位错 = errno;
  ::lseek(fd, 0, SEEK_SET);
  if (大小 < 0) {
    ::close(fd);
    throw 失败(定位错);
  }
  // Only the size found above is read; a failed or short read keeps what came.
  std::string 内容(static_cast<std::size_t>(大小), '\0');
  std::size_t 已读 = 0;
  while (已读 < 内容.size()) {
    const ssize_t r = ::read(fd, 内容.data() + 已读, 内容.size() - 已读);
    if (r <= 0) break;
    已读 += static_cast<std::size_t>(r);
  }
  ::close(fd);
  内容.resize(已读);
  return 内容;
}

bool 建目录(const std::string& 路径) {
  if (路径.find('\0') != std::string::npos) throw 编译错误("无法创建目录「" + 路径 + "」");
  // Each prefix that ends before a separator, then the whole path.
  for (std::size_t i = 1; i <= 路径.size(); ++i) {
    if (i < 路径.size() && 路径[i] != '/') continue;
    if (路径[i - 1] == '/') continue;  // repeated or trailing separator
    const std::string 前缀 = 路径.substr(0, i);
    if (::mkdir(前缀.c_str(), 0755) != 0 && ::access(前缀.c_str(), F_OK) != 0)
      throw 编译错误("无法创建目录「" + 路径 + "」");
  }
  struct stat st;
  return ::stat(路径.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
