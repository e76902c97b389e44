// Outputs of the x86-64 class generators that a program run cannot show:
// signature texts naming classes and interfaces, and the lazy defaults of a
// constructor's function value.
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

struct 夹具 {
  载入测试::环境设定 缓存{"TKC_CACHE_DIR", "off"};
  载入测试::环境设定 库{"TKC_STDLIB", "内嵌"};
  std::unique_ptr<x86::原生x86后端> 后端;
  explicit 夹具(std::string_view 源 = "") {
    后端 = std::make_unique<x86::原生x86后端>(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "t.tk");
  }
  // The code from 起 to the end, fixups left open.
  字节 码自(size_t 起) {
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
    EXPECT_EQ(b.函数签名文本(&r), e.文);
  }
  const 载入模块& t = *b.当前模块;
  EXPECT_EQ(b.接口方法签名文本(t, t.接口[0]->方法[0]), "1:F:2:整数R0:");

  函数记录 坏;
  坏.参数 = 池.列自<文本>({"a", "b"});
  坏.参数类型 = 池.列自<文本>({"无甲", "无乙"});
  坏.模块 = "t";
  坏.行 = 7;
  EXPECT_EQ(载入测试::错误文本([&] { b.函数签名文本(&坏); }), "第 7 行:未知类型名「无甲」");
}

// A constructor's lazy defaults: flag 1024, and the default array holds
// function values of the field-default functions.
TEST(X86ClassCodegen, LazyDefaultsOfAConstructor) {
  夹具 f("类 点:\n    属性 横 = 1\n    属性 纵 = 2\n");
  x86::原生x86后端& b = *f.后端;
  b.载入器.载入运行时();
  b.载入器.载入模块树();
  b.当前模块 = *b.模块表.找("t");
  const 函数记录* 构 = *b.当前模块->函数表.找("#构造:点");
  const size_t 起 = b.码.缓长();
  b.生成参数元数据(构, -0x80);
  const 字节 码 = f.码自(起);
  // flags 0x400: lazy, minimum 0
  EXPECT_EQ((字节(码.begin(), 码.begin() + 9)), (字节{0x48, 0x8B, 0x55, 0x88, 0xB9, 0x00, 0x04, 0, 0}));
  // the array literal of two function values: each built from the label of
  // its field-default function
  size_t 值数 = 0;
  for (const auto& 补 : b.待补)
    if (补.类 == 补类::codeabs64) {
      const std::string_view 名 = b.标.名(补.标);
      EXPECT_TRUE(名 == "fn:t:#字段默认:点:0" || 名 == "fn:t:#字段默认:点:1") << 名;
      ++值数;
    }
  EXPECT_EQ(值数, 2u);
}
