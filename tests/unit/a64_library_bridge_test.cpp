// Exact words of the AArch64 shared-library bridge where they are fixed:
// the host frame of the routines C code enters, and an export wrapper's
// call block.  What the routines do at run time is tested by a C caller
// under qemu (tests/共享库a64).
#include <gtest/gtest.h>

#include "a64_backend_fixture.h"
#include "middle/exports.h"

using namespace a64测试;

namespace {

constexpr uint32_t STP = 0xA9BF7BFD, 立帧 = 0x910003FD, 退栈 = 0x910003BF, LDP = 0xA8C17BFD, RET = 0xD65F03C0;
uint32_t 存x(int r, int64_t 偏) { return 0xF90003E0u | uint32_t(偏 / 8) << 10 | uint32_t(r); }
uint32_t 取x(int r, int64_t 偏) { return 0xF94003E0u | uint32_t(偏 / 8) << 10 | uint32_t(r); }
uint32_t 存d(int r, int64_t 偏) { return 0xFD0003E0u | uint32_t(偏 / 8) << 10 | uint32_t(r); }
uint32_t 取d(int r, int64_t 偏) { return 0xFD4003E0u | uint32_t(偏 / 8) << 10 | uint32_t(r); }
uint32_t 减sp(int64_t n) { return 0xD10003FFu | uint32_t(n) << 10; }

// The prologue 库宿主保存 emits for a local area of L bytes.
字组 宿主序言(int64_t L) {
  字组 w{STP, 立帧, 减sp(L + 160)};
  for (int i = 18; i <= 28; ++i) w.push_back(存x(i, L + 8 * (i - 18)));
  for (int j = 8; j <= 15; ++j) w.push_back(存d(j, L + 96 + 8 * (j - 8)));
  return w;
}

}  // namespace

TEST(A64LibraryBridge, HostFrameSavesWhatAapcs64Preserves) {
  后端夹具 t;
  // 32 local bytes: the worked example; 1 byte is brought up to 16.
  for (auto [请求, L] : {std::pair{32, 32}, {1, 16}, {0, 0}}) {
    字组 期望 = 宿主序言(L);
    for (int j = 8; j <= 15; ++j) 期望.push_back(取d(j, L + 96 + 8 * (j - 8)));
    for (int i = 18; i <= 28; ++i) 期望.push_back(取x(i, L + 8 * (i - 18)));
    期望.insert(期望.end(), {退栈, LDP, RET});
    EXPECT_EQ(t.发([&](auto& b) {
      b.库宿主保存(请求);
      b.库宿主恢复(请求);
    }),
              期望)
        << 请求;
  }
  // A plain frame of 5000 bytes takes two SUBs; of 0 bytes none.
  EXPECT_EQ(t.发([](auto& b) { b.库帧(5000); }), (字组{STP, 立帧, 减sp(4080), 减sp(920)}));
  EXPECT_EQ(t.发([](auto& b) { b.库帧(0); }), (字组{STP, 立帧}));
}

TEST(A64LibraryBridge, HostFrameUnwindRows) {
  后端夹具 t;
  t.后端.调试符号 = t.后端.调试信息 = true;
  t.后端.库落函数("lib:t");
  t.后端.库宿主保存(16);
  t.后端.库宿主恢复(16);
  ELF调试::完原语(t.后端.调试记);
  ASSERT_EQ(t.后端.调试记.调试原语.size(), 1u);
  const auto& 行 = t.后端.调试记.调试原语[0].展开;
  // Two frame rows, 11 + 8 saves, 8 + 11 restores, the four epilogue rows.
  ASSERT_EQ(行.size(), 2u + 19 + 19 + 4);
  EXPECT_EQ(行[2].指令, (std::vector<uint8_t>{0x80 + 18, 22}));     // x18 at CFA-176
  EXPECT_EQ(行[13].指令, (std::vector<uint8_t>{0x05, 72, 10}));     // d8 at CFA-80
  EXPECT_EQ(行[21].指令, (std::vector<uint8_t>{0x08, 72}));         // d8 restored first
  EXPECT_EQ(行[29].指令, (std::vector<uint8_t>{0x08, 18}));
  EXPECT_EQ(行[40].指令, (std::vector<uint8_t>{0x0A}));             // remember before the epilogue
  EXPECT_EQ(行.back().指令, (std::vector<uint8_t>{0x0B}));          // restored after the ret
  EXPECT_EQ(行.back().偏, t.后端.码.缓长());
}

// i64(i32, f32) of M.f: the worked example of the call block.
TEST(A64LibraryBridge, ExportWrapperBuildsTheCallBlock) {
  后端夹具 t;
  函数记录 f;
  f.名 = "f";
  f.模块 = "M";
  导出::导出项 项{"tk_f", C签名::签名{"i64", {"i32", "f32"}}, &f, "lib:export:tk_f"};
  const size_t 补起 = t.后端.待补.size();
  字组 w = t.发([&](auto& b) { b.生成库导出(项); });
  字组 期望 = 宿主序言(64);
  期望.insert(期望.end(), {
      存x(0, 40),                                      // raw x0
      0x9E660009, 存x(9, 56),                          // fmov x9, d0
      0xD2800000, 0xF2A00000, 0xF2C00000, 0xF2E00000,  // x0 = fn:M:f (abs64code)
      存x(0, 0), 0xD2800040, 存x(0, 8), 0xD2800020, 存x(0, 16), 0xD2800000, 存x(0, 24),
      取x(1, 40), 0x93407C21, 0xD2800020, 存x(0, 32), 存x(1, 40),                          // i32
      取x(1, 56), 0x9E670020, 0x1E22C000, 0x9E660001, 0xD28000C0, 存x(0, 48), 存x(1, 56),  // f32
      0x910003E1, 0x94000000, 0xAA0103E0,  // mov x1, sp; bl lib:invoke; mov x0, x1
  });
  ASSERT_GE(w.size(), 期望.size());
  EXPECT_EQ(字组(w.begin(), w.begin() + 期望.size()), 期望);
  EXPECT_EQ(t.后端.标.位置("lib:export:tk_f"), 0);
  EXPECT_EQ(t.分支目标(补起), (std::vector<std::string>{"lib:invoke"}));
  bool 有码址 = false;
  for (size_t i = 补起; i < t.后端.待补.size(); ++i)
    if (t.后端.待补[i].类 == a64::补类::abs64code) 有码址 = t.后端.标.名(t.后端.待补[i].标) == "fn:M:f";
  EXPECT_TRUE(有码址);
}
