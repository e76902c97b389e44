#include "image/bytes.h"

#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

void 补零到(字节组& 目标, int64_t 长度) {
  if (长度 < static_cast<int64_t>(目标.size()))
    throw 编译错误(std::string(文案::补齐长度不足));
  目标.resize(static_cast<size_t>(长度), 0);
}

namespace {

int64_t 对齐(int64_t n, int64_t 单位) {
  int64_t 和;
  if (__builtin_add_overflow(n, 单位 - 1, &和)) throw 编译错误(std::string(文案::整数溢出));
  return 和 & -单位;
}

void 存(std::span<uint8_t> 目标, int64_t 位置, uint64_t 值, int 宽) {
  if (位置 < 0 || 位置 > static_cast<int64_t>(目标.size()) - 宽)
    throw 编译错误(std::string(文案::回填越界));
  for (int i = 0; i < 宽; ++i) 目标[static_cast<size_t>(位置 + i)] = static_cast<uint8_t>(值 >> (8 * i));
}

}  // namespace

int64_t 对齐16(int64_t n) { return 对齐(n, 16); }
int64_t 对齐512(int64_t n) { return 对齐(n, 512); }
int64_t 对齐4k(int64_t n) { return 对齐(n, 4096); }

void 写下16(std::span<uint8_t> 目标, int64_t 位置, int64_t 值) { 存(目标, 位置, static_cast<uint64_t>(值), 2); }
void 写下32(std::span<uint8_t> 目标, int64_t 位置, int64_t 值) { 存(目标, 位置, static_cast<uint64_t>(值), 4); }
void 写下64(std::span<uint8_t> 目标, int64_t 位置, int64_t 值) { 存(目标, 位置, static_cast<uint64_t>(值), 8); }

void 写串到(std::span<uint8_t> 目标, int64_t 位置, std::string_view 文本) {
  const int64_t n = static_cast<int64_t>(文本.size());
  if (位置 < 0 || 位置 > static_cast<int64_t>(目标.size()) - n - 1)
    throw 编译错误(std::string(文案::回填越界));
  auto* p = 目标.data() + 位置;
  for (char c : 文本) *p++ = static_cast<uint8_t>(c);
  *p = 0;
}

int64_t 校验和(std::span<const uint8_t> 字节) {
  // 64-bit accumulation, folded once at the end: the end-around-carry sum
  // does not depend on when the carries are folded back in.
  uint64_t 和 = 0;
  const size_t n = 字节.size();
  size_t i = 0;
  for (; i + 1 < n; i += 2) 和 += static_cast<uint64_t>(字节[i]) | (static_cast<uint64_t>(字节[i + 1]) << 8);
  if (i < n) 和 += 字节[i];
  while (和 >> 16) 和 = (和 & 0xFFFF) + (和 >> 16);
  return static_cast<int64_t>(和 + n);
}

}  // namespace 映像
