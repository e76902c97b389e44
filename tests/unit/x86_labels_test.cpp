// Labels, control transfers, the line trace and the trimming hook.
#include <gtest/gtest.h>

#include "backend/x86/condition_codes.h"
#include "backend/x86/encoder.h"
#include "x86_test_util.h"

using namespace x86测试;

namespace {

// Records what the trimming hook is told, with the code length at that moment.
struct 记录编码器 : x86编码器 {
  using x86编码器::x86编码器;
  std::vector<std::pair<std::string, int64_t>> 引用;
  void 裁剪记引用(标签 L) override { 引用.emplace_back(std::string(标.名(L)), 码.缓长()); }
};

std::string 码十六(const x86编码器& e, int64_t 起 = 0) {
  return 十六(std::span(e.码.字节()).subspan(static_cast<size_t>(起)));
}

}  // namespace

TEST(X86Labels, NamesOfFreshLabels) {
  x86编码器 e;
  标签 a = e.新标号("当结");
  标签 b = e.新标号("否则");
  EXPECT_EQ(e.标.名(a), "当结#1");
  EXPECT_EQ(e.标.名(b), "否则#2");
  EXPECT_EQ(e.标.位置(a), -1);  // made, not bound
  EXPECT_EQ(e.标.查("否则#2"), b);

  x86编码器 w;
  w.标前缀 = "#p2_";
  EXPECT_EQ(w.标.名(w.新标号("当结")), "#p2_当结#1");
}

TEST(X86Labels, BindingAndRebinding) {
  x86编码器 e;
  标签 f = e.标.取("fn:m:f");
  EXPECT_EQ(e.标.取("fn:m:f"), f);  // one id per name
  EXPECT_EQ(e.标.查("fn:m:g"), 无标签);
  e.码.补零到(7);
  e.落标("fn:m:g");
  e.码.补零到(9);
  e.落标(f);
  e.码.补零到(20);
  e.落标("fn:m:g");  // the second binding wins, the first-binding order stays
  EXPECT_EQ(e.标.位置("fn:m:g"), 20);
  EXPECT_EQ(e.标.位置("fn:m:f"), 9);
  EXPECT_EQ(e.标.位置("fn:m:h"), std::nullopt);
  ASSERT_EQ(e.标.落序().size(), 2u);
  EXPECT_EQ(e.标.名(e.标.落序()[0]), "fn:m:g");
  EXPECT_EQ(e.标.名(e.标.落序()[1]), "fn:m:f");
}

TEST(X86Labels, FunctionLabels) {
  EXPECT_EQ(运行时标("原生_字典取值"), "fn:#原生运行时:原生_字典取值");
  EXPECT_EQ(函数标签("#原生运行时", "原生_字典取值"), 运行时标("原生_字典取值"));
  EXPECT_EQ(函数标签("几何", "构造:点"), "fn:几何:构造:点");
  EXPECT_EQ(函数标签("", "x"), "fn::x");
}

TEST(X86Labels, JumpsRecordTheirDisplacementField) {
  x86编码器 e;
  e.码.补零到(100);
  标签 L = e.标.取("L");
  e.指令_条件跳(x86::条件_等, L);
  EXPECT_EQ(码十六(e, 100), "0F 84 00 00 00 00");
  e.指令_跳(L);
  EXPECT_EQ(码十六(e, 106), "E9 00 00 00 00");
  EXPECT_EQ(e.相对回填, (std::vector<相对项>{{102, L}, {107, L}}));
}

TEST(X86Labels, LineTraceStoresOnlyChanges) {
  x86编码器 e;
  e.写跟踪行(0);
  e.写跟踪行(-1);  // also with no module named yet
  EXPECT_EQ(e.码.缓长(), 0);
  e.写跟踪行(300);
  EXPECT_EQ(码十六(e), "48 C7 45 C0 2C 01 00 00");
  EXPECT_EQ(e.已写跟踪行, 300);
  e.写跟踪行(300);
  EXPECT_EQ(e.码.缓长(), 8);
  e.落标(e.新标号("x"));  // control may join here: the line is stored again
  e.写跟踪行(300);
  EXPECT_EQ(e.码.缓长(), 16);
  e.写跟踪行(301);
  EXPECT_EQ(e.码.缓长(), 24);

  x86编码器 rt;
  rt.设当前模块("#原生运行时");
  rt.写跟踪行(5);
  rt.写跟踪行(6);
  EXPECT_EQ(rt.码.缓长(), 0);
  rt.设当前模块("主");
  rt.写跟踪行(6);
  EXPECT_EQ(rt.码.缓长(), 8);
}

TEST(X86Labels, CallsReportTargetsAndTraceTheirLine) {
  记录编码器 e;
  e.指令_调用("fn:m:f");
  EXPECT_EQ(码十六(e), "E8 00 00 00 00");
  EXPECT_EQ(e.引用, (decltype(e.引用){{"fn:m:f", 0}}));

  // The call's line is stored before the call instruction, once.
  e.调用跟踪行 = 12;
  e.指令_调用("rt分配");
  EXPECT_EQ(码十六(e, 5), "48 C7 45 C0 0C 00 00 00 E8 00 00 00 00");
  e.指令_调用闭包();
  EXPECT_EQ(码十六(e, 18), "41 FF 13");

  // A code address is reported before its first byte, in both shapes.
  e.指令_代码绝对(9, "fn:m:g");
  EXPECT_EQ(e.引用.back(), (std::pair<std::string, int64_t>{"fn:m:g", 21}));
  记录编码器 s;
  s.共享库 = true;
  s.指令_代码绝对(9, "fn:m:g");
  EXPECT_EQ(s.引用, (decltype(s.引用){{"fn:m:g", 0}}));
}

TEST(X86Labels, ConditionCodes) {
  struct 行 {
    const char* 运算符;
    int 码;
  };
  for (行 r : {行{"OP_LT", 0xC}, {"OP_LE", 0xE}, {"OP_GT", 0xF}, {"OP_GE", 0xD}, {"OP_EQ", 4}, {"OP_NE", 5},
               {"OP_PLUS", 5}, {"", 5}})
    EXPECT_EQ(整条件码(r.运算符), r.码) << r.运算符;
  // Negation pairs the opposite comparisons.
  EXPECT_EQ(x86::反条件(整条件码("OP_LT")), 整条件码("OP_GE"));
  EXPECT_EQ(x86::反条件(整条件码("OP_LE")), 整条件码("OP_GT"));
  EXPECT_EQ(x86::反条件(整条件码("OP_EQ")), 整条件码("OP_NE"));
  EXPECT_EQ(x86::反条件(x86::条件_不小于), x86::条件_小于);
}
