// The collector's range scan 原生_扫区间, hand-coded for AArch64: a
// frameless leaf at the function's label that does what the runtime text's
// body does (the body itself is not compiled), with unsigned compares.
//
// Registers: x2 table, x3 cursor, x4 last word (end - 8), x5/x6 the block
// bounds, x7 entry 0, x8 page node 0 (node n at x8 + 8n), x12 the
// buckets, x13 the mark stack, x10 the word, x11 the node number, x14 node
// address, x15 entry address, x0 entry index, x1 and x9 scratch.
// An entry is [address][size | mark bit]; a page node is one word, the
// entry index in its low half and the next node's number in its high half.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "image/labels.h"

namespace a64 {

namespace {
uint32_t u(int r) { return static_cast<uint32_t>(r); }
// UBFX Xd, Xn, #lsb, #width
uint32_t 取位段(int d, int n, int lsb, int 宽) {
  return 0xD3400000u | u(lsb) << 16 | u(lsb + 宽 - 1) << 10 | u(n) << 5 | u(d);
}
// ADD Xd, Xn, Xm, LSL #s
uint32_t 加移位(int d, int n, int m, int s) { return 0x8B000000u | u(m) << 16 | u(s) << 10 | u(n) << 5 | u(d); }
// LDR / STR Xt, [Xn, Xm, LSL #3]
uint32_t 取字址(int t, int n, int m) { return 0xF8607800u | u(m) << 16 | u(n) << 5 | u(t); }
uint32_t 存字址(int t, int n, int m) { return 0xF8207800u | u(m) << 16 | u(n) << 5 | u(t); }
}  // namespace

void 原生a64后端::完手写例程() { 记函数完(); }

void 原生a64后端::生成GC扫描(const 函数记录* f) {
  using namespace 生成abi;
  标签 结束 = 新标号("GC扫描结束");
  标签 字 = 新标号("GC扫描字");
  标签 下一字 = 新标号("GC扫描下一字");
  标签 链 = 新标号("GC扫描链");
  标签 下一节点 = 新标号("GC扫描下一节点");
  标签 栈满 = 新标号("GC扫描标记栈满");
  落标(函数标签(f->模块, f->名));

  // both arguments must be integers
  出内存(0, SP, 0);
  比较立即(0, 标_整数);
  条件跳(NE, "rt类型错");
  出内存(0, SP, 16);
  比较立即(0, 标_整数);
  条件跳(NE, "rt类型错");

  移全局基(2, 全局_表基);
  出内存(2, 2, 0);
  测试(2);
  条件跳(EQ, 结束);
  出内存(0, 2, 表_中止);
  测试(0);
  条件跳(NE, 结束);
  出内存(3, SP, 8);
  出内存(4, SP, 24);
  出内存(5, 2, 表_最低址);
  出内存(6, 2, 表_最高末);
  比较立即(4, 8);
  条件跳(LO, 结束);
  加立即(3, 3, 7);
  发32(0x92400000u | 61u << 16 | 60u << 10 | 3u << 5 | 3u);  // AND x3, x3, #-8
  减立即(4, 4, 8);
  移64(7, 表_条目);
  加(7, 2, 7);
  移64(8, 表_节点 - 页节点长);
  加(8, 2, 8);
  移64(12, 表_桶);
  加(12, 2, 12);
  移64(13, 表_标记栈);
  加(13, 2, 13);

  落标(字);
  比较(3, 4);
  条件跳(HI, 结束);
  出内存(0, 2, 表_中止);
  测试(0);
  条件跳(NE, 结束);
  GC扫描字体(字, 下一字, 链, 下一节点, 栈满, 结束);
}

// The word loop's body from the loaded word x10 on, shared by 原生_扫区间 and
// 原生_GC传播: the block lookup, the mark and push, the loop step, the
// abort on a full mark stack and the return.
void 原生a64后端::GC扫描字体(标签 字, 标签 下一字, 标签 链, 标签 下一节点, 标签 栈满, 标签 结束) {
  using namespace 生成abi;
  出内存(10, 3, 0);
  比较(10, 5);
  条件跳(LO, 下一字);
  比较(10, 6);
  条件跳(HS, 下一字);
  发32(取位段(0, 10, 页位, 19));  // bucket: the page number's low 19 bits
  发32(取字址(11, 12, 0));

  落标(链);
  测试(11);
  条件跳(EQ, 下一字);
  发32(加移位(14, 8, 11, 3));
  出内存32(0, 14, 0);  // the entry index, the node word's low half
  发32(加移位(15, 7, 0, 4));
  出内存(1, 15, 0);
  测试(1);
  条件跳(EQ, 下一节点);
  比较(10, 1);
  条件跳(LO, 下一节点);
  出内存(9, 15, 8);
  发32(0x92400000u | 60u << 16 | 59u << 10 | 9u << 5 | 9u);  // AND x9, x9, #-16
  加(9, 9, 1);
  比较(10, 9);
  条件跳(HS, 下一节点);
  出内存(9, 15, 条目_类别);
  发32(0xF240001Fu | 9u << 5);  // TST x9, #1
  条件跳(NE, 下一字);
  发32(0xB2400000u | 9u << 5 | 9u);  // ORR x9, x9, #1
  入内存(9, 15, 条目_类别);
  出内存(1, 2, 表_标记栈顶);
  移64(9, 标记栈上限);
  比较(1, 9);
  条件跳(HS, 栈满);
  发32(存字址(0, 13, 1));
  加立即(1, 1, 1);
  入内存(1, 2, 表_标记栈顶);
  跳(下一字);

  落标(下一节点);
  出内存32(11, 14, 4);  // the next node's number, the high half
  跳(链);

  落标(下一字);
  加立即(3, 3, 8);
  跳(字);

  落标(栈满);
  移64(0, 1);
  入内存(0, 2, 表_中止);

  落标(结束);
  移64(0, 标_布尔);
  移64(1, 0);
  返回指令();
}

// 原生_GC传播: pops the mark stack until it is empty and scans each block
// with the word loop above, without a call per block; the abort flag is
// only set here (mark stack full), which ends the routine.
void 原生a64后端::生成GC传播(const 函数记录* f) {
  using namespace 生成abi;
  标签 结束 = 新标号("GC传播结束");
  标签 弹 = 新标号("GC传播弹");
  标签 字 = 新标号("GC传播字");
  标签 下一字 = 新标号("GC传播下一字");
  标签 链 = 新标号("GC传播链");
  标签 下一节点 = 新标号("GC传播下一节点");
  标签 栈满 = 新标号("GC传播标记栈满");
  落标(函数标签(f->模块, f->名));
  移全局基(2, 全局_表基);
  出内存(2, 2, 0);
  测试(2);
  条件跳(EQ, 结束);
  出内存(5, 2, 表_最低址);
  出内存(6, 2, 表_最高末);
  移64(7, 表_条目);
  加(7, 2, 7);
  移64(8, 表_节点 - 页节点长);
  加(8, 2, 8);
  移64(12, 表_桶);
  加(12, 2, 12);
  移64(13, 表_标记栈);
  加(13, 2, 13);

  落标(弹);
  出内存(0, 2, 表_中止);
  测试(0);
  条件跳(NE, 结束);
  出内存(1, 2, 表_标记栈顶);
  测试(1);
  条件跳(EQ, 结束);
  减立即(1, 1, 1);
  入内存(1, 2, 表_标记栈顶);
  发32(取字址(0, 13, 1));
  发32(加移位(15, 7, 0, 4));
  出内存(3, 15, 0);
  测试(3);
  条件跳(EQ, 弹);
  出内存(4, 15, 8);
  发32(0x92400000u | 60u << 16 | 59u << 10 | 4u << 5 | 4u);  // AND x4, x4, #-16
  加(4, 4, 3);
  减立即(4, 4, 8);  // the block's last word; blocks are 16-aligned

  落标(字);
  比较(3, 4);
  条件跳(HI, 弹);
  GC扫描字体(字, 下一字, 链, 下一节点, 栈满, 结束);
}

// 原生_GC建索引(项数): clears the buckets, then in one pass over the entries
// clears each mark, finds the block bounds and adds a page node for every
// index page of every block.  Result: the node count, or -1 when the nodes
// ran out (the count so far is stored in the header either way).
// x2 table, x3 entry count, x4 entry index, x5 node count, x6/x7 bounds,
// x8 entry 0, x12 node 0, x13 buckets, x14 node limit, x15 entry address.
void 原生a64后端::生成GC建索引(const 函数记录* f) {
  using namespace 生成abi;
  标签 清 = 新标号("GC建索引清桶");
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
  出内存(0, SP, 0);
  比较立即(0, 标_整数);
  条件跳(NE, "rt类型错");
  移全局基(2, 全局_表基);
  出内存(2, 2, 0);
  移64(5, 0);
  移64(6, 0);
  移64(7, 0);
  测试(2);
  条件跳(EQ, 完);
  出内存(3, SP, 8);
  移64(13, 表_桶);
  加(13, 2, 13);
  移64(10, 桶数 * 8);
  加(10, 13, 10);
  加立即(9, 13, 0);
  落标(清);
  发32(0xa8817d3f);  // STP xzr, xzr, [x9], #16
  比较(9, 10);
  条件跳(NE, 清);
  移64(8, 表_条目);
  加(8, 2, 8);
  移64(12, 表_节点);
  加(12, 2, 12);
  移64(14, 页节点上限);
  移64(4, 0);

  落标(循环);
  比较(4, 3);
  条件跳(HS, 完);
  发32(加移位(15, 8, 4, 4));
  出内存(0, 15, 0);
  测试(0);
  条件跳(EQ, 下一);
  出内存(1, 15, 8);
  发32(0x92400000u | 60u << 16 | 59u << 10 | 1u << 5 | 1u);  // AND x1, x1, #-16: the mark cleared
  入内存(1, 15, 8);
  测试(6);
  条件跳(EQ, 设低);
  比较(0, 6);
  条件跳(HS, 低好);
  落标(设低);
  加立即(6, 0, 0);
  落标(低好);
  加(9, 0, 1);  // the block end
  比较(9, 7);
  条件跳(LS, 高好);
  加立即(7, 9, 0);
  落标(高好);
  测试(1);
  条件跳(EQ, 下一);
  发32(0xD340FC00u | u(页位) << 16 | 0u << 5 | 10u);  // LSR x10, x0, #9: the first page
  减立即(9, 9, 1);
  发32(0xD340FC00u | u(页位) << 16 | 9u << 5 | 9u);  // LSR x9, x9, #9: the last page

  落标(页循环);
  比较(10, 9);
  条件跳(HI, 下一);
  比较(5, 14);
  条件跳(HS, 溢出);
  发32(取位段(11, 10, 0, 19));  // the bucket
  发32(加移位(11, 13, 11, 3));
  出内存(1, 11, 0);
  发32(0xD3400000u | 32u << 16 | 31u << 10 | 1u << 5 | 1u);  // LSL x1, x1, #32: the old head as next
  位或(1, 1, 4);
  发32(存字址(1, 12, 5));
  加立即(5, 5, 1);
  入内存(5, 11, 0);  // the bucket holds the new node's number
  加立即(10, 10, 1);
  跳(页循环);

  落标(下一);
  加立即(4, 4, 1);
  跳(循环);

  落标(溢出);
  入内存(5, 2, 表_页节点数);
  移64(1, -1);
  跳(出);

  落标(完);
  加立即(1, 5, 0);
  测试(2);
  条件跳(EQ, 出);
  入内存(6, 2, 表_最低址);
  入内存(7, 2, 表_最高末);
  入内存(5, 2, 表_页节点数);

  落标(出);
  移64(0, 标_整数);
  返回指令();
}

}  // namespace a64
