#include "support/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

bool 原始中 = false;
struct termios 保存;

constexpr int 续等毫秒 = 40;

class 标准输入源 : public 字节源 {
 public:
  int 读(int 毫秒) override {
    if (毫秒 >= 0) {
      struct pollfd p = {0, POLLIN, 0};
      int r;
      do r = ::poll(&p, 1, 毫秒);
      while (r < 0 && errno == EINTR);
      if (r <= 0) return -1;
    }
    unsigned char c;
    ssize_t n;
    do n = ::read(0, &c, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? c : -1;
  }
};

int 转义序列(字节源& 源) {
  const int 引 = 源.读(续等毫秒);
  if (引 != '[' && 引 != 'O') return 27;
  const int c = 源.读(续等毫秒);
  switch (c) {
    case 'A': return 键码::上;
    case 'B': return 键码::下;
    case 'D': return 键码::左;
    case 'C': return 键码::右;
    case 'H': return 键码::首;
    case 'F': return 键码::尾;
    default: break;
  }
  if (c < '0' || c > '9') return 27;
  if (源.读(续等毫秒) != '~') return 27;
  switch (c) {
    case '1': case '7': return 键码::首;
    case '4': case '8': return 键码::尾;
    case '3': return 键码::删除;
    default: return 27;
  }
}

}  // namespace

bool 终端原始模式(bool 开) {
  if (!开) {
    if (原始中) {
      ::tcsetattr(0, TCSANOW, &保存);
      原始中 = false;
    }
    return true;
  }
  if (原始中) return true;
  struct termios t;
  if (::tcgetattr(0, &t) != 0) return false;
  const struct termios 旧 = t;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(0, TCSANOW, &t) != 0) return false;
  保存 = 旧;
  原始中 = true;
  return true;
}

int 解码键(字节源& 源) {
  const int b = 源.读(-1);
  if (b < 0) return -1;
  if (b == 27) return 转义序列(源);
  if (b < 0x80) return b;
  int 余;
  int 值;
  if (b >= 0xC0 && b <= 0xDF) 余 = 1, 值 = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) 余 = 2, 值 = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF7) 余 = 3, 值 = b & 0x07;
  else return 键码::替换符;
  while (余-- > 0) {
    const int c = 源.读(续等毫秒);
    if (c < 0 || (c & 0xC0) != 0x80) return 键码::替换符;
    值 = (值 << 6) | (c & 0x3F);
  }
  return 值;
}

int 读键() {
  标准输入源 源;
  return 解码键(源);
}

void 忽略中断(bool 忽略) {
  struct sigaction a = {};
  a.sa_handler = 忽略 ? SIG_IGN : SIG_DFL;
  sigemptyset(&a.sa_mask);
  ::sigaction(SIGINT, &a, nullptr);
}
