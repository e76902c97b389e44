// The collector's range scan 原生_扫区间, hand-coded: the runtime text's
// body is never compiled on x86-64; this routine stands at its label.
//
// Registers: rbx table, r12 cursor, r13 last word (end - 8), r14/r15 the
// block bounds, r8 entry 0, r9 page node 1, r10 the word, r11 the node
// number, rcx node address, rax entry index, rdx entry address, rsi/rdi
// block start/end, then the size-and-mark word / mark-stack top.
// An entry is [address][size | mark bit]; a page node is one word, the
// entry index in its low half and the next node's number in its high half.
#include "support/abi.h"
#include "image/labels.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

namespace {
// DWARF register numbers: rsi and rdi are 4 and 5, the others keep theirs.
int dwarf号(int r) { return r == rsi || r == rdi ? r - 2 : r; }
// The registers every collector routine saves, in push order.
constexpr int 存[] = {rbx, rsi, rdi, r12, r13, r14, r15};
}  // namespace

// x86-64 also hand-codes the registration and free-block leaves and the sweep.
bool 原生x86后端::生成手写快路(const 函数记录* f) {
  if (f->名 == "原生_登记") 生成登记快路(f);
  else if (f->名 == "原生_取空闲") 生成取空闲快路(f);
  else if (f->名 == "原生_放回新块") 生成放回新块(f);
  else if (f->名 == "原生_GC清扫") 生成GC清扫(f);
  else return false;
  return true;
}

void 原生x86后端::完手写例程() {
  if (调试符号 || 调试信息) ELF调试::完函数(调试记);
}

// The collector routines' frame: rbp, then the seven saved registers, each
// with its call-frame row.
void 原生x86后端::GC例程序言() {
  指令_压(rbp);
  if (调试信息) ELF调试::记展开(调试记, {0x0E, 0x10, 0x86, 0x02});
  指令_寄存器(rbp, rsp);
  if (调试信息) ELF调试::记展开(调试记, {0x0D, 0x06});
  int k = 3;
  for (int r : 存) {
    指令_压(r);
    if (调试信息) ELF调试::记展开(调试记, {uint8_t(0x80 | dwarf号(r)), uint8_t(k)});
    ++k;
  }
}

// Restores what GC例程序言 saved; the caller sets the result and returns.
void 原生x86后端::GC例程尾声() {
  if (调试信息) ELF调试::记尾声(调试记);
  for (int i = 6; i >= 0; --i) {
    指令_弹(存[i]);
    if (调试信息) ELF调试::记展开(调试记, {uint8_t(0xC0 | dwarf号(存[i]))});
  }
  指令_弹(rbp);
  if (调试信息) ELF调试::记展开(调试记, {0x0C, 0x07, 0x08, 0xC6});
}

void 原生x86后端::GC扫描发片(std::initializer_list<int64_t> 字节组) {
  for (int64_t b : 字节组) 发字节(b & 0xFF);
}

// r8 the global area, r9 the collector's table; to 无表 when there is none.
void 原生x86后端::GC载表基(标签 无表) {
  指令_移全局基(r8, 0);
  指令_取基偏(r9, r8, 生成abi::全局_表基);
  GC扫描寄存器(0x85, r9, r9);
  指令_条件跳(条件_等, 无表);
}

// Block 块 of 长 bytes becomes the first of the free list whose head word
// is at 头; 表 is the table, 临时 a scratch register.
void 原生x86后端::GC链入空闲(int 块, int 长, int 头, int 表, int 临时) {
  指令_取基偏(临时, 头, 0);
  指令_存基偏(块, 0, 临时);
  指令_存基偏(块, 8, 长);
  指令_存基偏(头, 0, 块);
  指令_取基偏(临时, 表, 生成abi::表_空闲块数);
  指令_加立即(临时, 1);
  指令_存基偏(表, 生成abi::表_空闲块数, 临时);
}

// op r/m64, r64 in its register-direct form.
void 原生x86后端::GC扫描寄存器(int 操作码, int 目的, int 源) {
  发字节(0x48 | (目的 >= 8 ? 0x01 : 0) | (源 >= 8 ? 0x04 : 0));
  发字节(操作码);
  发字节(0xC0 | (源 & 7) << 3 | (目的 & 7));
}

void 原生x86后端::生成GC扫描(const 函数记录* f) {
  using namespace 生成abi;
  标签 结束 = 新标号("GC扫描结束");
  标签 字 = 新标号("GC扫描字");
  标签 下一字 = 新标号("GC扫描下一字");
  标签 链 = 新标号("GC扫描链");
  标签 下一节点 = 新标号("GC扫描下一节点");
  标签 栈满 = 新标号("GC扫描标记栈满");
  落标(函数标签(f->模块, f->名));

  // both arguments must be integers; nothing is saved yet
  指令_取基偏(rax, rsp, 8);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, "rt类型错");
  指令_取基偏(rax, rsp, 24);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, "rt类型错");

  GC例程序言();

  指令_移全局基(rbx, 全局_表基);
  指令_取基偏(rbx, rbx, 0);
  GC扫描发片({0x48, 0x85, 0xDB});  // test rbx, rbx
  指令_条件跳(条件_等, 结束);
  指令_取基偏(rax, rbx, 表_中止);
  GC扫描发片({0x48, 0x85, 0xC0});  // test rax, rax
  指令_条件跳(条件_不等, 结束);
  指令_取基偏(r12, rbp, 0x18);
  指令_取基偏(r13, rbp, 0x28);
  指令_取基偏(r14, rbx, 表_最低址);
  指令_取基偏(r15, rbx, 表_最高末);
  GC扫描发片({0x49, 0x83, 0xFD, 0x08});  // cmp r13, 8
  指令_条件跳(条件_低于, 结束);
  指令_加立即(r12, 7);
  GC扫描发片({0x49, 0x83, 0xE4, 0xF8});  // and r12, -8
  指令_加立即(r13, -8);
  指令_寄存器(r8, rbx);
  指令_加立即(r8, 表_条目);
  指令_寄存器(r9, rbx);
  指令_加立即(r9, 表_节点);

  落标(字);
  GC扫描寄存器(0x39, r12, r13);  // cmp r12, r13
  指令_条件跳(条件_高于, 结束);
  指令_取基偏(rax, rbx, 表_中止);
  GC扫描发片({0x48, 0x85, 0xC0});
  指令_条件跳(条件_不等, 结束);
  GC扫描字体(字, 下一字, 链, 下一节点, 栈满, 结束);
}

// The word loop's body from the loaded word r10 on, shared by 原生_扫区间 and
// 原生_GC传播: the block lookup, the mark and push, the loop step, the
// abort on a full mark stack and the epilogue that restores the saved
// registers.
void 原生x86后端::GC扫描字体(标签 字, 标签 下一字, 标签 链, 标签 下一节点, 标签 栈满, 标签 结束) {
  using namespace 生成abi;
  指令_取基偏(r10, r12, 0);
  GC扫描寄存器(0x39, r10, r14);
  指令_条件跳(条件_低于, 下一字);
  GC扫描寄存器(0x39, r10, r15);
  指令_条件跳(条件_不低于, 下一字);
  指令_寄存器(rcx, r10);
  GC扫描发片({0x48, 0xC1, 0xE9, 页位});  // shr rcx, 9: the page number
  GC扫描发片({0x81, 0xE1});              // and ecx, imm32: its bucket
  发4(桶掩);
  GC扫描发片({0x4C, 0x8B, 0x9C, 0xCB});  // mov r11, [rbx + 8*rcx + disp32]
  发4(表_桶);

  落标(链);
  GC扫描发片({0x4D, 0x85, 0xDB});  // test r11, r11
  指令_条件跳(条件_等, 下一字);
  指令_寄存器(rcx, r11);
  指令_加立即(rcx, -1);
  GC扫描发片({0x48, 0xC1, 0xE1, 0x03});  // shl rcx, 3
  GC扫描寄存器(0x01, rcx, r9);
  指令_取基偏(rax, rcx, 0);
  GC扫描发片({0x89, 0xC0});              // mov eax, eax: the entry index
  指令_寄存器(rdx, rax);
  GC扫描发片({0x48, 0xC1, 0xE2, 0x04});  // shl rdx, 4
  GC扫描寄存器(0x01, rdx, r8);
  指令_取基偏(rsi, rdx, 0);
  GC扫描发片({0x48, 0x85, 0xF6});  // test rsi, rsi
  指令_条件跳(条件_等, 下一节点);
  GC扫描寄存器(0x39, r10, rsi);
  指令_条件跳(条件_低于, 下一节点);
  指令_取基偏(rdi, rdx, 8);
  GC扫描发片({0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16: the size without the mark
  GC扫描寄存器(0x01, rdi, rsi);
  GC扫描寄存器(0x39, r10, rdi);
  指令_条件跳(条件_不低于, 下一节点);
  指令_取基偏(rsi, rdx, 条目_类别);
  GC扫描发片({0x40, 0xF6, 0xC6, 0x01});  // test sil, 1
  指令_条件跳(条件_不等, 下一字);
  GC扫描发片({0x48, 0x83, 0xCE, 0x01});  // or rsi, 1
  指令_存基偏(rdx, 条目_类别, rsi);
  指令_取基偏(rdi, rbx, 表_标记栈顶);
  GC扫描发片({0x48, 0x81, 0xFF});  // cmp rdi, imm32
  发4(标记栈上限);
  指令_条件跳(条件_不低于, 栈满);
  GC扫描发片({0x48, 0x89, 0x84, 0xFB});  // mov [rbx + 8*rdi + disp32], rax
  发4(表_标记栈);
  指令_加立即(rdi, 1);
  指令_存基偏(rbx, 表_标记栈顶, rdi);
  指令_跳(下一字);

  落标(下一节点);
  指令_取基偏(r11, rcx, 0);
  GC扫描发片({0x49, 0xC1, 0xEB, 0x20});  // shr r11, 32: the next node's number
  指令_跳(链);

  落标(下一字);
  指令_加立即(r12, 8);
  指令_跳(字);

  落标(栈满);
  指令_移32(rax, 1);
  指令_存基偏(rbx, 表_中止, rax);

  落标(结束);
  GC例程尾声();
  指令_移32(rax, 标_布尔);
  指令_移32(rdx, 0);
  发字节(0xC3);  // ret
}

// 原生_GC传播: pops the mark stack until it is empty and scans each block
// with the word loop of 原生_扫区间, without a call per block.  The abort
// flag can only be set here (mark stack full), which ends the routine.
void 原生x86后端::生成GC传播(const 函数记录* f) {
  using namespace 生成abi;
  标签 结束 = 新标号("GC传播结束");
  标签 弹 = 新标号("GC传播弹");
  标签 字 = 新标号("GC传播字");
  标签 下一字 = 新标号("GC传播下一字");
  标签 链 = 新标号("GC传播链");
  标签 下一节点 = 新标号("GC传播下一节点");
  标签 栈满 = 新标号("GC传播标记栈满");
  落标(函数标签(f->模块, f->名));
  GC例程序言();
  指令_移全局基(rbx, 全局_表基);
  指令_取基偏(rbx, rbx, 0);
  GC扫描发片({0x48, 0x85, 0xDB});  // test rbx, rbx
  指令_条件跳(条件_等, 结束);
  指令_取基偏(r14, rbx, 表_最低址);
  指令_取基偏(r15, rbx, 表_最高末);
  指令_寄存器(r8, rbx);
  指令_加立即(r8, 表_条目);
  指令_寄存器(r9, rbx);
  指令_加立即(r9, 表_节点);

  // the next block: abort flag clear and the stack not empty
  落标(弹);
  指令_取基偏(rax, rbx, 表_中止);
  GC扫描发片({0x48, 0x85, 0xC0});  // test rax, rax
  指令_条件跳(条件_不等, 结束);
  指令_取基偏(rdi, rbx, 表_标记栈顶);
  GC扫描发片({0x48, 0x85, 0xFF});  // test rdi, rdi
  指令_条件跳(条件_等, 结束);
  指令_加立即(rdi, -1);
  指令_存基偏(rbx, 表_标记栈顶, rdi);
  GC扫描发片({0x48, 0x8B, 0x84, 0xFB});  // mov rax, [rbx + 8*rdi + disp32]
  发4(表_标记栈);
  指令_寄存器(rdx, rax);
  GC扫描发片({0x48, 0xC1, 0xE2, 0x04});  // shl rdx, 4
  GC扫描寄存器(0x01, rdx, r8);
  指令_取基偏(r12, rdx, 0);
  GC扫描发片({0x4D, 0x85, 0xE4});  // test r12, r12
  指令_条件跳(条件_等, 弹);
  指令_取基偏(r13, rdx, 8);
  GC扫描发片({0x49, 0x83, 0xE5, 0xF0});  // and r13, -16
  GC扫描寄存器(0x01, r13, r12);
  指令_加立即(r13, -8);  // the block's last word; blocks are 16-aligned

  落标(字);
  GC扫描寄存器(0x39, r12, r13);  // cmp r12, r13
  指令_条件跳(条件_高于, 弹);
  GC扫描字体(字, 下一字, 链, 下一节点, 栈满, 结束);
}

// 原生_GC建索引(项数): clears the buckets, then in one pass over the entries
// clears each mark, finds the block bounds and adds a page node for every
// index page of every block.  Result: the node count, or -1 when the nodes
// ran out (the count so far is stored in the header either way).
// rbx table, r12 entry count, r10 entry index, r11 node count, r13 node
// limit, r14/r15 bounds, r8 entry 0, r9 node 1, rcx/rax page and last page.
void 原生x86后端::生成GC建索引(const 函数记录* f) {
  using namespace 生成abi;
  标签 循环 = 新标号("GC建索引条目");
  标签 下一 = 新标号("GC建索引下一");
  标签 页循环 = 新标号("GC建索引页");
  标签 设低 = 新标号("GC建索引设低");
  标签 低好 = 新标号("GC建索引低好");
  标签 高好 = 新标号("GC建索引高好");
  标签 完 = 新标号("GC建索引完");
  标签 溢出 = 新标号("GC建索引溢出");
  标签 出 = 新标号("GC建索引出");
  落标(函数标签(f->模块, f->名));
  指令_取基偏(rax, rsp, 8);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, "rt类型错");
  GC例程序言();
  指令_移全局基(rbx, 全局_表基);
  指令_取基偏(rbx, rbx, 0);
  指令_移32(r11, 0);
  指令_移32(r14, 0);
  指令_移32(r15, 0);
  GC扫描寄存器(0x85, rbx, rbx);  // test rbx, rbx
  指令_条件跳(条件_等, 完);
  指令_取基偏(r12, rbp, 0x18);
  // the buckets: rep stosq of zeros
  指令_寄存器(rdi, rbx);
  指令_加立即(rdi, 表_桶);
  指令_移32(rcx, 桶数);
  GC扫描发片({0x31, 0xC0, 0xF3, 0x48, 0xAB});  // xor eax, eax; rep stosq
  指令_寄存器(r8, rbx);
  指令_加立即(r8, 表_条目);
  指令_寄存器(r9, rbx);
  指令_加立即(r9, 表_节点);
  指令_移32(r13, 页节点上限);
  指令_移32(r10, 0);

  落标(循环);
  GC扫描寄存器(0x39, r10, r12);  // cmp r10, r12
  指令_条件跳(条件_不低于, 完);
  指令_寄存器(rdx, r10);
  GC扫描发片({0x48, 0xC1, 0xE2, 0x04});  // shl rdx, 4
  GC扫描寄存器(0x01, rdx, r8);
  指令_取基偏(rsi, rdx, 0);
  GC扫描寄存器(0x85, rsi, rsi);
  指令_条件跳(条件_等, 下一);
  指令_取基偏(rdi, rdx, 8);
  GC扫描发片({0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16: the mark cleared
  指令_存基偏(rdx, 8, rdi);
  GC扫描寄存器(0x85, r14, r14);
  指令_条件跳(条件_等, 设低);
  GC扫描寄存器(0x39, rsi, r14);
  指令_条件跳(条件_不低于, 低好);
  落标(设低);
  指令_寄存器(r14, rsi);
  落标(低好);
  指令_寄存器(rax, rsi);
  GC扫描寄存器(0x01, rax, rdi);  // the block end
  GC扫描寄存器(0x39, rax, r15);
  指令_条件跳(条件_不高于, 高好);
  指令_寄存器(r15, rax);
  落标(高好);
  GC扫描寄存器(0x85, rdi, rdi);
  指令_条件跳(条件_等, 下一);
  指令_寄存器(rcx, rsi);
  GC扫描发片({0x48, 0xC1, 0xE9, 页位});  // shr rcx, 9: the first page
  指令_加立即(rax, -1);
  GC扫描发片({0x48, 0xC1, 0xE8, 页位});  // shr rax, 9: the last page

  落标(页循环);
  GC扫描寄存器(0x39, rcx, rax);
  指令_条件跳(条件_高于, 下一);
  GC扫描寄存器(0x39, r11, r13);
  指令_条件跳(条件_不低于, 溢出);
  指令_寄存器(rsi, rcx);
  GC扫描发片({0x81, 0xE6});  // and esi, imm32
  发4(桶掩);
  GC扫描发片({0x48, 0x8D, 0xB4, 0xF3});  // lea rsi, [rbx + 8*rsi + disp32]
  发4(表_桶);
  指令_取基偏(rdi, rsi, 0);
  GC扫描发片({0x48, 0xC1, 0xE7, 0x20});  // shl rdi, 32: the old head as next
  GC扫描寄存器(0x09, rdi, r10);          // or rdi, r10: the entry index
  GC扫描发片({0x4B, 0x89, 0x3C, 0xD9});  // mov [r9 + 8*r11], rdi
  指令_寄存器(rdi, r11);
  指令_加立即(rdi, 1);
  指令_存基偏(rsi, 0, rdi);  // the bucket holds the new node's number
  指令_寄存器(r11, rdi);
  指令_加立即(rcx, 1);
  指令_跳(页循环);

  落标(下一);
  指令_加立即(r10, 1);
  指令_跳(循环);

  落标(溢出);
  指令_存基偏(rbx, 表_页节点数, r11);
  指令_移(rdx, -1);
  指令_跳(出);

  落标(完);
  指令_寄存器(rdx, r11);
  GC扫描寄存器(0x85, rbx, rbx);
  指令_条件跳(条件_等, 出);
  指令_存基偏(rbx, 表_最低址, r14);
  指令_存基偏(rbx, 表_最高末, r15);
  指令_存基偏(rbx, 表_页节点数, r11);

  落标(出);
  GC例程尾声();
  指令_移32(rax, 标_整数);
  发字节(0xC3);  // ret
}

// 原生_登记(p, 大小): a leaf that registers the block itself when the table
// exists and neither a pending stop nor a trigger asks for more; every
// other case jumps to 原生_登记慢 with the stack as it was at entry.
// Changes only rax, rcx, r8 and r9; the argument words stay as they were.
void 原生x86后端::生成登记快路(const 函数记录* f) {
  using namespace 生成abi;
  标签 慢 = 新标号("登记慢路");
  标签 查长 = 新标号("登记查增长");
  标签 登 = 新标号("登记就地");
  标签 满 = 新标号("登记表满");
  标签 假 = 新标号("登记返回");
  落标(函数标签(f->模块, f->名));
  指令_取基偏(rax, rsp, 8);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, 慢);
  指令_取基偏(rax, rsp, 24);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, 慢);
  GC载表基(慢);
  指令_取基偏(rax, r9, 表_已满);
  GC扫描寄存器(0x85, rax, rax);
  指令_条件跳(条件_不等, 假);
  指令_取基偏(rax, r8, 全局_调度已启动);
  GC扫描寄存器(0x85, rax, rax);
  指令_条件跳(条件_等, 登);
  指令_取基偏(rax, r8, 全局_GC请求);
  GC扫描寄存器(0x85, rax, rax);
  指令_条件跳(条件_不等, 慢);
  // the entry-count trigger: N >= capacity and N - (count after the last collection) >= the interval
  指令_取基偏(rax, r8, 全局_表项数);
  GC扫描发片({0x48, 0x3D});  // cmp rax, imm32
  发4(条目上限);
  指令_条件跳(条件_小于, 查长);
  GC扫描发片({0x49, 0x2B, 0x81});  // sub rax, [r9 + disp32]
  发4(表_上次项数);
  GC扫描发片({0x48, 0x3D});
  发4(满后回收间隔);
  指令_条件跳(条件_不小于, 慢);
  // the growth trigger: registered non-stack bytes - live after the last collection >= threshold
  落标(查长);
  指令_取基偏(rax, r8, 全局_登记字节);
  GC扫描发片({0x49, 0x2B, 0x80});  // sub rax, [r8 + disp32]
  发4(全局_栈字节);
  GC扫描发片({0x49, 0x2B, 0x81});  // sub rax, [r9 + disp32]
  发4(表_非栈存活);
  GC扫描发片({0x49, 0x3B, 0x81});  // cmp rax, [r9 + disp32]
  发4(表_阈值);
  指令_条件跳(条件_不小于, 慢);

  落标(登);
  指令_移32(rcx, 1);
  GC扫描发片({0xF0, 0x49, 0x0F, 0xC1, 0x88});  // lock xadd [r8 + disp32], rcx
  发4(全局_表项数);
  GC扫描发片({0x48, 0x81, 0xF9});  // cmp rcx, imm32
  发4(条目上限);
  指令_条件跳(条件_不小于, 满);
  GC扫描发片({0x48, 0xC1, 0xE1, 0x04});  // shl rcx, 4
  GC扫描寄存器(0x01, rcx, r9);
  指令_加立即(rcx, 表_条目);
  指令_取基偏(rax, rsp, 16);
  指令_存基偏(rcx, 0, rax);
  指令_取基偏(rax, rsp, 32);
  指令_加立即(rax, 15);
  GC扫描发片({0x48, 0x83, 0xE0, 0xF0});  // and rax, -16
  指令_存基偏(rcx, 8, rax);
  指令_取基偏(rax, rsp, 32);
  GC扫描发片({0xF0, 0x49, 0x01, 0x80});  // lock add [r8 + disp32], rax
  发4(全局_登记字节);
  指令_跳(假);

  // a block left unregistered could never be scanned: collection stops for good
  落标(满);
  指令_移32(rax, 1);
  指令_存基偏(r9, 表_已满, rax);
  落标(假);
  指令_移32(rax, 标_布尔);
  指令_移32(rdx, 0);
  发字节(0xC3);  // ret

  落标(慢);
  标签 慢体 = 标.取(函数标签(f->模块, "原生_登记慢"));
  裁剪记引用(慢体);
  指令_跳(慢体);
}

// 原生_取空闲(大小): a leaf for the small classes: unlinks the head of the
// request's own class, zeroes the block and reports its size; a request
// over 4096 bytes (or a bad tag) jumps to 原生_取空闲慢 with the stack as it
// was at entry.  Changes rax, rcx, rdx, rdi and r8 to r11 only.
void 原生x86后端::生成取空闲快路(const 函数记录* f) {
  using namespace 生成abi;
  标签 慢 = 新标号("取空闲慢路");
  标签 零 = 新标号("取空闲无");
  落标(函数标签(f->模块, f->名));
  指令_取基偏(rax, rsp, 8);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, 慢);
  GC载表基(零);
  指令_取基偏(rcx, rsp, 16);
  GC扫描发片({0x48, 0x83, 0xF9, 0x10});  // cmp rcx, 16
  指令_条件跳(条件_小于, 零);
  GC扫描发片({0x48, 0x81, 0xF9});  // cmp rcx, imm32
  发4(小块上限);
  指令_条件跳(条件_大于, 慢);
  指令_寄存器(r10, rcx);
  GC扫描发片({0x49, 0xC1, 0xEA, 0x04});  // shr r10, 4: the class plus one
  GC扫描发片({0x4F, 0x8D, 0x94, 0xD1});  // lea r10, [r9 + 8*r10 + disp32]: the head
  发4(表_空闲链 - 8);
  指令_取基偏(rdx, r10, 0);
  GC扫描寄存器(0x85, rdx, rdx);
  指令_条件跳(条件_等, 零);
  指令_取基偏(rax, rdx, 0);
  指令_存基偏(r10, 0, rax);
  指令_取基偏(rax, r9, 表_空闲块数);
  指令_加立即(rax, -1);
  指令_存基偏(r9, 表_空闲块数, rax);
  指令_寄存器(r11, rcx);
  指令_寄存器(rdi, rdx);
  GC扫描发片({0x48, 0xC1, 0xE9, 0x03});  // shr rcx, 3
  GC扫描发片({0x31, 0xC0, 0xF3, 0x48, 0xAB});  // xor eax, eax; rep stosq
  指令_存基偏(r8, 全局_复用块大小, r11);
  指令_移32(rax, 标_整数);
  发字节(0xC3);  // ret, the block in rdx

  落标(零);
  指令_移32(rax, 标_整数);
  指令_移32(rdx, 0);
  发字节(0xC3);

  落标(慢);
  标签 慢体 = 标.取(函数标签(f->模块, "原生_取空闲慢"));
  裁剪记引用(慢体);
  指令_跳(慢体);
}

// 原生_放回新块(p): the runtime text's routine as one leaf.  With one worker,
// outside a shared library and with the table in use, a block of at most
// 4096 bytes at p that is the last or second-to-last entry loses its entry
// (the last one moves into its place), its bytes leave the registered count
// and it goes to the head of its size class; the result says whether it did.
// Changes rax, rcx, rdx, rsi, rdi and r8 to r11 only.
void 原生x86后端::生成放回新块(const 函数记录* f) {
  using namespace 生成abi;
  标签 否 = 新标号("放回否");
  标签 找到 = 新标号("放回找到");
  落标(函数标签(f->模块, f->名));
  if (!共享库) {
    指令_取基偏(rax, rsp, 8);
    指令_比32(rax, 标_整数);
    指令_条件跳(条件_不等, 否);
    GC载表基(否);
    指令_取基偏(rax, r8, 全局_工作者数);
    指令_移(r10, 1);
    GC扫描寄存器(0x39, rax, r10);  // cmp rax, r10
    指令_条件跳(条件_大于, 否);
    指令_取基偏(rcx, r8, 全局_表项数);
    GC扫描寄存器(0x85, rcx, rcx);
    指令_条件跳(条件_不大于, 否);
    指令_移(r10, 条目上限);
    GC扫描寄存器(0x39, rcx, r10);
    指令_条件跳(条件_大于, 否);
    指令_取基偏(rax, r9, 表_回收中);
    指令_取基偏(rdx, r9, 表_已满);
    GC扫描寄存器(0x09, rax, rdx);  // or rax, rdx
    指令_条件跳(条件_不等, 否);
    指令_取基偏(rdx, rsp, 16);  // p
    // r10 the last entry, r11 the one that holds p
    指令_寄存器(r10, rcx);
    GC扫描发片({0x49, 0xC1, 0xE2, 0x04});  // shl r10, 4
    GC扫描寄存器(0x01, r10, r9);
    指令_加立即(r10, 表_条目 - 16);
    指令_寄存器(r11, r10);
    指令_取基偏(rax, r11, 0);
    GC扫描寄存器(0x39, rax, rdx);
    指令_条件跳(条件_等, 找到);
    指令_移(rax, 2);
    GC扫描寄存器(0x39, rcx, rax);
    指令_条件跳(条件_小于, 否);
    指令_加立即(r11, -16);
    指令_取基偏(rax, r11, 0);
    GC扫描寄存器(0x39, rax, rdx);
    指令_条件跳(条件_不等, 否);
    落标(找到);
    指令_取基偏(rax, r11, 8);
    GC扫描发片({0x48, 0x83, 0xE0, 0xF0});  // and rax, -16
    指令_移(rsi, 16);
    GC扫描寄存器(0x39, rax, rsi);
    指令_条件跳(条件_小于, 否);
    指令_移(rsi, 小块上限);
    GC扫描寄存器(0x39, rax, rsi);
    指令_条件跳(条件_大于, 否);
    指令_取基偏(rdi, r10, 0);
    指令_存基偏(r11, 0, rdi);
    指令_取基偏(rdi, r10, 8);
    指令_存基偏(r11, 8, rdi);
    指令_移32(rdi, 0);
    指令_存基偏(r10, 0, rdi);
    指令_存基偏(r10, 8, rdi);
    指令_加立即(rcx, -1);
    指令_存基偏(r8, 全局_表项数, rcx);
    指令_取基偏(rdi, r8, 全局_登记字节);
    GC扫描寄存器(0x29, rdi, rax);  // sub rdi, rax
    指令_存基偏(r8, 全局_登记字节, rdi);
    指令_寄存器(rsi, rax);
    GC扫描发片({0x48, 0xC1, 0xEE, 0x04});  // shr rsi, 4: the class plus one
    GC扫描发片({0x48, 0xC1, 0xE6, 0x03});  // shl rsi, 3
    GC扫描寄存器(0x01, rsi, r9);
    指令_加立即(rsi, 表_空闲链 - 8);  // the head
    GC链入空闲(rdx, rax, rsi, r9, rdi);
    指令_移32(rax, 标_布尔);
    指令_移32(rdx, 1);
    发字节(0xC3);  // ret
  }
  落标(否);
  指令_移32(rax, 标_布尔);
  指令_移32(rdx, 0);
  发字节(0xC3);
}

// 原生_GC清扫(项数): every unmarked block goes on its free list, every
// marked entry moves down with its mark cleared; global 0x170 becomes the
// count kept and the result is the bytes kept.
// rbx table, r12 entry count, r10 index, r8 read and r9 write position,
// r11 entries kept, r14 bytes kept, rsi block, rdi size word, rax list head.
void 原生x86后端::生成GC清扫(const 函数记录* f) {
  using namespace 生成abi;
  标签 循环 = 新标号("GC清扫条目");
  标签 下一 = 新标号("GC清扫下一");
  标签 留 = 新标号("GC清扫留");
  标签 大 = 新标号("GC清扫大块");
  标签 链入 = 新标号("GC清扫入链");
  标签 完 = 新标号("GC清扫完");
  标签 出 = 新标号("GC清扫出");
  落标(函数标签(f->模块, f->名));
  指令_取基偏(rax, rsp, 8);
  指令_比32(rax, 标_整数);
  指令_条件跳(条件_不等, "rt类型错");
  GC例程序言();
  指令_移32(r14, 0);
  指令_移全局基(rbx, 全局_表基);
  指令_取基偏(rbx, rbx, 0);
  GC扫描寄存器(0x85, rbx, rbx);
  指令_条件跳(条件_等, 出);
  指令_取基偏(r12, rbp, 0x18);
  指令_寄存器(r8, rbx);
  指令_加立即(r8, 表_条目);
  指令_寄存器(r9, r8);
  指令_移32(r10, 0);
  指令_移32(r11, 0);

  落标(循环);
  GC扫描寄存器(0x39, r10, r12);  // cmp r10, r12
  指令_条件跳(条件_不低于, 完);
  指令_取基偏(rsi, r8, 0);
  GC扫描寄存器(0x85, rsi, rsi);
  指令_条件跳(条件_等, 下一);
  指令_取基偏(rdi, r8, 8);
  GC扫描发片({0x40, 0xF6, 0xC7, 0x01});  // test dil, 1
  指令_条件跳(条件_不等, 留);
  GC扫描发片({0x48, 0x83, 0xFF, 0x10});  // cmp rdi, 16
  指令_条件跳(条件_小于, 下一);           // a block below 16 bytes is forgotten
  GC扫描发片({0x48, 0x81, 0xFF});        // cmp rdi, imm32
  发4(小块上限);
  指令_条件跳(条件_大于, 大);
  指令_寄存器(rax, rdi);
  GC扫描发片({0x48, 0xC1, 0xE8, 0x04});  // shr rax, 4
  GC扫描发片({0x48, 0x8D, 0x84, 0xC3});  // lea rax, [rbx + 8*rax + disp32]: its class head
  发4(表_空闲链 - 8);
  指令_跳(链入);
  落标(大);
  指令_寄存器(rax, rbx);
  指令_加立即(rax, 表_大块链);
  落标(链入);
  GC链入空闲(rsi, rdi, rax, rbx, rcx);
  指令_跳(下一);

  落标(留);
  GC扫描发片({0x48, 0x83, 0xE7, 0xF0});  // and rdi, -16: the mark cleared
  GC扫描寄存器(0x01, r14, rdi);
  指令_存基偏(r9, 0, rsi);
  指令_存基偏(r9, 8, rdi);
  指令_加立即(r9, 16);
  指令_加立即(r11, 1);

  落标(下一);
  指令_加立即(r8, 16);
  指令_加立即(r10, 1);
  指令_跳(循环);

  落标(完);
  指令_移全局基(rax, 0);
  指令_存基偏(rax, 全局_表项数, r11);

  落标(出);
  指令_寄存器(rdx, r14);  // the result, before r14 is restored
  GC例程尾声();
  指令_移32(rax, 标_整数);
  发字节(0xC3);  // ret
}

}  // namespace x86
