// Operand checks of the AArch64 encoder: a register, condition or immediate
// that its field cannot hold is an internal error.
#pragma once
#include <cstdint>
#include <string_view>

#include "backend/a64/messages.h"
#include "support/compile_error.h"

namespace a64检查 {

inline void 查寄(int r, std::string_view 指令, int 上限 = 31) {
  if (r < 0 || r > 上限) throw 编译错误(a64消息::寄存器无效(指令, r));
}
inline void 查范围(int64_t v, int64_t 下, int64_t 上, std::string_view 指令) {
  if (v < 下 || v > 上) throw 编译错误(a64消息::操作数超范围(指令, v));
}
// A checked register or condition number as a field value.
constexpr uint32_t u(int r) { return static_cast<uint32_t>(r); }

}  // namespace a64检查
