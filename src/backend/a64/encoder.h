// The AArch64 instruction encoder: one method per A64 instruction form, each
// appending finished 32-bit little-endian words to the code buffer.  Branches
// and calls to labels, and the addresses that only the image layout settles,
// are emitted with zero fields and a fixup record; 回填 fills them in place
// once the layout is known.
//
// Registers are plain numbers 0-31: X0-X30, and 31 is SP or XZR as each form
// defines.  Every register, condition, immediate and shift is range-checked:
// a value the form cannot hold is an internal error, never masked.  Offsets of
// loads and stores are not limited: one that fits no immediate form goes
// through an index register (x9, else x10 or x11, saved on the stack).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "image/labels.h"
#include "backend/shard_merge.h"
#include "backend/string_pool.h"
#include "backend/a64/messages.h"
#include "support/abi.h"
#include "support/bytebuf.h"

namespace a64 {

// A64 condition codes.  c ^ 1 is the opposite condition.
enum 条件 : int { EQ, NE, HS, LO, MI, PL, VS, VC, HI, LS, GE, LT, GT, LE };
constexpr int 反条件(int c) { return c ^ 1; }

inline constexpr int SP = 31;   // in the base and add/subtract-immediate positions
inline constexpr int XZR = 31;  // everywhere else

// Kinds of fixup record.
enum class 补类 : uint8_t {
  b26,        // one B or BL word: imm26 = distance to label 标 in words
  b19,        // one B.cond word: imm19 = distance to label 标 in words
  abs64,      // four MOVZ/MOVK words: address of data-pool byte 偏
  abs64code,  // the same four words: address of label 标
  globalpic,  // the same four words, shared library only: address of global-area byte 偏
  帧64,       // the same four words: the value 值 (a function's frame size)
};
std::string_view 补类名(补类 k);

// A place in the code that 回填 patches.  位 is the code offset of the
// (first) word; the target is 标, 偏 or 值 as the kind requires.  Offsets are
// local to one encoder's buffers: merging another encoder's code adds the
// code length to 位 (and the data-pool length to the 偏 of abs64).
struct 待补项 {
  补类 类;
  int64_t 位;
  标签 标 = 无标签;
  int64_t 偏 = 0;
  int64_t 值 = 0;
  bool operator==(const 待补项&) const = default;
};

// Where the image puts the areas that fixups point into.
struct 回填地址 {
  int64_t 代码基 = 0;  // address of code offset 0
  int64_t 数据基 = 0;  // address of data-pool offset 0
  int64_t 全局基 = 0;  // address of global-area offset 0
};

}  // namespace a64

class a64编码器 : public 并行::占位态 {
 public:
  a64编码器() = default;
  virtual ~a64编码器() = default;
  a64编码器(const a64编码器&) = delete;
  a64编码器& operator=(const a64编码器&) = delete;

  // ---- output ----
  bool 共享库 = false;  // set by the compile entry before any code
  int64_t 头长 = 176;   // ELF header bytes before the code (512 when dynamically linked)

  // ---- state ----
  字节缓冲 码{65536};
  字节缓冲 数据{65536};
  标签表 标;
  std::vector<a64::待补项> 待补;
  int64_t 标号 = 0;
  std::string 标前缀;
  int64_t 已写跟踪行 = 0;
  int64_t 调用跟踪行 = 0;

  // Room for about 码字节 bytes of code and their fixups.
  void 预留(int64_t 码字节) {
    码.保留(码字节);
    待补.reserve(static_cast<size_t>(码字节 / 16));
  }
  // Function generation names the module of the code it generates; code of
  // the runtime module keeps no line trace.
  void 设当前模块(std::string_view 模块名);

  // Trimming hook: every call target and every code address taken.
  virtual void 裁剪记引用(标签) {}

  // Appends a parallel worker's code, data, labels and fixups, each offset
  // moved to where its buffer lands.  A label both have bound is an error.
  void 合并分片(a64编码器& 片);

  // ---- parallel worker (backend/gen/parallel.tpp; the placeholders of
  // inline-cache words in 并行::占位态, loaded with MOVZ and three MOVK and
  // replaced by the merge of each unit)
  const 串池& 串表() const { return 字符表_; }
  void 清工作缓冲();
  template <class 缓映F>
  void 合并单元(a64编码器& 片, const 并行::单元& u, std::span<const uint32_t> 留标, 分片::标映射& 映, 缓映F&& 缓映);
  void 填局部跳转(并行::单元& u, size_t 落起, std::vector<uint32_t>& 留标);
  // Rewrites the immediates of the MOVZ/MOVK run at 位 to the value v.
  void 改定长(int64_t 位, int64_t v);

  // ---- code buffer, labels and fixup records ----
  void 发字节(int64_t v) { 码.添字节(v); }
  void 发32(int64_t w) { 码.添32(w); }
  // 标前缀 + 名 + "#" + the next counter value.
  标签 新标号(std::string_view 名);
  void 落标(标签 L);
  void 落标(std::string_view 名) { 落标(标.取(名)); }
  // Each records a fixup for the word or words just emitted.
  void 待补分支(标签 L);         // the last word, a B or BL
  void 待补条件(标签 L);         // the last word, a B.cond
  void 待补数据绝对(int64_t 数据偏);  // the last four words
  void 待补代码绝对(标签 L);     // the last four words
  // Records a 帧64 fixup and emits the four-word load of its value into r;
  // returns the record's index in 待补, whose 值 the caller sets later.
  size_t 待补帧64(int r);

  // ---- immediate and address loads ----
  void 移64(int d, int64_t v);      // shortest MOVZ/MOVN/MOVK sequence
  void 移64定长(int d, int64_t v);  // always MOVZ and three MOVK
  void 移寄存器(int d, int s);      // 31 is SP
  void 移数据绝对(int d, int64_t 数据偏);
  void 移全局基(int d, int64_t 全局偏);
  void 移代码绝对(int d, 标签 L);
  void 移代码绝对(int d, std::string_view 名) { 移代码绝对(d, 标.取(名)); }

  // ---- integer arithmetic, logic and comparison ----
  void 加立即(int d, int n, int64_t imm);  // 31 is SP
  void 减立即(int d, int n, int64_t imm);  // 31 is SP
  void 加(int d, int n, int m);
  void 加置标(int d, int n, int m);
  void 减(int d, int n, int m);
  void 减置标(int d, int n, int m);
  void 乘(int d, int n, int m);
  void 乘高有(int d, int n, int m);
  void 乘高无(int d, int n, int m);
  void 乘加(int d, int n, int m, int a);
  void 除(int d, int n, int m);
  void 除无(int d, int n, int m);
  // Unsigned remainder of Xn / Xm into Xd, the quotient left in Xt.
  void 余(int d, int n, int m, int t);
  void 负(int d, int m);
  void 负置标(int d, int m);
  void 比较(int n, int m);
  void 比较立即(int n, int64_t imm);  // 31 is SP
  void 测试(int n);                   // CMP Xn, #0
  void 比较栈(int m);                 // CMP SP, Xm
  void 条件设(int d, int 条件码);
  void 条件选(int d, int n, int m, int 条件码);
  void 位与(int d, int n, int m);
  void 位或(int d, int n, int m);
  void 位异或(int d, int n, int m);
  void 位与反(int d, int n, int m);
  void 逻辑左移(int d, int n, int m);
  void 逻辑右移(int d, int n, int m);
  void 算术右移(int d, int n, int m);
  void 算术右移立即(int d, int n, int64_t 位数);
  void 无符号扩展8(int d, int n);
  void 有符号扩展8(int d, int n);

  // Copies X数 value pairs from X源 to X目 (all three are used up; X临 is
  // scratch).
  void 值对拷贝(int 数, int 源, int 目, int 临);

  // ---- branches, calls, trace lines and system calls ----
  void 跳(标签 L);
  void 跳(std::string_view 名) { 跳(标.取(名)); }
  // B.cond on the opposite condition over a B to L.
  void 条件跳(int 条件码, 标签 L);
  // One word each, for a label known to lie within 1 MiB: B.cond, CBZ.
  void 条件近跳(int 条件码, 标签 L);
  void 零近跳(int r, 标签 L);
  void 条件跳(int 条件码, std::string_view 名) { 条件跳(条件码, 标.取(名)); }
  void 调用(标签 L);
  void 调用(std::string_view 名) { 调用(标.取(名)); }
  void 间接跳(int r);
  void 间接调用指令(int r);
  void 返回指令();
  void 系统调用();
  // Stores the line into the frame's current-line word when it changes.
  void 写跟踪行(int64_t 行);

  // ---- frame slots, stack adjustment and value push/pop ----
  void 入槽(int64_t 偏移, int r);  // [X29 + 偏移] = Xr
  void 出槽(int r, int64_t 偏移);  // Xr = [X29 + 偏移]
  void 入栈槽(int64_t 偏移, int r);  // [SP + 偏移] = Xr
  void 出栈槽(int r, int64_t 偏移);  // Xr = [SP + 偏移]
  void 减栈(int64_t n);
  void 加栈(int64_t n);
  void 压值();  // SP -= 16; [SP] = X0; [SP + 8] = X1
  void 弹值();  // the reverse
  void 框址(int r, int64_t 偏移);  // Xr = X29 + 偏移, through x9

  // ---- memory loads and stores ----
  void 出内存(int t, int n, int64_t 偏移);
  void 入内存(int t, int n, int64_t 偏移);
  void 出内存32(int t, int n, int64_t 偏移);
  void 入内存32(int t, int n, int64_t 偏移);
  void 出内存有号32(int t, int n, int64_t 偏移);
  void 出内存8(int t, int n, int64_t 偏移);
  void 入内存8(int t, int n, int64_t 偏移);
  void 出内存有号8(int t, int n, int64_t 偏移);
  // The access whose scaled-offset base word is 操作字, at any offset.
  void 内存大偏移(int t, int n, int64_t 偏移, uint32_t 操作字);
  void 出内存寄存(int t, int n, int m);
  void 入内存寄存(int t, int n, int m);
  void 出内存8寄存(int t, int n, int m);
  void 入内存8寄存(int t, int n, int m);
  void 出内存有号8寄存(int t, int n, int m);
  void 出内存有号32寄存(int t, int n, int m);
  // LDRSH Xt, [Xn, Xm, LSL #1]: entry Xm of a table of int16 at Xn.
  void 出内存有号16倍寄存(int t, int n, int m);
  // Global-area words, through x10 (left holding the base).
  void 取全局(int t, int64_t 偏移);
  void 存全局(int64_t 偏移, int t);

  // ---- data pool ----
  void 数据对齐() { ::数据对齐(数据); }
  int64_t 加串(std::string_view 文本) { return 字符表_.加串(数据, 文本); }  // interned string record

  // ---- floating point (doubles in d0-d31) ----
  void 浮点零(int d);                // FMOV Dd, XZR
  void 浮点入(int d, int n);         // FMOV Dd, Xn
  void 浮点出(int d, int n);         // FMOV Xd, Dn
  void 浮点加减乘除(std::string_view 运算, int d, int n, int m);  // "+", "-", "*", "/"
  void 浮点比较(int n, int m);
  void 整数转浮点(int d, int n);     // SCVTF Dd, Xn
  void 浮点转整数(int d, int n);     // FCVTZS Xd, Dn
  void 浮点平方根(int d, int n);     // FSQRT Dd, Dn

  // ---- back-patching ----
  // The addresses of an ELF executable, from the current code length.  A
  // shared library takes them from its layout.
  a64::回填地址 可执行回填地址() const;
  static a64::回填地址 共享库回填地址(int64_t 数据起, int64_t 全局);
  // Patches every fixup in place, in recording order.
  void 回填(const a64::回填地址& 地址);
  void 回填() { 回填(可执行回填地址()); }

 private:
  void 发访存(uint32_t 缩放字, uint32_t 非缩放字, int 宽, int t, int n, int64_t 偏移, std::string_view 指令);
  void 发三寄(uint32_t 基, int d, int n, int m, std::string_view 指令);
  void 发二寄(uint32_t 基, int d, int n, std::string_view 指令);
  void 发立即12(uint32_t 基, int d, int n, int64_t imm, std::string_view 指令);
  void 发栈调整(uint32_t 基, int64_t n);
  int64_t 解标(标签 L) const;

  bool 运行时模块中_ = false;
  串池 字符表_;
};

template <class 缓映F>
void a64编码器::合并单元(a64编码器& 片, const 并行::单元& u, std::span<const uint32_t> 留标, 分片::标映射& 映, 缓映F&& 缓映) {
  const int64_t 移 = 分片::合并单元(*this, 片, u, 留标, 映, a64消息::并行标签重复, [&](a64::待补项& F) {
    if (F.类 == a64::补类::abs64) F.偏 = 分片::移数据偏(*this, 片, F.偏);
  });
  for (size_t k = u.虚起; k < u.虚止; ++k) {
    const 并行::虚补项& p = 片.虚补[k];
    改定长(p.位 + 移, (p.原值 ? 0 : 生成abi::ELF全局基) + 缓映(p.偏));
  }
}
