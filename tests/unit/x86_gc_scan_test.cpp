// The collector's hand-coded range scan on x86-64: its encoding helpers,
// its length and fixed bytes on each output kind, and its debug records.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace {

using 字节 = std::vector<uint8_t>;
constexpr const char* 扫标 = "fn:#原生运行时:原生_扫区间";

// The flags are set before 生成程序 so that they apply to the whole generated program.
std::unique_ptr<x86::原生x86后端> 生成(const char* 目标, bool 共享库 = false, bool 调试 = false) {
  const std::string 源 = "变量 a = [1, 2]\n打印(a)\n";
  auto b = std::make_unique<x86::原生x86后端>(语法器::解析(词法器::词法(源), 源), 目标, "t.tk");
  b->共享库 = 共享库;
  b->调试符号 = 调试;
  b->调试信息 = 调试;
  b->生成程序();
  return b;
}

// 起 is an offset in the whole code buffer, and 起 + 长 must not pass its end.
字节 片(const x86::原生x86后端& b, int64_t 起, int64_t 长) {
  const auto& c = b.码.字节();
  return 字节(c.begin() + 起, c.begin() + 起 + 长);
}

TEST(X86GcScan, RegisterFormAndRawBytes) {
  x86::原生x86后端 b{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  // Each triple is opcode, r/m register, reg register. For {0x39, 12, 13} both registers are 8 or
  // above, so REX is 0x48 + 4 + 1 = 0x4D, and ModRM is 0xC0 + (5 << 3) + 4 = 0xEC.
  const std::pair<std::array<int, 3>, 字节> 例[] = {
      {{0x39, 12, 13}, {0x4D, 0x39, 0xEC}}, {{0x39, 10, 6}, {0x49, 0x39, 0xF2}}, {{0x01, 7, 6}, {0x48, 0x01, 0xF7}},
      {{0x01, 1, 9}, {0x4C, 0x01, 0xC9}},   {{0x39, 8, 8}, {0x4D, 0x39, 0xC0}},  {{0x39, 0, 0}, {0x48, 0x39, 0xC0}},
      {{0x39, 3, 11}, {0x4C, 0x39, 0xDB}}};
  for (const auto& [参, 期] : 例) {
    const int64_t 起 = b.码.缓长();
    b.GC扫描寄存器(参[0], 参[1], 参[2]);
    EXPECT_EQ(片(b, 起, 3), 期) << 参[0] << " " << 参[1] << " " << 参[2];
  }
  const int64_t 起 = b.码.缓长();
  b.GC扫描发片({});
  // Each value is cut to its low byte: 300 is 0x12C and gives 0x2C, -1 gives 0xFF.
  b.GC扫描发片({300, -1});
  EXPECT_EQ(片(b, 起, b.码.缓长() - 起), (字节{0x2C, 0xFF}));
}

// 393 bytes on PE, 388 in an ELF executable; the bytes differ only in the
// global-area load and the error displacements.
TEST(X86GcScan, RoutineLengthAndFixedBytesPerOutput) {
  struct 例子 {
    const char* 目标;
    bool 共享库;
    int64_t 长;
  };
  for (auto [目标, 共享库, 长] : {例子{"x86_64-linux-gnu", false, 388}, 例子{"x86_64-windows-gnu", false, 393}}) {
    auto b = 生成(目标, 共享库);
    const auto 位 = b->标.位置(扫标);
    ASSERT_TRUE(位.has_value()) << 目标;
    const int64_t P = *位;
    // Offsets below are written for PE. The ELF load is five bytes shorter, so 0x88 becomes 0x83
    // there; 0x1C lies before the load and needs no correction.
    const int64_t 差 = 393 - 长;  // every offset after the global-area load
    EXPECT_EQ(片(*b, P, 8), (字节{0x48, 0x8B, 0x44, 0x24, 0x08, 0x83, 0xF8, 0x01})) << 目标;
    EXPECT_EQ(片(*b, P + 0x1C, 2), (字节{0x55, 0x48})) << 目标;
    EXPECT_EQ(片(*b, P + 0x88 - 差, 3), (字节{0x4D, 0x39, 0xEC})) << 目标;  // GC扫描字: cmp r12, r13
    // mov [rbx + rdi*8 + 0x08500000], rax.
    EXPECT_EQ(片(*b, P + 0x13F - 差, 8), (字节{0x48, 0x89, 0x84, 0xFB, 0x00, 0x00, 0x50, 0x08})) << 目标;
    // The tail pops r15 to r12, rdi, rsi, rbx and rbp, the reverse of the pushes, then returns 2
    // in eax and 0 in edx.
    EXPECT_EQ(片(*b, P + 长 - 23, 23), (字节{0x41, 0x5F, 0x41, 0x5E, 0x41, 0x5D, 0x41, 0x5C, 0x5F, 0x5E, 0x5B, 0x5D,
                                            0xB8, 0x02, 0x00, 0x00, 0x00, 0xBA, 0x00, 0x00, 0x00, 0x00, 0xC3}))
        << 目标;
    // mov ebx, 0x10000168: the address fits 32 bits in this executable.
    if (!共享库 && std::string(目标) == "x86_64-linux-gnu")
      EXPECT_EQ(片(*b, P + 0x2B, 5), (字节{0xBB, 0x68, 0x01, 0x00, 0x10}));
  }
}

// With debug information: the same bytes, seventeen call-frame rows in
// order and the epilogue mark at GC扫描结束.
TEST(X86GcScan, DebugRecordsAndSameBytes) {
  auto 无 = 生成("x86_64-linux-gnu");
  auto 有 = 生成("x86_64-linux-gnu", false, true);
  // The routine may start elsewhere in each build, so each has its own base.
  const int64_t P0 = *无->标.位置(扫标), P1 = *有->标.位置(扫标);
  EXPECT_EQ(片(*无, P0, 388), 片(*有, P1, 388));
  const ELF调试::调试函数记录* r = nullptr;
  for (const auto& f : 有->调试记.调试函数)
    if (f.名 == "原生_扫区间") r = &f;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->起, P1);
  EXPECT_EQ(r->止, P1 + 388);
  // 0x16D is 388 - 23, the first pop of the tail.
  EXPECT_EQ(r->尾, P1 + 0x16D);
  // A row takes effect after its instruction: push rbp at 0x1C gives the row at 0x1D, CFA offset
  // 16 with rbp saved at CFA-16. From 0x16F each pop restores its register, and the last row
  // returns the CFA to rsp+8.
  const std::vector<std::pair<int64_t, 字节>> 期 = {
      {0x1D, {0x0E, 0x10, 0x86, 0x02}}, {0x20, {0x0D, 0x06}}, {0x21, {0x83, 0x03}}, {0x22, {0x84, 0x04}},
      {0x23, {0x85, 0x05}},             {0x25, {0x8C, 0x06}}, {0x27, {0x8D, 0x07}}, {0x29, {0x8E, 0x08}},
      {0x2B, {0x8F, 0x09}},             {0x16F, {0xCF}},      {0x171, {0xCE}},      {0x173, {0xCD}},
      {0x175, {0xCC}},                  {0x176, {0xC5}},      {0x177, {0xC4}},      {0x178, {0xC3}},
      {0x179, {0x0C, 0x07, 0x08, 0xC6}}};
  // Must stop the test on a mismatch, as the loop indexes both lists.
  ASSERT_EQ(r->展开.size(), 期.size());
  for (size_t i = 0; i < 期.size(); ++i) {
    EXPECT_EQ(r->展开[i].偏 - P1, 期[i].first) << i;
    EXPECT_EQ(r->展开[i].指令, 期[i].second) << i;
  }
  EXPECT_TRUE(r->行表.empty());
}

}  // namespace
