/*
 * Wraps POSIX file calls and environment lookups so that failure comes back as false, an empty
 * optional or a default value rather than an exception. Functions that take a path refuse one
 * holding a NUL byte before calling the system. Writing and appending differ only in how they open
 * the file; both then hand the descriptor to a shared routine that writes and closes it.
 */
#include "support/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace {
// c_str() ends at the first NUL for the system, so "a\0b" would otherwise act on the file "a".
bool 含零(const std::string& s) { return s.find('\0') != std::string::npos; }
}  // namespace

std::optional<std::string> 真实路径(const std::string& 路径) {
  if (路径.empty() || 含零(路径)) return std::nullopt;
  char 缓[PATH_MAX];
  if (!::realpath(路径.c_str(), 缓)) return std::nullopt;
  return std::string(缓);
}

文件信息 取文件信息(const std::string& 路径) {
  文件信息 r;
  struct stat st;
  // Any failure returns the defaults, so an unreachable path is reported as 缺失 too.
  if (含零(路径) || ::lstat(路径.c_str(), &st) != 0) return r;
  if (S_ISREG(st.st_mode)) r.种 = 文件信息::普通;
  else if (S_ISDIR(st.st_mode)) r.种 = 文件信息::目录;
  else if (S_ISLNK(st.st_mode)) r.种 = 文件信息::链接;
  else r.种 = 文件信息::其他;
  r.属主 = static_cast<int64_t>(st.st_uid);
  r.模式 = static_cast<int>(st.st_mode & 07777);
  r.大小 = static_cast<int64_t>(st.st_size);
  return r;
}

bool 文件存在(const std::string& 路径) {
  // access follows links, so a dangling link does not exist here although 取文件信息 reports it as 链接.
  return !含零(路径) && ::access(路径.c_str(), F_OK) == 0;
}

bool 写满并关闭(int fd, std::string_view 内容) {
  size_t 已写 = 0;
  while (已写 < 内容.size()) {
    // One write may accept only part of the bytes, so the loop continues from the count reached.
    const ssize_t w = ::write(fd, 内容.data() + 已写, 内容.size() - 已写);
    if (w <= 0) break;
    已写 += static_cast<size_t>(w);
  }
  // close comes first in the condition so that the descriptor is released even after a short
  // write.
  return ::close(fd) == 0 && 已写 == 内容.size();
}

bool 写文件(const std::string& 路径, std::string_view 内容) {
  if (含零(路径)) return false;
  const int fd = ::open(路径.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return 写满并关闭(fd, 内容);
}

bool 追加文件(const std::string& 路径, std::string_view 内容) {
  if (含零(路径)) return false;
  const int fd = ::open(路径.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  return 写满并关闭(fd, 内容);
}

bool 删除文件(const std::string& 路径) { return !含零(路径) && ::unlink(路径.c_str()) == 0; }

bool 重命名(const std::string& 旧, const std::string& 新) {
  return !含零(旧) && !含零(新) && ::rename(旧.c_str(), 新.c_str()) == 0;
}

bool 设置权限(const std::string& 路径, int 模式) {
  return !含零(路径) && ::chmod(路径.c_str(), static_cast<mode_t>(模式)) == 0;
}

int64_t 取有效用户() { return static_cast<int64_t>(::geteuid()); }

std::optional<int64_t> 文件大小(const std::string& 路径) {
  struct stat st;
  // stat follows a final link, so this is the target's size, unlike the 大小 of 取文件信息.
  if (路径.empty() || 含零(路径) || ::stat(路径.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

const std::string& 程序路径() {
  // argv[0] as the kernel keeps it: the command line up to its first NUL.
  static const std::string 路径 = [] {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    std::string 首;
    std::getline(f, 首, '\0');
    return 首;
  }();
  return 路径;
}

std::optional<std::string> 环境变量(const char* 名) {
  const char* v = std::getenv(名);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string 环境值(const char* 名) {
  const char* v = std::getenv(名);
  return v ? std::string(v) : std::string();
}
