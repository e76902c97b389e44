// Decoding one key from a byte source: the same on every host.
#include "support/terminal.h"

namespace {

constexpr int 续等毫秒 = 40;

// Runs after Esc has been consumed. Accepts a letter form such as Esc [ A or Esc O A, and a
// one-digit form such as Esc [ 3 ~; the bytes read for an unknown sequence are dropped, not given
// back.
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
  // For E4 B8 AD, 余 starts at 2 and 值 at 4; the two rounds give 0x138 and then 0x4E2D.
  while (余-- > 0) {
    const int c = 源.读(续等毫秒);
    if (c < 0 || (c & 0xC0) != 0x80) return 键码::替换符;
    值 = (值 << 6) | (c & 0x3F);
  }
  return 值;
}

