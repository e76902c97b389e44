// The x86-64 instruction encoder: one method per instruction form, each
// appending its finished bytes to the code buffer.  Jumps and calls to labels
// take 32-bit displacements; addresses that only the image layout settles are
// left as zero bytes with a fixup, and 回填 fills them once the layout is known.
//
// Registers are 0-15 in hardware order (rax rcx rdx rbx rsp rbp rsi rdi
// r8-r15).  Every register, immediate and displacement is range-checked: a
// value that the chosen form cannot hold is an internal error.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "image/labels.h"
#include "backend/shard_merge.h"
#include "backend/x86/messages.h"
#include "support/abi.h"
#include "backend/string_pool.h"
#include "support/bytebuf.h"

namespace x86 {
enum 寄存器 : int { rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15 };
}

// Kinds of fixup record.  The three rel32 kinds are RIP-relative.
enum class 补类 : uint8_t {
  abs64,        // 8 bytes: address of data-area byte 偏
  abs32,        // 4 bytes: the same in 32 bits
  codeabs64,    // 8 bytes: address of label 标
  codeabs32,    // 4 bytes: the same in 32 bits
  iat64,        // 8 bytes: address of PE import slot 槽
  global64,     // 8 bytes: address of global-area word 偏
  datarel32,    // 4 bytes: distance from the field's end to data-area byte 偏
  globalrel32,  // 4 bytes: distance to global-area word 偏 (偏 may be negative)
  coderel32,    // 4 bytes: distance to label 标
};
std::string_view 补类名(补类 k);
constexpr int 补宽(补类 k) {
  return k == 补类::abs64 || k == 补类::codeabs64 || k == 补类::iat64 || k == 补类::global64 ? 8 : 4;
}

// A field of the code buffer that back-patching fills.
struct 待补项 {
  补类 类;
  int64_t 位;            // code offset of the field
  int64_t 偏 = 0;        // data or global-area offset
  标签 标 = 无标签;      // target label of the code kinds
  int64_t 槽 = 0;        // import slot of iat64
  bool operator==(const 待补项&) const = default;
};

// A 4-byte displacement at 位 that must reach label 标 (jumps and calls).
struct 相对项 {
  int64_t 位;
  标签 标;
  bool operator==(const 相对项&) const = default;
};

// The kinds of output, as far as addressing goes.
enum class 输出种类 : uint8_t {
  PE,         // PE32+ executable or DLL: 64-bit absolute fields, base-relocated
  ELF共享库,  // ELF shared object: RIP-relative fields only
  ELF可执行,  // static or dynamically linked ELF executable
};

// Where the image puts the areas that fixups point into.
struct 回填地址 {
  int64_t 代码基 = 0;    // address of code offset 0
  int64_t 数据基 = 0;    // address of data-area offset 0
  int64_t 全局基 = 0;    // address of global-area offset 0
  int64_t 导入表基 = 0;  // PE: address of import slot 0
};

class x86编码器 : public 并行::占位态 {
 public:
  static constexpr std::string_view PE目标 = "x86_64-windows-gnu";

  explicit x86编码器(std::string 目标 = "x86_64-linux-gnu");
  virtual ~x86编码器() = default;
  x86编码器(const x86编码器&) = delete;
  x86编码器& operator=(const x86编码器&) = delete;

  // ---- output ----
  const std::string& 目标() const { return 目标_; }
  bool 是PE() const { return 是PE_; }
  输出种类 种类() const {
    return 是PE_ ? 输出种类::PE : 共享库 ? 输出种类::ELF共享库 : 输出种类::ELF可执行;
  }
  bool 共享库 = false;   // set by the compile entry
  bool 动态链接 = false; // set by program generation before any function
  int64_t 头长 = 176;    // ELF header bytes before the code (512 for dynamic and shared)

  // ---- state ----
  字节缓冲 码{65536};
  字节缓冲 数据{65536};
  标签表 标;
  std::vector<相对项> 相对回填;
  std::vector<待补项> 待补;
  int64_t 标号 = 0;
  std::string 标前缀;
  int64_t 已写跟踪行 = 0;
  int64_t 调用跟踪行 = 0;
  int64_t 全局槽 = 0x9000;
  int64_t 缓存数 = 0;
  std::vector<int64_t> PE重定位;  // filled by 回填 for a PE image

  // Room for about 码字节 bytes of code and their jumps.
  void 预留(int64_t 码字节) {
    码.保留(码字节);
    相对回填.reserve(static_cast<size_t>(码字节 / 15));
  }

  // Function generation names the module of the function it generates;
  // functions of the runtime module keep no line trace.
  void 设当前模块(std::string_view 模块名);

  // Trimming hook: every call target and every code address taken.
  virtual void 裁剪记引用(标签) {}

  // Appends a parallel worker's code, data, labels, fixups and rel32 fields,
  // each offset moved to where its buffer lands.  A label both have bound
  // is an error.
  void 合并分片(x86编码器& 片);

  // ---- parallel worker (backend/gen/parallel.tpp; the placeholders of
  // inline-cache words in 并行::占位态, replaced by the merge of each unit)
  const 串池& 串表() const { return 字符表_; }
  // Empties the code, data, labels and fixups of a worker between waves.
  void 清工作缓冲();
  // Appends unit u of the worker 片 (labels mapped by 映); 缓映 gives the
  // main word of each inline-cache placeholder.
  template <class 缓映F>
  void 合并单元(x86编码器& 片, const 并行::单元& u, std::span<const uint32_t> 留标, 分片::标映射& 映, 缓映F&& 缓映);
  // After a unit of this worker (its labels bound from 落起 on): jumps within
  // it filled, the labels the merge needs in 留标.
  void 填局部跳转(并行::单元& u, size_t 落起, std::vector<uint32_t>& 留标);

  // ---- raw emitters (low bytes, little-endian) ----
  void 发字节(int64_t v) { 码.添字节(v); }
  void 发2(int64_t v) { 码.添16(v); }
  void 发3(int64_t v) { 码.添24(v); }
  void 发4(int64_t v) { 码.添32(v); }
  void 发8(int64_t v) { 码.添64(v); }

  // ---- labels and fixups ----
  标签 新标号(std::string_view 提示);
  void 落标(标签 L);
  void 落标(std::string_view 名) { 落标(标.取(名)); }
  // Emits the low 长度 bytes of the opcode and a 4-byte displacement to L.
  void 发相对(int64_t 操作码, int 长度, 标签 L);
  // Records a fixup at the current offset and emits its zero field.
  void 发待补(补类 类, int64_t 偏, 标签 L = 无标签, int64_t 槽 = 0);
  void 待补绝对(int64_t 数据偏) { 发待补(补类::abs64, 数据偏); }
  void 待补代码绝对(标签 L) { 发待补(补类::codeabs64, 0, L); }

  // ---- control transfers ----
  void 指令_跳(标签 L);
  void 指令_跳(std::string_view 名) { 指令_跳(标.取(名)); }
  void 指令_条件跳(int 条件码, 标签 L);
  void 指令_条件跳(int 条件码, std::string_view 名) { 指令_条件跳(条件码, 标.取(名)); }
  void 指令_调用(标签 L);
  void 指令_调用(std::string_view 名) { 指令_调用(标.取(名)); }
  void 指令_调用闭包();  // call qword ptr [r11]
  // Stores the source line into the frame's current-line word when it changes.
  void 写跟踪行(int64_t 行);

  // ---- registers, immediates, frame and stack slots ----
  void 指令_压(int r);
  void 指令_弹(int r);
  void 压值();  // push rax; push rdx
  void 弹值();  // pop rdx; pop rax
  void 指令_移32(int r, int64_t v);  // r = low 32 bits, zero-extended
  void 指令_移(int r, int64_t v);    // r = v, a signed 32-bit value
  void 指令_移64(int r, int64_t v);  // r = v, shortest form
  void 指令_寄存器(int 目的, int 源);
  void 指令_加立即(int r, int64_t v);
  void 指令_入槽(int64_t 偏移, int r) { 发访存(0x89, r, x86::rbp, 偏移, "指令_入槽"); }
  void 指令_出槽(int r, int64_t 偏移) { 发访存(0x8B, r, x86::rbp, 偏移, "指令_出槽"); }
  void 指令_lea槽(int r, int64_t 偏移) { 发访存(0x8D, r, x86::rbp, 偏移, "指令_lea槽"); }
  void 指令_入栈槽(int64_t 偏移, int r) { 发访存(0x89, r, x86::rsp, 偏移, "指令_入栈槽"); }
  void 指令_出栈槽(int r, int64_t 偏移) { 发访存(0x8B, r, x86::rsp, 偏移, "指令_出栈槽"); }
  void 指令_减栈(int64_t v) { 发栈调整(0xEC, v, "指令_减栈"); }
  void 指令_加栈(int64_t v) { 发栈调整(0xC4, v, "指令_加栈"); }
  void 指令_比32(int r, int64_t v);  // cmp r32, imm8
  void 指令_测0();                   // test eax, eax

  // ---- base plus displacement ----
  void 指令_存基偏(int 基, int64_t 偏移, int 源) { 发访存(0x89, 源, 基, 偏移, "指令_存基偏"); }
  void 指令_取基偏(int 目的, int 基, int64_t 偏移) { 发访存(0x8B, 目的, 基, 偏移, "指令_取基偏"); }

  // ---- addresses of data, code and fixup targets ----
  void 指令_绝对(int r, int64_t 数据偏);
  void 指令_代码绝对(int r, 标签 L);
  void 指令_代码绝对(int r, std::string_view 名) { 指令_代码绝对(r, 标.取(名)); }
  void 指令_相对地址(int r, 补类 类, int64_t 偏, 标签 L);  // lea r, [rip+rel32]

  // ---- data area ----
  void 数据对齐() { ::数据对齐(数据); }
  int64_t 加串(std::string_view 文本) { return 字符表_.加串(数据, 文本); }  // interned string record
  int64_t 加数据8(int64_t 值);
  void 指令_存数据(int64_t 数据偏, int 源);
  void 指令_取数据(int 目的, int64_t 数据偏);

  // ---- global area ----
  int64_t 分配全局8();
  int64_t 新缓存槽();
  // The two-word decorator slot of a function, handed out on first use.
  int64_t 取装饰槽(std::optional<int64_t>& 装饰槽);
  void 指令_全局绝对(int r, int64_t 全局偏);
  void 指令_移全局基(int r, int64_t 全局偏);
  void 指令_移全局(int r, int64_t 全局偏) { 指令_移全局基(r, 全局偏); }
  void 指令_存全局(int64_t 全局偏, int 源);
  void 指令_取全局(int 目的, int64_t 全局偏);

  // ---- thread word and atomics ----
  void 指令_线程取() { 指令_线程取到(x86::rdx); }
  void 指令_线程取到(int r);
  void 指令_线程存();
  void 指令_原子加();     // lock xadd [rax], rcx
  void 指令_原子交换();   // xchg [rax], rcx
  void 指令_比较交换();   // lock cmpxchg [rcx], rdx
  void 指令_暂停();       // pause

  // ---- image addresses and back-patching ----
  int64_t 代码绝对基() const;
  int64_t 数据绝对基(int64_t 码长) const;
  static int64_t PE数据RVA(int64_t 码长);
  int64_t 全局基() const;
  // The addresses of a PE image or an ELF executable, from the current code
  // and data lengths.  An ELF shared object takes them from its layout.
  回填地址 标准回填地址() const;
  static 回填地址 共享库回填地址(int64_t 数据起, int64_t 全局);
  // Fills every fixup field; returns 待补 positions needing base relocation (PE).
  const std::vector<int64_t>& 回填(const 回填地址& 地址);
  const std::vector<int64_t>& 回填() { return 回填(标准回填地址()); }

  // ---- program entry steps (program_entry.cpp, shape in gen/program_entry.tpp)
  void 入口作主协程(std::string_view 入口标签);
  void 入口用主栈(std::string_view 入口标签);
  void 发退出结果();

 private:
  void 发访存(int 操作码, int 寄, int 基, int64_t 偏移, std::string_view 指令);
  void 发栈调整(int modrm, int64_t v, std::string_view 指令);
  int64_t 解标(标签 L) const;
  bool RIP相对() const { return 共享库 && !是PE_; }

  std::string 目标_;
  bool 是PE_;
  bool 运行时模块中_ = false;
  串池 字符表_;
};

template <class 缓映F>
void x86编码器::合并单元(x86编码器& 片, const 并行::单元& u, std::span<const uint32_t> 留标, 分片::标映射& 映, 缓映F&& 缓映) {
  const int64_t 移 = 分片::合并单元(*this, 片, u, 留标, 映, x86消息::并行标签重复, [&](待补项& F) {
    if (F.类 == 补类::abs64 || F.类 == 补类::abs32 || F.类 == 补类::datarel32) F.偏 = 分片::移数据偏(*this, 片, F.偏);
    else if ((F.类 == 补类::global64 || F.类 == 补类::globalrel32) && F.偏 >= 并行::虚缓存基) F.偏 = 缓映(F.偏);
  });
  for (size_t k = u.相起; k < u.相止; ++k) 相对回填.push_back({片.相对回填[k].位 + 移, 映(片.相对回填[k].标)});
  for (size_t k = u.虚起; k < u.虚止; ++k) {
    const 并行::虚补项& p = 片.虚补[k];
    码.补64(p.位 + 移, (p.原值 ? 0 : 生成abi::ELF全局基) + 缓映(p.偏));
  }
}

