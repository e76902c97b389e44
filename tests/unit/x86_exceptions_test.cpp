// Exact code of the exception generators: the exception-state calls, the
// handler record of a try statement, unwinding order, and the struct and
// interface annotation checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/abi.h"
#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "x86_test_util.h"

namespace {

using 字节 = std::vector<uint8_t>;

struct 夹具 {
  explicit 夹具(const std::string& 源 = "") : 后端(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "t.tk") {
    后端.槽 = 4;
    后端.作用域入();
  }
  x86::原生x86后端 后端;
  size_t 起 = 0;
  字节 发(auto&& f) {
    起 = 后端.码.缓长();
    f(后端);
    const auto& b = 后端.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
  // The same as hex text, for readable failures.
  std::string 发文(auto&& f) { return x86测试::十六(发(f)); }
  // Labels of the calls and jumps emitted since the last 发, in order.
  std::vector<std::string> 目标() const {
    std::vector<std::string> r;
    for (const auto& x : 后端.相对回填)
      if (x.位 >= static_cast<int64_t>(起)) r.emplace_back(后端.标.名(x.标));
    return r;
  }
  const 节点* 首句() const { return 后端.程序->语句.at(0); }
};

字节 连(std::initializer_list<字节> 段) {
  字节 r;
  for (const auto& s : 段) r.insert(r.end(), s.begin(), s.end());
  return r;
}

const 字节 调用 = {0xE8, 0, 0, 0, 0};
// The head-set sequence: the head in rdx becomes the chain head.
const 字节 头设 = 连({{0x48, 0x83, 0xEC, 0x20, 0x48, 0x89, 0x54, 0x24, 0x08, 0xB8, 1, 0, 0, 0, 0x48, 0x89, 0x04, 0x24},
                      调用,
                      {0x48, 0x83, 0xC4, 0x20}});

TEST(X86Exceptions, StateCallSequences) {
  夹具 f;
  EXPECT_EQ(f.发([](auto& e) { e.运行异常头设(); }), 头设);
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_异常头设"});
  EXPECT_EQ(f.发([](auto& e) { e.运行异常值设(); }),
            连({{0x48, 0x83, 0xEC, 0x20, 0x48, 0x89, 0x44, 0x24, 0x08, 0x48, 0x89, 0x54, 0x24, 0x18,
                 0xB8, 1,    0,    0,    0,    0x48, 0x89, 0x04, 0x24, 0x48, 0x89, 0x44, 0x24, 0x10},
                调用,
                {0x48, 0x83, 0xC4, 0x20}}));
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_异常值设"});
  EXPECT_EQ(f.发([](auto& e) { e.运行异常取标(); }), 调用);
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_异常取标"});

  // The snapshot area's address takes the short lea while it fits a byte.
  const 字节 前 = {0x48, 0x83, 0xEC, 0x10, 0xB8, 1, 0, 0, 0};
  const 字节 后 = {0x48, 0x89, 0x04, 0x24, 0x48, 0x89, 0x54, 0x24, 0x08};
  EXPECT_EQ(f.发([](auto& e) { e.生成跟踪快照(-128, false); }),
            连({前, {0x48, 0x8D, 0x55, 0x80}, 后, 调用, {0x48, 0x83, 0xC4, 0x10}}));
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_捕获保存"});
  EXPECT_EQ(f.发([](auto& e) { e.生成跟踪快照(-1152, true); }),
            连({前, {0x48, 0x8D, 0x95, 0x80, 0xFB, 0xFF, 0xFF}, 后, 调用, {0x48, 0x83, 0xC4, 0x10}}));
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_捕获恢复"});
}

// The record at R = -96 (slots 5 and 6): previous head, rbp, rsp and the
// catch address, then lea rdx, [rbp+R] in the long form and the head set.
TEST(X86Exceptions, TryInstallsItsHandlerRecord) {
  夹具 f("尝试:\n    变量 a = 1\n捕捉 e:\n    变量 b = 2\n");
  字节 b = f.发([&](auto& e) { e.生成尝试(f.首句()->template as<尝试节点>()); });
  const 字节 装 = 连({调用,
                      {0x48, 0x89, 0x55, 0xA0, 0x48, 0x89, 0xEA, 0x48, 0x89, 0x55, 0xA8, 0x48, 0x89,
                       0xE2, 0x48, 0x89, 0x55, 0xB0, 0x48, 0xBA, 0,    0,    0,    0,    0,    0,
                       0,    0,    0x48, 0x89, 0x55, 0xB8, 0x48, 0x8D, 0x95, 0xA0, 0xFF, 0xFF, 0xFF},
                      头设});
  ASSERT_GE(b.size(), 装.size());
  EXPECT_EQ(字节(b.begin(), b.begin() + static_cast<long>(装.size())), 装);
  // The catch address is the catch label, where the record leaves the chain
  // first: mov rdx, [rbp-0x60] and the head set.
  ASSERT_FALSE(f.后端.待补.empty());
  const 待补项& 址 = f.后端.待补.back();
  EXPECT_EQ(址.类, 补类::codeabs64);
  EXPECT_EQ(址.位, static_cast<int64_t>(f.起) + 5 + 18 + 2);
  const int64_t 捕 = f.后端.标.位置(址.标);
  ASSERT_GE(捕, 0);
  const 字节 入口 = 连({{0x48, 0x8B, 0x55, 0xA0}, 头设});
  EXPECT_EQ(字节(b.begin() + (捕 - static_cast<int64_t>(f.起)),
                 b.begin() + (捕 - static_cast<int64_t>(f.起)) + static_cast<long>(入口.size())),
            入口);
  EXPECT_TRUE(f.后端.尝试栈.empty());
  EXPECT_EQ(f.后端.槽, 9);  // the record's two slots, the catch variable's and the two blocks' variables
}

// Without a catch clause the exception is saved and a 68-slot snapshot area
// is kept across the finally block, then the value is thrown again.
TEST(X86Exceptions, FinallyWithoutCatchRethrows) {
  夹具 f("尝试:\n    变量 a = 1\n最终:\n    变量 b = 2\n");
  f.发([&](auto& e) { e.生成尝试(f.首句()->template as<尝试节点>()); });
  EXPECT_EQ(f.后端.槽, 4 + 2 + 1 + 1 + 1 + 68 + 1);  // a, b on both paths, the saved exception
  const std::vector<std::string> 期望 = {"fn:#原生运行时:原生_异常头取",
                                         "fn:#原生运行时:原生_异常头设",
                                         "fn:#原生运行时:原生_异常头设",
                                         "尝试结#2",
                                         "fn:#原生运行时:原生_异常头设",
                                         "fn:#原生运行时:原生_异常取标",
                                         "fn:#原生运行时:原生_异常取载",
                                         "fn:#原生运行时:原生_捕获保存",
                                         "fn:#原生运行时:原生_捕获恢复",
                                         "fn:#原生运行时:原生_重抛设",
                                         "rt抛出"};
  EXPECT_EQ(f.目标(), 期望);
}

// Innermost first; a finally block follows its own try's head restore and
// sees only the tries outside it.  The stacks are as they were afterwards.
TEST(X86Exceptions, UnwindingRestoresInnermostFirst) {
  夹具 f("尝试:\n    变量 a = 1\n最终:\n    变量 b = 7\n");
  const 节点* 最终 = f.首句()->as<尝试节点>()->fin;
  f.后端.尝试栈 = {{-96, nullptr, 1, 0}, {-128, 最终, 1, 0}, {-160, nullptr, 1, 0}};
  // the finally statement: its line store, then 变量 b = 7
  const 字节 常7 = {0x48, 0xC7, 0x45, 0xC0, 4, 0,    0,    0,    0xB8, 1,    0,    0,    0,
                    0xBA, 7,    0,    0,    0, 0x48, 0x89, 0x45, 0xB0, 0x48, 0x89, 0x55, 0xB8};
  EXPECT_EQ(f.发文([](auto& e) { e.生成退栈到(0); }), x86测试::十六(连({{0x48, 0x8B, 0x95, 0x60, 0xFF, 0xFF, 0xFF},
                                                                        头设,
                                                                        {0x48, 0x8B, 0x55, 0x80},
                                                                        头设,
                                                                        常7,
                                                                        {0x48, 0x8B, 0x55, 0xA0},
                                                                        头设})));
  EXPECT_EQ(f.后端.尝试栈.size(), 3u);
  EXPECT_EQ(f.后端.作用域.size(), 1u);
  EXPECT_TRUE(f.发([](auto& e) { e.生成退栈到(3); }).empty());
  EXPECT_EQ(f.发([](auto& e) { e.生成退栈到(2); }), 连({{0x48, 0x8B, 0x95, 0x60, 0xFF, 0xFF, 0xFF}, 头设}));
}

TEST(X86Exceptions, StructCheckWalksThePrototypeChain) {
  夹具 f;
  const int64_t 址 = 生成abi::ELF全局基 + 0x9010;
  字节 b = f.发([](auto& e) { e.检查结构值(0x9010, "点"); });
  字节 期望 = {0x83, 0xF8, 0x05, 0x0F, 0x85, 0, 0, 0, 0, 0x4C, 0x8B, 0x42, 0x18, 0x48, 0xB9};
  for (int i = 0; i < 8; ++i) 期望.push_back(static_cast<uint8_t>(址 >> (8 * i)));
  期望 = 连({期望,
             {0x48, 0x8B, 0x09, 0x49, 0x83, 0xF8, 0x00, 0x0F, 0x84, 0,    0,    0, 0, 0x4C, 0x39, 0xC1,
              0x0F, 0x84, 0,    0,    0,    0,    0x4D, 0x8B, 0x40, 0x18, 0xE9, 0, 0, 0,    0,    0xB8,
              3,    0,    0,    0,    0x48, 0xBA, 0,    0,    0,    0,    0,    0, 0, 0},
             调用});
  EXPECT_EQ(b, 期望);
  const std::vector<std::string> 跳 = f.目标();
  ASSERT_EQ(跳.size(), 5u);
  EXPECT_EQ(跳[4], "rt错误值");
  auto 位 = [&](const std::string& 名) { return *f.后端.标.位置(名) - static_cast<int64_t>(f.起); };
  EXPECT_EQ(位(跳[0]), 位(跳[1]));  // the tag test and the end of the chain share the error path
  EXPECT_EQ(位(跳[0]), 54);         // at mov eax, 3
  EXPECT_EQ(位(跳[3]), 26);         // the chain label: cmp r8, 0
  EXPECT_EQ(位(跳[2]), static_cast<int64_t>(b.size()));
  EXPECT_EQ(f.后端.加串("类型标注不符:要求结构体「点」"), f.后端.待补.back().偏);
}

TEST(X86Exceptions, InterfaceCheckPassesValueTableAndName) {
  夹具 f;
  const int64_t 址 = 生成abi::ELF全局基 + 0x9018;
  字节 期望 = {0x48, 0x89, 0x45, 0xB0, 0x48, 0x89, 0x55, 0xB8, 0x48, 0x83, 0xEC, 0x30,
               0x48, 0x8B, 0x45, 0xB0, 0x48, 0x89, 0x04, 0x24, 0x48, 0x8B, 0x55, 0xB8,
               0x48, 0x89, 0x54, 0x24, 0x08, 0xB8, 5,    0,    0,    0,    0x48, 0xB9};
  for (int i = 0; i < 8; ++i) 期望.push_back(static_cast<uint8_t>(址 >> (8 * i)));
  期望 = 连({期望,
             {0x48, 0x8B, 0x09, 0x48, 0x89, 0x44, 0x24, 0x10, 0x48, 0x89, 0x4C, 0x24, 0x18,
              0xB8, 3,    0,    0,    0,    0x48, 0xBA, 0,    0,    0,    0,    0,    0,
              0,    0,    0x48, 0x89, 0x44, 0x24, 0x20, 0x48, 0x89, 0x54, 0x24, 0x28},
             调用,
             {0x48, 0x83, 0xC4, 0x30}});
  EXPECT_EQ(f.发([](auto& e) { e.检查接口值(0x9018, "可画"); }), 期望);
  EXPECT_EQ(f.目标(), std::vector<std::string>{"fn:#原生运行时:原生_接口检查"});
  EXPECT_EQ(f.后端.槽, 5);
}

}  // namespace
