// Exact words of the AArch64 generators where the sequences are fixed: name
// access by binding kind, argument staging, the integer and float forms, the
// safepoint poll, the program entry and a function's prologue after fixups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "a64_test_util.h"
#include "backend/a64/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

using namespace a64测试;

namespace {

constexpr uint32_t B = 0x14000000, BL = 0x94000000;

struct 后端夹具 {
  a64::原生a64后端 后端{语法器::解析(词法器::词法(""), ""), "t.tk"};
  载入模块 运行时;

  后端夹具() { 运行时.名 = "#原生运行时"; }
  void 进运行时() {
    后端.当前模块 = &运行时;
    后端.设当前模块(运行时.名);
  }
  字组 发(auto&& f) {
    const int64_t 起 = 后端.码.缓长();
    f(后端);
    字组 r;
    for (int64_t i = 起; i < 后端.码.缓长(); i += 4) r.push_back(后端.码.读32(i));
    return r;
  }
};

a64::绑定 绑(a64::绑定类 类, int64_t 偏, int 位 = 0) {
  a64::绑定 b;
  b.类 = 类;
  b.偏 = 偏;
  b.位 = 位;
  return b;
}

TEST(A64Codegen, NamesReadAndWriteByBindingKind) {
  using enum a64::绑定类;
  struct 例 {
    a64::绑定 b;
    字组 读, 写;
  };
  const 例 表[] = {
      {绑(槽, -80), {0xf85b03a0, 0xf85b83a1}, {0xf81b03a0, 0xf81b83a1}},
      {绑(槽, -256), {0xf85003a0, 0xf85083a1}, {0xf81003a0, 0xf81083a1}},
      {绑(参, 0, 0), {0xf84103a0, 0xf84183a1}, {0xf80103a0, 0xf80183a1}},
      {绑(参, 0, 14), {0xf84f03a0, 0xf84f83a1}, {0xf80f03a0, 0xf80f83a1}},
      {绑(参, 0, 15), {0xf94083a0, 0xf94087a1}, {0xf90083a0, 0xf90087a1}},
      {绑(引用, -80), {0xf85b83a9, 0xf9400120, 0xf9400521}, {0xf85b83a9, 0xf9000120, 0xf9000521}},
      {绑(全局, 36864),
       {0xd2a2000a, 0xd2920009, 0xf8696940, 0xd2a2000a, 0xd2920109, 0xf8696941},
       {0xd2a2000a, 0xd2920009, 0xf8296940, 0xd2a2000a, 0xd2920109, 0xf8296941}},
  };
  for (const auto& [b, 读, 写] : 表) {
    后端夹具 f;
    EXPECT_EQ(十六(f.发([&](auto& e) { e.生成读名(&b); })), 十六(读)) << b.偏 << " " << b.位;
    EXPECT_EQ(十六(f.发([&](auto& e) { e.生成写名(&b); })), 十六(写)) << b.偏 << " " << b.位;
  }
  后端夹具 f;
  EXPECT_EQ(错误文本([&] { f.后端.生成读名(nullptr); }), "原生后端:内部错误(读未定义变量)");
}

TEST(A64Codegen, ArgumentStagingAndTheIntegerCheck) {
  后端夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.入参字(16, -32); })), 十六({0xd2800029, 0xf9000be9, 0xf85e03a1, 0xf9000fe1}));
  EXPECT_EQ(十六(f.发([](auto& e) { e.入参整数(0, -32); })), 十六({0xd2800029, 0xf90003e9, 0xf85e83a1, 0xf90007e1}));
  EXPECT_EQ(十六(f.发([](auto& e) { e.入参立即(0x50, -1); })), 十六({0xd2800029, 0xf9002be9, 0x92a00009, 0xf9002fe9}));
  const size_t 补前 = f.后端.待补.size();
  const int64_t 位 = f.后端.码.缓长();
  EXPECT_EQ(十六(f.发([](auto& e) { e.检查整数(); })), 十六({0xf100041f, 0x54000040, B}));
  ASSERT_EQ(f.后端.待补.size(), 补前 + 1);
  EXPECT_EQ(f.后端.待补.back().类, a64::补类::b26);
  EXPECT_EQ(f.后端.待补.back().位, 位 + 8);
  EXPECT_EQ(f.后端.标.名(f.后端.待补.back().标), "rt类型错");
}

TEST(A64Codegen, FastIntegerFormsWrapInTheRuntime) {
  struct 例 {
    词种 op;
    字组 用户, 运行时;
  };
  const 例 表[] = {
      {词种::OP_STAR,
       {0x9b437c2a, 0x9b037c21, 0x937ffc2b, 0xeb0b015f, 0x54000040, B, 0xd2800020},
       {0x9b037c21, 0xd2800020}},
      {词种::OP_PLUS, {0xab030021, 0x54000047, B, 0xd2800020}, {0x8b030021, 0xd2800020}},
      {词种::OP_MINUS, {0xeb030021, 0x54000047, B, 0xd2800020}, {0xcb030021, 0xd2800020}},
      {词种::OP_LT, {0xeb03003f, 0x9a9fa7e1, 0xd2800040}, {0xeb03003f, 0x9a9fa7e1, 0xd2800040}},
      {词种::OP_NE, {0xeb03003f, 0x9a9f07e1, 0xd2800040}, {0xeb03003f, 0x9a9f07e1, 0xd2800040}},
      {词种::OP_CARET, {0xca030021, 0xd2800020}, {0xca030021, 0xd2800020}},
  };
  for (const auto& [op, 用户, 运行时] : 表) {
    后端夹具 f;
    EXPECT_EQ(十六(f.发([&](auto& e) { e.发整运算(op); })), 十六(用户)) << 种名(op);
    f.进运行时();
    EXPECT_EQ(十六(f.发([&](auto& e) { e.发整运算(op); })), 十六(运行时)) << 种名(op);
  }
}

TEST(A64Codegen, FloatOperandsAndTheDivisionTest) {
  后端夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.数值到浮点(1); })),
            十六({0xf100181f, 0x54000041, B, 0xf100041f, 0x54000040, B, 0x9e620021, B, 0x9e670021}));
  // The float case lands on the FMOV, the end just after it.
  const auto& 标 = f.后端.标;
  EXPECT_EQ(*标.位置("数浮#1"), 32);
  EXPECT_EQ(*标.位置("数结#2"), 36);
  EXPECT_EQ(f.发([](auto& e) { e.生成浮点二元('+'); }).size(), 25u);
  const 字组 除 = f.发([](auto& e) { e.生成浮点二元('/'); });
  ASSERT_EQ(除.size(), 30u);
  EXPECT_EQ(十六({除.begin() + 22, 除.begin() + 28}), 十六({0xd2800009, 0x9e670122, 0x1e622020, 0x54000041, B, 0x1e611800}));
  // Orderings use MI and LS, so a NaN makes them false.
  EXPECT_EQ(f.发([](auto& e) { e.生成浮点比较(词种::OP_LE); })[23], 0x9a9f87e9u);
  EXPECT_EQ(f.发([](auto& e) { e.生成浮点比较(词种::OP_LT); })[23], 0x9a9f57e9u);
}

TEST(A64Codegen, SafepointPollExceptInTheCollector) {
  后端夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.生成安全点(); })),
            十六({0xd2900c09, 0xf2a20009, 0xf940012a, 0xf100015f, 0x54000041, B, BL}));
  f.进运行时();
  f.后端.当前函数名 = "原生_GC";
  EXPECT_TRUE(f.发([](auto& e) { e.生成安全点(); }).empty());
  f.后端.当前函数名 = "原生_字典哈希";
  EXPECT_EQ(f.发([](auto& e) { e.生成安全点(); }).size(), 7u);
}

TEST(A64Codegen, ProgramEntryOnTheMainStack) {
  后端夹具 f;
  EXPECT_EQ(十六(f.发([](auto& e) { e.生成执行入口("fn:t:#顶层"); })),
            十六({BL, 0x9100003f, 0xd280001d, BL, 0xf100041f, 0x9a9f0020, 0xd2800bc8, 0xd4000001}));
  const auto& 补 = f.后端.待补;
  ASSERT_EQ(补.size(), 2u);
  EXPECT_EQ(f.后端.标.名(补[0].标), "fn:#原生运行时:原生_主栈启动");
  EXPECT_EQ(f.后端.标.名(补[1].标), "fn:t:#顶层");
  EXPECT_EQ(补[1].位, 12);
}

TEST(A64Codegen, CoreRoutinesKeepTheirShapes) {
  后端夹具 f;
  f.后端.生成运行时完整();
  const auto& 标 = f.后端.标;
  auto 长 = [&](std::string_view a, std::string_view b) { return (*标.位置(b) - *标.位置(a)) / 4; };
  EXPECT_EQ(长("rt写串", "rt错误写串"), 6);
  EXPECT_EQ(长("rt真值", "rt分配"), 51);  // no rt输出值 while nothing prints values
  EXPECT_FALSE(标.位置("rt输出值"));
  后端夹具 g;
  g.后端.需要输出值 = true;
  g.后端.生成运行时完整();
  EXPECT_TRUE(g.后端.标.位置("rt输出值"));
}

// A whole program: the prologue of a function after the fixups holds its
// frame size, 16 bytes for each slot.
TEST(A64Codegen, PrologueAfterFixups) {
  const auto 目录 = std::filesystem::temp_directory_path() / "tovik-a64-codegen";
  std::filesystem::create_directories(目录);
  const std::string 路径 = (目录 / "程序.tk").string();
  const std::string 源 = "函数 f(a):\n    变量 b = a\n    返回 b\n\n函数 main():\n    返回 f(1)\n";
  std::ofstream(路径) << 源;
  a64::原生a64后端 后端(语法器::解析(词法器::词法(源), 源), 路径);
  后端.生成程序();
  后端.回填();
  const int64_t p = *后端.标.位置("fn:程序:f");
  字组 w;
  for (int i = 0; i < 7; ++i) w.push_back(后端.码.读32(p + 4 * i));
  // Four record slots and the slot of b.
  EXPECT_EQ(十六(w), 十六({0xa9bf7bfd, 0x910003fd, 0xd2800a09, 0xf2a00009, 0xf2c00009, 0xf2e00009, 0xcb2963ff}));
  std::filesystem::remove_all(目录);
}

}  // namespace
