/*
 * Turns registers, immediates and labels into x86-64 bytes appended to 码. Opcodes are packed into
 * integers lowest byte first, so 0xC085 emits 85 C0. Distances to labels wait in 相对回填 and
 * addresses in 待补, each recorded with the position of a zero field to be filled once the layout is
 * known. RIP相对() chooses between lea with a 32-bit displacement and absolute moves. A shard's code
 * and lists are joined to the main instance by 合并分片, while global words that must be unique are
 * refused to workers. Data and global accesses use rcx as their address register, so its old value
 * is lost.
 */
#include "backend/x86/encoder.h"

#include "backend/shard_merge.h"

#include "support/abi.h"
#include "backend/x86/messages.h"
#include "support/compile_error.h"

namespace {

constexpr bool 是8(int64_t v) { return v >= -128 && v <= 127; }
constexpr bool 是32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

void 查寄存器(int r, std::string_view 指令) {
  if (r < 0 || r > 15) throw 编译错误(x86消息::寄存器无效(指令, r));
}
void 查32(int64_t v, std::string_view 指令) {
  if (!是32(v)) throw 编译错误(x86消息::操作数超范围(指令, v));
}

// REX.W with REX.R for the ModRM reg register and REX.B for the rm/opcode one.
constexpr int64_t REX(int 寄, int 基) { return 0x48 | (寄 >= 8 ? 4 : 0) | (基 >= 8 ? 1 : 0); }

// Collects up to eight instruction bytes and appends them in one go.
struct 字组 {
  uint64_t 值 = 0;
  int 长 = 0;
  void 加(int64_t v, int 宽) {
    // Masking keeps a negative value out of the higher bytes: -1 with width 1 adds just 0xFF.
    // Width 8 has its own mask because shifting a 64-bit value by 64 is undefined.
    值 |= (static_cast<uint64_t>(v) & (宽 == 8 ? ~0ull : (1ull << (8 * 宽)) - 1)) << (8 * 长);
    长 += 宽;
  }
  void 发(字节缓冲& 码) const {
    // A full eight bytes occurs in 发访存 with an rsp or r12 base and disp32: 1+1+1+1+4.
    if (长 == 8) 码.添64(static_cast<int64_t>(值));
    else 码.添短字组(static_cast<int64_t>(值), 长);
  }
};

}  // namespace

std::string_view 补类名(补类 k) {
  switch (k) {
    case 补类::abs64: return "abs64";
    case 补类::abs32: return "abs32";
    case 补类::codeabs64: return "codeabs64";
    case 补类::codeabs32: return "codeabs32";
    case 补类::iat64: return "iat64";
    case 补类::global64: return "global64";
    case 补类::datarel32: return "datarel32";
    case 补类::globalrel32: return "globalrel32";
    case 补类::coderel32: return "coderel32";
  }
  return "";
}

x86编码器::x86编码器(std::string 目标) : 目标_(std::move(目标)), 是PE_(目标_ == PE目标) {}

void x86编码器::设当前模块(std::string_view 模块名) { 运行时模块中_ = 模块名 == "#原生运行时"; }

// ---------------------------------------------------------------- labels

标签 x86编码器::新标号(std::string_view 提示) {
  ++标号;
  return 标.新(标前缀, 提示, 标号);
}

void x86编码器::落标(标签 L) {
  标.落(L, 码.缓长());
  已写跟踪行 = 0;  // control may arrive from several places
}

void x86编码器::合并分片(x86编码器& 片) {
  int64_t 码基 = 0;
  // Picks the kinds whose offset counts from the data area; code and global kinds carry other
  // offsets.
  auto 移数据 = [](const 待补项& F) { return F.类 == 补类::abs64 || F.类 == 补类::abs32 || F.类 == 补类::datarel32; };
  分片::标映射 映 = 分片::合并(*this, 片, x86消息::并行标签重复, 移数据, 码基);
  相对回填.reserve(相对回填.size() + 片.相对回填.size());
  // The shard numbered positions and labels on its own, so both are translated.
  for (const 相对项& r : 片.相对回填) 相对回填.push_back({r.位 + 码基, 映(r.标)});
}

void x86编码器::清工作缓冲() {
  分片::清缓冲(*this);
  字符表_ = 串池();
  相对回填.clear();
}

void x86编码器::填局部跳转(并行::单元& u, size_t 落起, std::vector<uint32_t>& 留标) {
  std::vector<uint32_t> 仍引;
  分片::填局部(*this, 相对回填, u.相起, u.码起, 仍引, [this](const 相对项& r, int64_t p) {
    // The CPU counts from the end of the four-byte field: a field at 100 and a label at 150 give
    // 46.
    const int64_t d = p - (r.位 + 4);
    if (d < INT32_MIN || d > INT32_MAX) return false;
    码.补32(r.位, d);
    return true;
  });
  // Nothing in 待补 is patched here, since the callback refuses each item. Both passes share 仍引, so
  // they must precede 留标签, which reads it.
  分片::填局部(*this, 待补, u.补起, u.码起, 仍引, [](const 待补项&, int64_t) { return false; });
  分片::留标签(*this, u, 落起, 仍引, 留标);
}

void x86编码器::发相对(int64_t 操作码, int 长度, 标签 L) {
  // Recorded before the bytes are appended, hence the added opcode length: a jump starting at 200
  // has its field at 201.
  相对回填.push_back({码.缓长() + 长度, L});
  码.添短字组(操作码, 长度);
  码.添32(0);
}

void x86编码器::发待补(补类 类, int64_t 偏, 标签 L, int64_t 槽) {
  待补.push_back({类, 码.缓长(), 偏, L, 槽});
  if (补宽(类) == 8) 码.添64(0);
  else 码.添32(0);
}

// ---------------------------------------------------------------- control transfers

void x86编码器::指令_跳(标签 L) { 发相对(0xE9, 1, L); }

void x86编码器::指令_条件跳(int 条件码, 标签 L) {
  if (条件码 < 0 || 条件码 > 15) throw 编译错误(x86消息::操作数超范围("指令_条件跳", 条件码));
  // Condition 4 gives bytes 0F 84. The near form is used even for short distances, so the size
  // never depends on the target.
  发相对((0x80 + 条件码) << 8 | 0x0F, 2, L);
}

void x86编码器::指令_调用(标签 L) {
  裁剪记引用(L);
  写跟踪行(调用跟踪行);
  发相对(0xE8, 1, L);
}

void x86编码器::指令_调用闭包() {
  写跟踪行(调用跟踪行);
  // call [r11]: the first word of the function record is the code address, and r11 still holds the
  // record when the callee starts.
  发3(0x13FF41);
}

void x86编码器::写跟踪行(int64_t 行) {
  // Two calls on one line with no label between them store the line once; 落标 resets the memory
  // because another path may have stored a different line.
  if (行 <= 0 || 行 == 已写跟踪行 || 运行时模块中_) return;
  查32(行, "写跟踪行");
  // mov qword ptr [rbp-0x40], imm32
  码.添64(0x00000000C045C748LL | (行 << 32));
  已写跟踪行 = 行;
}

// ---------------------------------------------------------------- registers and slots

void x86编码器::指令_压(int r) {
  查寄存器(r, "指令_压");
  if (r >= 8) 发字节(0x41);
  发字节(0x50 + (r & 7));
}

void x86编码器::指令_弹(int r) {
  查寄存器(r, "指令_弹");
  if (r >= 8) 发字节(0x41);
  发字节(0x58 + (r & 7));
}

// Pushes rax, then rdx; 弹值 pops in the reverse order.
void x86编码器::压值() { 发2(0x5250); }
void x86编码器::弹值() { 发2(0x585A); }

void x86编码器::指令_移32(int r, int64_t v) {
  查寄存器(r, "指令_移32");
  // Accepts signed and unsigned 32-bit values, but the write clears the upper half: -1 leaves
  // 0x00000000FFFFFFFF. Use 指令_移 for a negative 64-bit value.
  if (v < INT32_MIN || v > UINT32_MAX) throw 编译错误(x86消息::操作数超范围("指令_移32", v));
  int64_t w = v & 0xFFFFFFFF;
  if (r < 8) 码.添短字组((0xB8 + r) | w << 8, 5);
  else 码.添短字组(0x41 | (0xB8 + (r & 7)) << 8 | w << 16, 6);
}

void x86编码器::指令_移(int r, int64_t v) {
  查寄存器(r, "指令_移");
  查32(v, "指令_移");
  if (v >= 0) return 指令_移32(r, v);
  // mov r64, imm32 (sign-extended)
  码.添短字组(REX(0, r) | 0xC7 << 8 | (0xC0 + (r & 7)) << 16 | (v & 0xFFFFFFFF) << 24, 7);
}

void x86编码器::指令_移64(int r, int64_t v) {
  查寄存器(r, "指令_移64");
  // This test must admit 0x80000000 and above, which the sign-extending form would turn negative.
  if (v >= 0 && v <= UINT32_MAX) return 指令_移32(r, v);
  if (v < 0 && v >= INT32_MIN) return 指令_移(r, v);
  发2(REX(0, r) | (0xB8 + (r & 7)) << 8);  // movabs
  发8(v);
}

void x86编码器::指令_寄存器(int 目的, int 源) {
  查寄存器(目的, "指令_寄存器");
  查寄存器(源, "指令_寄存器");
  // Opcode 89 puts the source in the reg field and the destination in rm, hence the argument order
  // of REX.
  发3(REX(源, 目的) | 0x89 << 8 | (0xC0 + (源 & 7) * 8 + (目的 & 7)) << 16);
}

void x86编码器::指令_加立即(int r, int64_t v) {
  查寄存器(r, "指令_加立即");
  查32(v, "指令_加立即");
  字组 b;
  b.加(REX(0, r), 1);
  // The CPU sign-extends the byte: 127 takes four bytes in all, 128 takes seven.
  if (是8(v)) {
    b.加(0x83, 1), b.加(0xC0 + (r & 7), 1), b.加(v, 1);
  } else {
    b.加(0x81, 1), b.加(0xC0 + (r & 7), 1), b.加(v, 4);
  }
  b.发(码);
}

void x86编码器::发栈调整(int modrm, int64_t v, std::string_view 指令) {
  查32(v, 指令);
  if (是8(v)) 码.添32(0x48 | 0x83 << 8 | modrm << 16 | (v & 0xFF) << 24);
  else 码.添短字组(0x48 | 0x81 << 8 | modrm << 16 | (v & 0xFFFFFFFF) << 24, 7);
}

void x86编码器::指令_比32(int r, int64_t v) {
  查寄存器(r, "指令_比32");
  // Only the one-byte immediate form is emitted, and without REX.W it compares just the low 32
  // bits of the register.
  if (!是8(v)) throw 编译错误(x86消息::操作数超范围("指令_比32", v));
  if (r >= 8) 发字节(0x41);
  发字节(0x83);
  发字节(0xF8 + (r & 7));
  发字节(v);
}

void x86编码器::指令_测0() { 发2(0xC085); }

// mov/lea with a [base + disp] operand: no displacement when it is 0 (never
// for rbp/r13, whose mod 00 form means RIP-relative), disp8 when it fits,
// else disp32; rsp/r12 as base need the SIB byte 24.
void x86编码器::发访存(int 操作码, int 寄, int 基, int64_t 偏移, std::string_view 指令) {
  查寄存器(寄, 指令);
  查寄存器(基, 指令);
  查32(偏移, 指令);
  int mod = 偏移 == 0 && (基 & 7) != 5 ? 0 : 是8(偏移) ? 1 : 2;
  字组 b;
  b.加(REX(寄, 基), 1);
  b.加(操作码, 1);
  // Loading rax from [rdx+8] gives mod 1 and ModRM 0x42, so the bytes are 48 8B 42 08.
  b.加(mod << 6 | (寄 & 7) << 3 | (基 & 7), 1);
  if ((基 & 7) == 4) b.加(0x24, 1);
  if (mod == 1) b.加(偏移, 1);
  if (mod == 2) b.加(偏移, 4);
  b.发(码);
}

// ---------------------------------------------------------------- addresses

void x86编码器::指令_相对地址(int r, 补类 类, int64_t 偏, 标签 L) {
  查寄存器(r, "指令_相对地址");
  // ModRM with mod 00 and rm 101 means RIP plus disp32; the displacement must come last, as RIP is
  // the end of the instruction.
  发3(REX(r, 0) | 0x8D << 8 | (0x05 | (r & 7) << 3) << 16);
  发待补(类, 偏, L);
}

void x86编码器::指令_绝对(int r, int64_t 数据偏) {
  查寄存器(r, "指令_绝对");
  if (RIP相对()) return 指令_相对地址(r, 补类::datarel32, 数据偏, 无标签);
  // Applies to the absolute form alone, whose fixed 0x48 prefix cannot name r8 to r15.
  if (r != x86::rcx && r != x86::rdx && r != x86::rsi && r != x86::rdi)
    throw 编译错误(std::string(x86消息::绝对立即数寄存器));
  发2(0x48 | (0xB8 + r) << 8);
  待补绝对(数据偏);
}

void x86编码器::指令_代码绝对(int r, 标签 L) {
  查寄存器(r, "指令_代码绝对");
  裁剪记引用(L);
  if (RIP相对()) return 指令_相对地址(r, 补类::coderel32, 0, L);
  发2(REX(0, r) | (0xB8 + (r & 7)) << 8);
  待补代码绝对(L);
}

// ---------------------------------------------------------------- data area

int64_t x86编码器::加数据8(int64_t 值) {
  数据对齐();
  int64_t p = 数据.缓长();
  数据.添64(值);
  return p;
}

void x86编码器::指令_存数据(int64_t 数据偏, int 源) {
  查寄存器(源, "指令_存数据");
  // The address is loaded into rcx first and would overwrite the value to be stored.
  if (源 == x86::rcx) throw 编译错误(x86消息::不能存rcx("指令_存数据"));
  指令_绝对(x86::rcx, 数据偏);
  发3(REX(源, 0) | 0x89 << 8 | (0x01 + (源 & 7) * 8) << 16);
}

void x86编码器::指令_取数据(int 目的, int64_t 数据偏) {
  查寄存器(目的, "指令_取数据");
  指令_绝对(x86::rcx, 数据偏);
  // The destination may be rcx itself, since the address is read before the result is written.
  发3(REX(目的, 0) | 0x8B << 8 | (0x01 + (目的 & 7) * 8) << 16);
}

// ---------------------------------------------------------------- global area

int64_t x86编码器::分配全局8() {
  // a worker's words would clash with the main instance's: generated there
  if (工作者) throw 并行::需主生成{};
  // Callers test their own limit first; a word past it would escape the collector's roots.
  if (全局槽 + 8 > 生成abi::全局_根区长) throw 编译错误(std::string(x86消息::全局区容量不足));
  int64_t s = 全局槽;
  全局槽 += 8;
  return s;
}

int64_t x86编码器::新缓存槽() {
  if (工作者) return 新虚缓存();
  // 缓存数 counts words, two per cache, so the third cache starts 32 bytes past 全局_缓存起.
  int64_t s = 生成abi::全局_缓存起 + 8 * 缓存数;
  缓存数 += 2;
  return s;
}

int64_t x86编码器::取装饰槽(std::optional<int64_t>& 装饰槽) {
  if (工作者) throw 并行::需主生成{};
  if (装饰槽) return *装饰槽;
  // Tests room for both words at once, so a failure cannot leave half a pair allocated. Later
  // calls return the offset kept in 装饰槽.
  if (全局槽 + 16 > 生成abi::全局_根区长) throw 编译错误(std::string(x86消息::装饰槽容量不足));
  int64_t s = 分配全局8();
  分配全局8();
  装饰槽 = s;
  return s;
}

void x86编码器::指令_全局绝对(int r, int64_t 全局偏) {
  查寄存器(r, "指令_全局绝对");
  if (RIP相对()) return 指令_相对地址(r, 补类::globalrel32, 全局偏, 无标签);
  发2(REX(0, r) | (0xB8 + (r & 7)) << 8);
  if (是PE_) return 发待补(补类::global64, 全局偏);
  // A worker's cache offset is provisional; the position of the eight-byte field is noted before
  // it is written so the final address can replace it.
  if (全局偏 >= 并行::虚缓存基) 虚补.push_back({码.缓长(), 全局偏});
  发8(生成abi::ELF全局基 + 全局偏);
}

void x86编码器::指令_移全局基(int r, int64_t 全局偏) {
  // Provisional offsets need the full-width field, because 指令_移 picks its length from the value.
  if (RIP相对() || 是PE_ || 全局偏 >= 并行::虚缓存基) return 指令_全局绝对(r, 全局偏);
  指令_移(r, 生成abi::ELF全局基 + 全局偏);
}

void x86编码器::指令_存全局(int64_t 全局偏, int 源) {
  查寄存器(源, "指令_存全局");
  if (源 == x86::rcx) throw 编译错误(x86消息::不能存rcx("指令_存全局"));
  指令_全局绝对(x86::rcx, 全局偏);
  发3(REX(源, 0) | 0x89 << 8 | (0x01 + (源 & 7) * 8) << 16);
}

void x86编码器::指令_取全局(int 目的, int64_t 全局偏) {
  查寄存器(目的, "指令_取全局");
  指令_全局绝对(x86::rcx, 全局偏);
  发3(REX(目的, 0) | 0x8B << 8 | (0x01 + (目的 & 7) * 8) << 16);
}

// ---------------------------------------------------------------- thread word and atomics

// The thread word: fs:[0] (gs:[0] when dynamically linked) in an ELF
// executable, the global word of worker 0 in a shared library.  A PE
// executable keeps it in a TLS slot reached through run-time routines.
void x86编码器::指令_线程取到(int r) {
  查寄存器(r, "指令_线程取到");
  if (共享库) return 指令_取全局(r, 生成abi::全局_主工作者);
  if (是PE_) throw 编译错误(std::string(x86消息::PE线程字));
  发字节(动态链接 ? 0x65 : 0x64);
  // The SIB byte 0x25 selects a plain disp32 address; without it the same ModRM form would be
  // RIP-relative.
  发4(REX(r, 0) | 0x8B << 8 | (0x04 | (r & 7) << 3) << 16 | 0x25 << 24);  // mov r, [disp32] via SIB
  发4(0);
}

void x86编码器::指令_线程存() {
  // This path overwrites rcx, unlike the segment-prefixed store below.
  if (共享库) return 指令_存全局(生成abi::全局_主工作者, x86::rdx);
  if (是PE_) throw 编译错误(std::string(x86消息::PE线程字));
  发字节(动态链接 ? 0x65 : 0x64);
  发4(0x25148948);  // mov [disp32], rdx
  发4(0);
}

// lock xadd [rax], rcx: rcx receives the old value.
void x86编码器::指令_原子加() { 码.添短字组(0x08C10F48F0, 5); }
// xchg [rax], rcx is atomic without a lock prefix.
void x86编码器::指令_原子交换() { 发3(0x088748); }
// lock cmpxchg [rcx], rdx: rax holds the expected value and, on a mismatch, receives the current
// one; the zero flag reports success.
void x86编码器::指令_比较交换() { 码.添短字组(0x11B10F48F0, 5); }
void x86编码器::指令_暂停() { 发2(0x90F3); }
