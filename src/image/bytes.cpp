/*
 * Rounds sizes up to fixed powers of two with an overflow check, and writes zero-terminated text
 * over existing buffer bytes.
 */
#include "image/bytes.h"

#include <cstring>
#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

namespace {
int64_t 对齐(int64_t n, int64_t 单位) {
  int64_t 和;
  if (__builtin_add_overflow(n, 单位 - 1, &和)) throw 编译错误(std::string(文案::整数溢出));
  return 和 & -单位;
}
}  // namespace

int64_t 对齐16(int64_t n) { return 对齐(n, 16); }
int64_t 对齐512(int64_t n) { return 对齐(n, 512); }
int64_t 对齐4k(int64_t n) { return 对齐(n, 4096); }

void 写串到(字节缓冲& 目标, int64_t 位置, std::string_view 文本) {
  const int64_t n = static_cast<int64_t>(文本.size());
  // Checking n + 1 bytes covers the terminator too, before anything is written.
  目标.检查位置(位置, n + 1);
  uint8_t* p = 目标.字节().data() + 位置;
  std::memcpy(p, 文本.data(), 文本.size());
  p[n] = 0;
}

}  // namespace 映像
