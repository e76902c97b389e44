// What a back end records while it generates code for an ELF image built
// with --sym or --debug-info: one record per generated function and one per
// hand-written bridge routine, with their code ranges, statement lines,
// call-frame rows and epilogue starts.  Nothing here writes bytes; the
// symbol-table and DWARF writers read the records once the image exists.
//
// Both back ends own one 记录器 over their code buffer and call, while they
// emit code:
//   开函数 … 记展开 (prologue rows) … 记语句 (each statement) … 记尾声,
//   记展开 (epilogue rows) … 完函数
// and, for bridge routines, 开原语 (which closes the one before) with its
// 记展开 rows, then 完原语 after the last.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytebuf.h"

struct 载入模块;

namespace ELF调试 {

// [offset, line]: the code of a statement on that line begins at the offset.
struct 行号行 {
  int64_t 偏 = 0;
  int64_t 行 = 0;
};

// [offset, DWARF call-frame instructions taking effect there].
struct 展开行 {
  int64_t 偏 = 0;
  std::vector<uint8_t> 指令;
};

struct 调试函数记录 {
  std::string 名;
  std::string 模块;
  int64_t 行 = 1;  // declaration line
  int64_t 起 = 0;
  int64_t 止 = 0;  // 0 until closed
  int64_t 尾 = 0;  // epilogue start; 0 until marked
  std::vector<行号行> 行表;
  std::vector<展开行> 展开;
  std::optional<std::string> 路径;  // with --debug-info: the module's source path
};

struct 调试原语记录 {
  std::string 标;
  int64_t 起 = 0;
  int64_t 止 = 0;
  std::vector<展开行> 展开;
};

class 记录器 {
 public:
  explicit 记录器(const 字节缓冲& 码) : 码_(&码) {}

  bool 调试符号 = false;  // --sym or --debug-info
  bool 调试信息 = false;  // --debug-info
  // Records in opening order; deques keep the current pointers valid.
  std::deque<调试函数记录> 调试函数;
  调试函数记录* 当前调试函数 = nullptr;
  std::deque<调试原语记录> 调试原语;
  调试原语记录* 当前调试原语 = nullptr;

  // The offset of the next code byte.
  int64_t 码长() const { return 码_->缓长(); }

 private:
  const 字节缓冲* 码_;
};

// Opens a function's record at the current offset.  The caller tests the
// switches (--sym or --debug-info) and calls it before the function's first
// byte; with --debug-info the record takes 源路径 of the current module.
// A declaration line of 0 (none) is recorded as 1.
void 开函数(记录器& 记, std::string_view 名, std::string_view 模块, int64_t 行, 载入模块& 当前模块);
// Closes the open function record after its last byte.
void 完函数(记录器& 记);
// Closes the open routine record, then, with either switch on, opens one
// for the routine whose label was just placed.
void 开原语(记录器& 记, std::string_view 标);
void 完原语(记录器& 记);
// The statement on this line begins here (nothing for line 0 or less, or
// outside a function record).  A second statement at the same offset
// replaces the line of the row before.
void 记语句(记录器& 记, int64_t 行);
// With --debug-info: call-frame instructions taking effect at the current
// offset, for the open function record, else the open routine record.
void 记展开(记录器& 记, std::span<const uint8_t> 指令);
inline void 记展开(记录器& 记, std::initializer_list<uint8_t> 指令) {
  记展开(记, std::span<const uint8_t>(指令.begin(), 指令.size()));
}
// With --debug-info: the open function's epilogue begins here.
void 记尾声(记录器& 记);

// Call-frame rows of the standard frames, for the common entry's code
// alignment 1 and data alignment -8 (x86-64: 6 rbp, 7 rsp; AArch64: 29 x29,
// 30 x30, 31 sp).  Each takes effect after the instruction named.
namespace 帧行 {
inline constexpr uint8_t x86压帧[] = {0x0E, 0x10, 0x86, 0x02};  // push rbp
inline constexpr uint8_t x86立帧[] = {0x0D, 0x06};              // mov rbp, rsp
inline constexpr uint8_t x86离帧[] = {0x0C, 0x07, 0x08, 0xC6};  // leave
inline constexpr uint8_t a64压帧[] = {0x0C, 0x1F, 0x10, 0x9D, 0x02, 0x9E, 0x01};  // stp x29, x30, [sp, #-16]!
inline constexpr uint8_t a64立帧[] = {0x0D, 0x1D};                              // add x29, sp, #0
inline constexpr uint8_t a64退栈[] = {0x0D, 0x1F};                              // add sp, x29, #0
inline constexpr uint8_t a64离帧[] = {0x0C, 0x1F, 0x00, 0xDD, 0xDE};            // ldp x29, x30, [sp], #16
}  // namespace 帧行

}  // namespace ELF调试
