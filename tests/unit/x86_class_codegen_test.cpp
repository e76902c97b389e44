// Exact outputs of the x86-64 class and call generators that a program run
// cannot show: signature texts, the bound-call bridge routine, a call
// through it, and the parameter metadata of a function value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules_test_util.h"
#include "support/compile_error.h"

namespace {

using 字节 = std::vector<uint8_t>;

// Bytes with rel32 fields to labels: 落(名) marks a place, 跳(名) leaves four
// bytes that 解() fills with the distance from their end to the place.
struct 期望码 {
  字节 b;
  std::vector<std::pair<size_t, std::string>> 洞;
  std::vector<std::pair<std::string, int64_t>> 处;
  期望码& 加(std::initializer_list<int> x) {
    for (int v : x) b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  期望码& 落(const std::string& n) {
    处.emplace_back(n, static_cast<int64_t>(b.size()));
    return *this;
  }
  期望码& 跳(const std::string& n) {
    洞.emplace_back(b.size(), n);
    b.insert(b.end(), 4, 0);
    return *this;
  }
  字节 解() const {
    字节 r = b;
    for (const auto& [位, 名] : 洞)
      for (const auto& [n, p] : 处)
        if (n == 名) {
          const int64_t d = p - static_cast<int64_t>(位 + 4);
          for (int i = 0; i < 4; ++i) r[位 + i] = static_cast<uint8_t>(d >> (8 * i));
        }
    return r;
  }
};

struct 夹具 {
  载入测试::环境设定 缓存{"TKC_CACHE_DIR", "off"};
  载入测试::环境设定 库{"TKC_STDLIB", "内嵌"};
  std::unique_ptr<x86::原生x86后端> 后端;
  explicit 夹具(std::string_view 源 = "") {
    后端 = std::make_unique<x86::原生x86后端>(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "t.tk");
  }
  // The code from 起 to the end, its rel32 fields resolved.
  字节 码自(size_t 起) {
    后端->回填();
    const auto& b = 后端->码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
};

}  // namespace

TEST(X86ClassCodegen, SignatureTexts) {
  夹具 f("结构体 点 { x }\n接口 可画:\n    画(n 整数)\n");
  x86::原生x86后端& b = *f.后端;
  b.载入器.载入运行时();
  b.载入器.载入模块树();
  b.当前模块 = *b.模块表.找("t");
  节点池& 池 = b.池();
  struct 例 {
    std::vector<文本> 参数, 类型;
    bool 变参;
    文本 元素, 返回;
    std::string 文;
  };
  const 例 表[] = {
      {{"a", "b"}, {"整数", "整数"}, false, "", "整数", "2:F:2:整数2:整数R2:整数"},
      {{"s"}, {"字符串"}, false, "", "整数", "1:F:3:字符串R2:整数"},
      {{"本", "x", "y", "z"}, {}, false, "", "", "3:F:0:0:0:R0:"},
      {{}, {}, false, "", "字典", "0:F:R2:字典"},
      {{"本"}, {""}, false, "", "", "0:F:R0:"},
      {{"本", "p", "q"}, {"", "点", ""}, false, "", "", "2:F:5:类:t.点0:R0:"},
      {{"s", "r"}, {"字符串", "数组"}, true, "整数", "可画", "2:V:3:字符串2:整数R7:接口:t.可画"},
      {{"a", "b"}, {"套接字", "任意"}, false, "", "t.点", "2:F:2:整数0:R5:类:t.点"},
  };
  for (const 例& e : 表) {
    函数记录 r;
    r.参数 = 池.列自(e.参数);
    r.参数类型 = 池.列自(e.类型);
    r.变参 = e.变参;
    r.变参元素类型 = e.元素;
    r.返回类型 = e.返回;
    r.模块 = "t";
    r.行 = 3;
    EXPECT_EQ(b.函数签名文本(r), e.文);
  }
  const 载入模块& t = *b.当前模块;
  EXPECT_EQ(b.接口方法签名文本(t, t.接口[0]->方法[0]), "1:F:2:整数R0:");

  函数记录 坏;
  坏.参数 = 池.列自<文本>({"a", "b"});
  坏.参数类型 = 池.列自<文本>({"无甲", "无乙"});
  坏.模块 = "t";
  坏.行 = 7;
  EXPECT_EQ(载入测试::错误文本([&] { b.函数签名文本(坏); }), "第 7 行:未知类型名「无甲」");
}

TEST(X86ClassCodegen, BoundCallBridgeRoutine) {
  夹具 f;
  x86::原生x86后端& b = *f.后端;
  const size_t 起 = b.码.缓长();
  b.生成绑定调用桥();
  b.落标("fn:#原生运行时:原生_绑定实参");
  b.发字节(0xC3);
  期望码 e;
  e.加({0x55, 0x48, 0x89, 0xE5, 0x48, 0x81, 0xEC, 0xC0, 0, 0, 0, 0xB8, 0, 0, 0, 0, 0x49, 0x89, 0xE2});
  e.落("L1").加({0x49, 0x89, 0x02, 0x49, 0x89, 0x42, 0x08, 0x49, 0x83, 0xC2, 0x10, 0x49, 0x39, 0xEA, 0x0F, 0x85});
  e.跳("L1");
  e.加({0xB8, 7, 0, 0, 0, 0x48, 0x89, 0x45, 0xB0, 0x48, 0x89, 0x7D, 0xB8, 0x48, 0x89, 0x04, 0x24, 0x48, 0x89, 0x7C,
        0x24, 0x08, 0x48, 0x89, 0x4D, 0x90, 0x48, 0x89, 0x4D, 0x98, 0x48, 0x89, 0x75, 0xA0, 0xB8, 4, 0, 0, 0, 0x48,
        0x89, 0x44, 0x24, 0x10, 0x48, 0x8D, 0x55, 0x90, 0x48, 0x89, 0x54, 0x24, 0x18, 0xB8, 2, 0, 0, 0, 0x4D, 0x85,
        0xC9, 0x0F, 0x84});
  e.跳("L2").加({0xB8, 5, 0, 0, 0});
  e.落("L2").加({0x48, 0x89, 0x44, 0x24, 0x20, 0x4C, 0x89, 0x4C, 0x24, 0x28, 0xB8, 1, 0, 0, 0, 0x48, 0x89, 0x44, 0x24,
                 0x30, 0x4C, 0x89, 0x44, 0x24, 0x38, 0xE8});
  e.跳("绑定");
  e.加({0x4C, 0x8B, 0x42, 0x10, 0x4C, 0x8B, 0x0A, 0x48, 0x81, 0xEC, 0, 4, 0, 0, 0x48, 0x89, 0xE1});
  e.落("L3").加({0x41, 0x83, 0xF9, 0x00, 0x0F, 0x84});
  e.跳("L4");
  e.加({0x49, 0x8B, 0x00, 0x48, 0x89, 0x01, 0x49, 0x8B, 0x40, 0x08, 0x48, 0x89, 0x41, 0x08, 0x49, 0x83, 0xC0, 0x10,
        0x48, 0x83, 0xC1, 0x10, 0x49, 0x83, 0xC1, 0xFF, 0xE9});
  e.跳("L3");
  e.落("L4").加({0x4C, 0x8B, 0x5D, 0xB8, 0x41, 0xFF, 0x13, 0x48, 0x89, 0xEC, 0x5D, 0xC3});
  e.落("绑定").加({0xC3});
  EXPECT_EQ(f.码自(起), e.解());
  EXPECT_EQ(b.标.位置("rt绑定调用"), std::optional<int64_t>(static_cast<int64_t>(起)));
}

// A method call's binder block with two staged arguments, once the bridge
// exists: the arguments on the stack, the five registers, the line store.
TEST(X86ClassCodegen, CallThroughTheBridge) {
  夹具 f;
  x86::原生x86后端& b = *f.后端;
  b.落标("rt绑定调用");
  b.发字节(0xC3);
  const size_t 起 = b.码.缓长();
  节点池& 池 = b.池();
  auto* a0 = 池.新<x86::槽值节点>(x86::种_槽值, 1);
  a0->槽 = -0x90;
  auto* a1 = 池.新<x86::槽值节点>(x86::种_槽值, 1);
  a1->槽 = -0xA0;
  节点* 参[] = {a0, a1};
  b.调用跟踪行 = 76;
  b.生成动态绑定调用(-0x80, 参, -0x60, 1, 76);
  期望码 e;
  e.处.emplace_back("桥", -1);  // the bridge's label lies just before the call site
  e.加({0x48, 0x83, 0xEC, 0x20, 0x48, 0x8B, 0x85, 0x70, 0xFF, 0xFF, 0xFF, 0x48, 0x8B, 0x95, 0x78, 0xFF, 0xFF, 0xFF,
        0x48, 0x89, 0x04, 0x24, 0x48, 0x89, 0x54, 0x24, 0x08, 0x48, 0x8B, 0x85, 0x60, 0xFF, 0xFF, 0xFF, 0x48, 0x8B,
        0x95, 0x68, 0xFF, 0xFF, 0xFF, 0x48, 0x89, 0x44, 0x24, 0x10, 0x48, 0x89, 0x54, 0x24, 0x18, 0x48, 0x89, 0xE6,
        0xB9, 2, 0, 0, 0, 0x48, 0x8B, 0x7D, 0x88, 0x41, 0xB9, 0, 0, 0, 0, 0x4C, 0x8B, 0x4D, 0xA8, 0x41, 0xB8, 1, 0, 0,
        0, 0x48, 0xC7, 0x45, 0xC0, 0x4C, 0, 0, 0, 0xE8});
  e.跳("桥");
  e.加({0x48, 0x83, 0xC4, 0x20});
  EXPECT_EQ(f.码自(起), e.解());
}

TEST(X86ClassCodegen, ParameterMetadata) {
  夹具 f;
  x86::原生x86后端& b = *f.后端;
  节点池& 池 = b.池();
  函数记录 m;
  m.参数 = 池.列自<文本>({"本"});
  m.隐式本 = true;
  const size_t 起 = b.码.缓长();
  b.生成参数元数据(m, -0x80);
  EXPECT_EQ(f.码自(起), (字节{0x48, 0x8B, 0x55, 0x88, 0xB9, 6, 0, 0, 0, 0x48, 0x89, 0x4A, 0x20, 0xB9, 0, 0, 0, 0, 0x48,
                             0x89, 0x4A, 0x28}));
}
