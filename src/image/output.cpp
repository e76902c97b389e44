#include "image/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "image/texts.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 映像 {

namespace {
[[noreturn]] void 写失败(const std::string& 路径, int 错误号) {
  std::string m(文案::写文件失败前);
  m += 路径;
  m += 文案::写文件失败中;
  m += 错误原因(错误号);
  m += 文案::写文件失败后;
  throw 编译错误(std::move(m));
}
}  // namespace

void 写文件(const std::string& 路径, std::span<const uint8_t> 字节) {
  if (路径.find('\0') != std::string::npos) throw 编译错误(std::string(文案::路径含NUL));
  int fd = ::open(路径.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) 写失败(路径, errno);
  const uint8_t* p = 字节.data();
  size_t 余 = 字节.size();
  while (余 > 0) {
    ssize_t n = ::write(fd, p, 余);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A short image is no image: report it rather than leave it behind as if written.
      int e = n < 0 ? errno : ENOSPC;
      ::close(fd);
      写失败(路径, e);
    }
    p += n;
    余 -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) 写失败(路径, errno);
}

void 标记可执行(const std::string& 路径) {
  struct stat st;
  if (::stat(路径.c_str(), &st) != 0) return;
  mode_t 掩码 = ::umask(0);
  ::umask(掩码);
  ::chmod(路径.c_str(), (st.st_mode & 07777) | (0111 & ~掩码));
}

}  // namespace 映像
