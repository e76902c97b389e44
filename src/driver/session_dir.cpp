// The private session directory of the debug run and the interactive session.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "driver/driver.h"
#include "driver/messages.h"
#include "support/files.h"

namespace 原生驱动 {
namespace {
std::string 环境值(const char* 名) {
  const char* v = std::getenv(名);
  return v ? v : "";
}
}  // namespace

std::string 会话基目录() {
  if (环境值("OS") == "Windows_NT") {
    std::string 本地 = 环境值("LOCALAPPDATA");
    return 本地.empty() ? 环境值("TEMP") : 本地;
  }
  std::string 临时 = 环境值("TMPDIR");
  return 临时.empty() ? "/tmp" : 临时;
}

std::string 十六进制两位(int 值) {
  static constexpr char 数字[] = "0123456789abcdef";
  return {数字[(值 >> 4) & 15], 数字[值 & 15]};
}

bool 设为私有目录(const std::string& 路径) {
  // Everything below goes through the descriptor, so a name swapped for a
  // link after the open changes nothing.
  const int fd = ::open(路径.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool 好 = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                  ::fchmod(fd, 0700) == 0 && ::fstat(fd, &st) == 0 &&
                  (st.st_mode & 07777) == 0700;
  ::close(fd);
  return 好;
}

std::string 会话目录加固(随机源 取随机) {
  const std::string 基 = 会话基目录();
  if (基.empty()) throw 会话错误(std::string(消息::会话无基目录));
  try {
    if (::access(基.c_str(), F_OK) != 0) 建目录(基);
  } catch (...) {
    throw 会话错误(消息::会话基目录失败(基));
  }
  for (int 次 = 0; 次 < 8; ++次) {
    const std::string 随机 = 取随机();
    if (随机.size() != 32) throw 会话错误(std::string(消息::会话无随机));
    std::string 路径 = 基 + "/tkc-repl-";
    for (int i = 0; i < 16; ++i) 路径 += 十六进制两位(static_cast<unsigned char>(随机[i]));
    // One exclusive step; mkdir never follows a link at the last component.
    if (::mkdir(路径.c_str(), 0700) != 0) continue;
    if (设为私有目录(路径)) return 路径;
    ::rmdir(路径.c_str());
    throw 会话错误(std::string(消息::会话非私有));
  }
  throw 会话错误(std::string(消息::会话碰撞));
}

bool 清理会话(const std::string& 目录, const std::vector<std::string>& 文件) {
  if (目录.empty()) return false;
  // Files named directly inside the directory are deleted relative to it,
  // opened without following a link: when the name no longer leads to a
  // real directory they are left alone.
  const int fd = ::open(目录.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  const std::string 前缀 = 目录 + "/";
  for (const std::string& f : 文件) {
    if (f.find('\0') != std::string::npos) continue;
    if (f.size() > 前缀.size() && f.starts_with(前缀) &&
        f.find('/', 前缀.size()) == std::string::npos) {
      if (fd >= 0) ::unlinkat(fd, f.c_str() + 前缀.size(), 0);
    } else {
      ::unlink(f.c_str());
    }
  }
  if (fd >= 0) ::close(fd);
  for (int 次 = 0; 次 < 3; ++次) {
    if (::rmdir(目录.c_str()) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace 原生驱动
