// Exact words of an AArch64 try statement: the handler record that the
// throw routine reads (previous head, x29, sp, landing address), its removal
// on both exits, the catch variable's two fetches, and the frame slots that
// the two statement forms take.
#include <gtest/gtest.h>

#include <algorithm>

#include "a64_test_util.h"
#include "backend/a64/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

using namespace a64测试;

namespace {

constexpr uint32_t B = 0x14000000, BL = 0x94000000;

struct 夹具 {
  a64::原生a64后端 后端{语法器::解析(词法器::词法(""), ""), "t.tk"};
  载入模块 模块;
  块节点 空块{节点种::BLOCK, 1};

  夹具() {
    模块.名 = "t";
    后端.当前模块 = &模块;
    后端.设当前模块(模块.名);
    后端.槽 = 4;
    后端.作用域入();
  }
  字组 字() const {
    字组 r;
    for (int64_t i = 0; i < 后端.码.缓长(); i += 4) r.push_back(后端.码.读32(i));
    return r;
  }
};

// The head set from x1: one integer argument.
const 字组 头设 = {0xd10043ff, 0xd2800020, 0xf90003e0, 0xf90007e1, BL, 0x910043ff};

TEST(A64ExceptionsCodegen, TryCatchLinksAndUnlinksItsRecord) {
  夹具 f;
  尝试节点 t(节点种::TRY, 1);
  t.then = &f.空块;
  t.els = &f.空块;
  t.名 = "e";
  f.后端.生成尝试(&t);

  // The record at R = -96: previous head, x29, sp, the landing.
  字组 w = {BL,         0xf81a03a1, 0x910003a1, 0xf81a83a1, 0x910003e1, 0xf81b03a1, 0xd2800001,
            0xf2a00001, 0xf2c00001, 0xf2e00001, 0xf81b83a1, 0x92800be9, 0x8b0903a1};
  w.insert(w.end(), 头设.begin(), 头设.end());
  // Normal exit: the previous head back, then past the landing.
  w.push_back(0xf85a03a1);
  w.insert(w.end(), 头设.begin(), 头设.end());
  w.push_back(B);
  // Landing: the previous head back, the caught tag and payload into e.
  const size_t 着陆 = w.size();
  w.push_back(0xf85a03a1);
  w.insert(w.end(), 头设.begin(), 头设.end());
  w.insert(w.end(), {BL, 0xf81903a1, BL, 0xf81983a1});
  EXPECT_EQ(十六(f.字()), 十六(w));

  const auto& 标 = f.后端.标;
  EXPECT_EQ(*标.位置("捕获#1"), static_cast<int64_t>(4 * 着陆));
  EXPECT_EQ(*标.位置("尝试结#2"), static_cast<int64_t>(4 * w.size()));
  const auto& 补 = f.后端.待补;
  ASSERT_GE(补.size(), 2u);
  EXPECT_EQ(补[1].类, a64::补类::abs64code);
  EXPECT_EQ(补[1].位, 6 * 4);
  EXPECT_EQ(标.名(补[1].标), "捕获#1");
  std::vector<std::string> 调;
  for (const auto& p : 补)
    if (p.类 == a64::补类::b26) 调.emplace_back(标.名(p.标));
  EXPECT_EQ(调, (std::vector<std::string>{"fn:#原生运行时:原生_异常头取", "fn:#原生运行时:原生_异常头设",
                                          "fn:#原生运行时:原生_异常头设", "尝试结#2", "fn:#原生运行时:原生_异常头设",
                                          "fn:#原生运行时:原生_异常取标", "fn:#原生运行时:原生_异常取载"}));
  EXPECT_EQ(f.后端.槽, 4 + 3);  // the record and the catch variable
  EXPECT_TRUE(f.后端.尝试栈.empty());
}

// Without a catch clause the landing keeps the value and a snapshot of the
// capture area in the frame, runs the block, restores the snapshot and
// throws the value again.
TEST(A64ExceptionsCodegen, TryFinallyRethrowsFromItsOwnFrame) {
  夹具 f;
  尝试节点 t(节点种::TRY, 1);
  t.then = &f.空块;
  t.fin = &f.空块;
  f.后端.生成尝试(&t);
  EXPECT_EQ(f.后端.槽, 4 + 71);
  std::vector<std::string> 尾;
  for (const auto& p : f.后端.待补)
    if (p.类 == a64::补类::b26) 尾.emplace_back(f.后端.标.名(p.标));
  ASSERT_GE(尾.size(), 5u);
  EXPECT_EQ((std::vector<std::string>(尾.end() - 5, 尾.end())),
            (std::vector<std::string>{"fn:#原生运行时:原生_异常取载", "fn:#原生运行时:原生_捕获保存",
                                      "fn:#原生运行时:原生_捕获恢复", "fn:#原生运行时:原生_重抛设", "rt抛出"}));
  // The snapshot buffer is the lowest of the 68 slots: x29 - 1200.
  const 字组 w = f.字();
  const 字组 快照 = {0xd10043ff, 0xd2800020, 0x928095e9, 0x8b0903a1, 0xf90003e0, 0xf90007e1, BL, 0x910043ff};
  EXPECT_NE(std::search(w.begin(), w.end(), 快照.begin(), 快照.end()), w.end());
}

}  // namespace
