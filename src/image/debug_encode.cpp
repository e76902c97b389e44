#include "image/debug_encode.h"

#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace ELF调试 {

int64_t 对齐(int64_t 值, int64_t 单位) {
  int64_t 和;
  if (__builtin_add_overflow(值, 单位 - 1, &和)) throw 编译错误(std::string(映像::文案::整数溢出));
  return 和 & ~(单位 - 1);
}

void ULEB(字节缓冲& b, int64_t 值) {
  // Negative values never reach here from the writers; the loop stops at
  // once for them rather than run for ever.
  while (值 >= 128) {
    b.添字节((值 & 0x7F) | 0x80);
    值 >>= 7;
  }
  b.添字节(值);
}

void SLEB(字节缓冲& b, int64_t 值) {
  for (;;) {
    const int64_t 字 = 值 & 0x7F;
    值 >>= 7;  // arithmetic: the sign is copied in
    const bool 完 = (值 == 0 && !(字 & 0x40)) || (值 == -1 && (字 & 0x40));
    b.添字节(完 ? 字 : 字 | 0x80);
    if (完) return;
  }
}

int64_t C串(字节缓冲& b, std::string_view 文本) {
  const int64_t 位 = b.缓长();
  b.添串(文本);
  b.添字节(0);
  return 位;
}

}  // namespace ELF调试
