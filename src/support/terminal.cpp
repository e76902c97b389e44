/*
 * Switches the terminal on descriptor 0 between its saved and its raw settings and feeds single
 * bytes from it to the key decoder. 终端原始模式 fills 保存 and 原始设, which count only while 原始中 is true.
 * 终端中断键 derives its settings from 原始设, so it changes nothing outside raw mode.
 */
#include "support/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

bool 原始中 = false;
struct termios 保存;
struct termios 原始设;  // the settings raw mode applied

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
  // The globals are set only after the switch succeeded, so a failed attempt leaves the earlier
  // state in place.
  保存 = 旧;
  原始设 = t;
  原始中 = true;
  return true;
}

bool 终端中断键(bool 开) {
  if (!原始中) return false;
  struct termios t = 原始设;
  if (开) {
    t.c_lflag |= ISIG;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  ::tcsetattr(0, TCSANOW, &t);
  return false;
}

int 读键() {
  // The source buffers nothing, so making a new one for each key loses no input.
  标准输入源 源;
  return 解码键(源);
}

void 忽略中断(bool 忽略) {
  struct sigaction a = {};
  a.sa_handler = 忽略 ? SIG_IGN : SIG_DFL;
  sigemptyset(&a.sa_mask);
  ::sigaction(SIGINT, &a, nullptr);
}
