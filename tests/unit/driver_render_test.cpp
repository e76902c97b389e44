#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "driver/driver.h"

using namespace 原生驱动;

namespace {
// A scratch directory with source files, removed afterwards.
class 渲染 : public ::testing::Test {
 protected:
  void SetUp() override {
    char 模板[] = "/tmp/tovik-render-XXXXXX";
    ASSERT_NE(::mkdtemp(模板), nullptr);
    目录 = 模板;
  }
  void TearDown() override { std::filesystem::remove_all(目录); }
  std::string 写(const std::string& 名, const std::string& 内容) {
    const std::string p = 目录 + "/" + 名;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << 内容;
    return p;
  }
  std::string 目录;
};
}  // namespace

TEST_F(渲染, WorkedExampleCaretByDisplayWidth) {
  const std::string a = 写("a.tk", "x = 1\n\n    打印(计数)\n");
  EXPECT_EQ(渲染编译错(a, "第 3 行: 未定义的变量「计数」"),
            a + ":3:8: 错误:未定义的变量「计数」\n"
                "        打印(计数)\n" +
                std::string(4 + 9, ' ') + "^");
}

TEST_F(渲染, ModulePrefixNamesAndQuotesTheModuleFile) {
  const std::string a = 写("a.tk", "\n\n主程序\n");
  const std::string b = 写("m/b.tk", "\n\n    打印(计数)\n");
  EXPECT_EQ(渲染编译错(a, "模块「" + b + "」第 3 行: 未定义的变量「计数」"),
            b + ":3:8: 错误:未定义的变量「计数」\n        打印(计数)\n" + std::string(13, ' ') + "^");
  // No located message after the prefix: module fallback.
  EXPECT_EQ(渲染编译错(a, "模块「" + b + "」原生后端:坏了"), b + ":原生后端:坏了");
  // A prefix naming the source itself takes the plain fallback.
  EXPECT_EQ(渲染编译错(a, "模块「" + a + "」坏了"), a + ":模块「" + a + "」坏了");
  // No closing bracket: no prefix, plain fallback.
  EXPECT_EQ(渲染编译错(a, "模块「m/b.tk 第 3 行: x"), a + ":模块「m/b.tk 第 3 行: x");
  // The module's own line numbers are used, not the source's.
  EXPECT_EQ(渲染编译错(a, "模块「" + b + "」第 9 行: 远"), b + ":9: 错误:远");
}

TEST_F(渲染, CaretPlacement) {
  const std::string p = 写("c.tk",
                           "\t\t值 = 计数器 + 计数\n"   // 1: name inside a longer word
                           "  中文 x\n"                 // 2: no name in the detail
                           "   \n"                      // 3: blanks only
                           "\n"                         // 4: empty
                           "计数 = 1\n"                 // 5: name at the very start
                           "a\x1b" "b\r\n"              // 6: control byte, CRLF end
                           "\t名\n");                   // 7: tab kept, caret under name
  struct {
    std::string 消息, 期望;
  } 例[] = {
      {"第 1 行: 未定义「计数」", ":1:7: 错误:未定义「计数」\n    \t\t值 = 计数器 + 计数\n" + std::string(4 + 5, ' ') + "^"},
      {"第 2 行: 坏了", ":2:3: 错误:坏了\n      中文 x\n" + std::string(6, ' ') + "^"},
      {"第 2 行: 空「」", ":2:3: 错误:空「」\n      中文 x\n" + std::string(6, ' ') + "^"},
      {"第 2 行: 无「没有」", ":2:3: 错误:无「没有」\n      中文 x\n" + std::string(6, ' ') + "^"},
      {"第 2 行: 是「x」", ":2:6: 错误:是「x」\n      中文 x\n" + std::string(4 + 7, ' ') + "^"},
      {"第 3 行: 空行", ":3:4: 错误:空行\n       \n" + std::string(7, ' ') + "^"},
      {"第 4 行: 空行", ":4:1: 错误:空行\n    \n    ^"},
      {"第 5 行: 重复「计数」", ":5:1: 错误:重复「计数」\n    计数 = 1\n    ^"},
      {"第 6 行: 「b」", ":6:3: 错误:「b」\n    a?b\n      ^"},
      {"第 7 行: 「名」", ":7:2: 错误:「名」\n    \t名\n    ^"},
      {"第 8 行: 文件末尾的空行", ":8:1: 错误:文件末尾的空行\n    \n    ^"},
  };
  for (const auto& e : 例) EXPECT_EQ(渲染编译错(p, e.消息), p + e.期望) << e.消息;
}

TEST_F(渲染, ShortFormAndFallbacks) {
  const std::string p = 写("s.tk", "一\n二\n");
  const std::string 缺 = 目录 + "/无此文件.tk";
  struct {
    std::string 源, 消息, 期望;
  } 例[] = {
      // Line outside the file or unreadable file: short form.
      {p, "第 0 行: 零", p + ":0: 错误:零"},
      {p, "第 -2 行: 负", p + ":-2: 错误:负"},
      {p, "第 9 行: 远", p + ":9: 错误:远"},
      {缺, "第 1 行: 读不到", 缺 + ":1: 错误:读不到"},
      // The number is printed anew; only one leading space of the detail goes.
      {缺, "第 007 行:  两个空格", 缺 + ":7: 错误: 两个空格"},
      {缺, "第 \t5  行:紧贴", 缺 + ":5: 错误:紧贴"},
      {缺, "第 3 行:", 缺 + ":3: 错误:"},
      // Not a located message: plain fallback.
      {p, "第 x 行: 字母", p + ":第 x 行: 字母"},
      {p, "第 +3 行: 正号", p + ":第 +3 行: 正号"},
      {p, "第 99999999999999999999 行: 太大", p + ":第 99999999999999999999 行: 太大"},
      {p, "第  行: 空", p + ":第  行: 空"},
      {p, "第 行: 无数", p + ":第 行: 无数"},
      {p, "第 3 行\xEF\xBC\x9A全角", p + ":第 3 行\xEF\xBC\x9A全角"},
      {p, "第 3 行", p + ":第 3 行"},
      {p, "原生后端:内部错误", p + ":原生后端:内部错误"},
      {p, "42", p + ":42"},
      // A lexer text already laid out gains the path in front.
      {p, "2:1: 错误:坏字符\n    二\n    ^", p + ":2:1: 错误:坏字符\n    二\n    ^"},
      // Control characters outside the quoted line reach the output unchanged.
      {缺, "第 1 行: a\x1b" "b", 缺 + ":1: 错误:a\x1b" "b"},
  };
  for (const auto& e : 例) EXPECT_EQ(渲染编译错(e.源, e.消息), e.期望) << e.消息;
}

TEST(CleanDiagnostic, ReplacesControlBytesOnly) {
  EXPECT_EQ(清洗诊断(std::string("a\0b\x08\t\n\r\x1f\x7f\x20~", 11)), "a?b?\t???? ~");
  EXPECT_EQ(清洗诊断("中\xC2\x85文"), "中\xC2\x85文");  // C1 controls pass
}
