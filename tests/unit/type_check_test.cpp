// The static type checker over parsed expressions, with a fixed view of
// names: x is an unannotated variable, n a parameter annotated 整数, 点 a
// struct and f, g functions of the module 主.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "middle/type_check.h"
#include "support/compile_error.h"

namespace {

using namespace 类型检查;

const std::string 函数源 =
    "函数 f(a 字符串, *r 整数):\n    返回 a\n"
    "函数 g() -> 字符串:\n    返回 \"s\"\n"
    "结构体 点 {x, y}\n";

class 测试环境 final : public 检查环境 {
 public:
  测试环境() : 模块_(语法器::解析(词法器::词法(函数源), 函数源)) {}

  std::string_view 当前模块名() override { return "主"; }
  bool 查绑定(std::string_view 名, 名绑定& 出) override {
    if (名 == "x") return true;
    if (名 == "n") {
      出.标注 = "整数";
      return true;
    }
    return false;
  }
  结构引用 当前类() override { return {}; }
  bool 取址(std::string_view) override { return false; }
  std::optional<函数声明> 找函数(std::string_view 名) override {
    for (const 函数记录& r : 模块_.函数) {
      if (r.名 != 名) continue;
      函数声明 d;
      d.名 = r.名;
      d.模块 = "主";
      d.参数数 = r.参数.size();
      d.变参 = r.变参;
      d.变参元素类型 = r.变参元素类型;
      d.返回类型 = r.返回类型;
      d.类型文 = &r.参数类型;
      return d;
    }
    return std::nullopt;
  }
  结构引用 找结构体(std::string_view 名) override {
    for (const 结构体记录& s : 模块_.结构体)
      if (s.名 == 名) return {&s, "主"};
    return {};
  }
  bool 是模块引用(std::string_view) override { return false; }
  std::optional<函数声明> 找限定函数(std::string_view, std::string_view, int64_t) override { return std::nullopt; }
  结构引用 找限定结构体(std::string_view, std::string_view, int64_t) override { return {}; }
  结构引用 找类型结构体(std::string_view 名, std::string_view, int64_t) override { return 找结构体(名); }
  接口引用 找类型接口(std::string_view, std::string_view, int64_t) override { return {}; }

 private:
  模块记录 模块_;
};

// The value of "变量 t = <expr>", parsed on line 1.
const 节点* 表达式(std::string_view 式) {
  static std::deque<std::string> 源;
  static std::deque<模块记录> 模块;
  const std::string& s = 源.emplace_back("变量 t = " + std::string(式) + "\n");
  模块记录& m = 模块.emplace_back(语法器::解析(词法器::词法(s), s));
  return m.语句.at(0)->as<变量节点>()->init;
}

// The error text a check throws, or the empty text.
template <class F>
std::string 错误(F&& f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return {};
}

std::string 种文(const 类型& t) { return t ? std::string(种名(t->种)) : "无"; }

TEST(TypeCheck, BinaryOperatorOperands) {
  const std::pair<std::string_view, std::string_view> 表[] = {
      {"1 == \"a\"", ""},
      {"x && \"a\"", ""},
      {"x % 2.0", "第 1 行:类型不符:位运算或取模的右值必须是整数，得到 浮点"},
      {"x % 2", ""},
      {"1.5 % 2", "第 1 行:类型不符:位运算或取模的左值必须是整数，得到 浮点"},
      {"\"a\" + 1", ""},
      {"1.5 + \"a\"", ""},
      {"[1] + [2]", ""},
      {"\"a\" + 真", "第 1 行:类型不符:运算符的操作数类型不支持，得到 字符串"},
      {"[1] + \"a\"", "第 1 行:类型不符:运算符的操作数类型不支持，得到 数组"},
      {"真 + 1", "第 1 行:类型不符:运算符的操作数类型不支持，得到 布尔"},
      {"x + [1]", ""},
      {"x < \"a\"", ""},
      {"x - \"a\"", "第 1 行:类型不符:运算符的操作数类型不支持，得到 字符串"},
      {"\"a\" < \"b\"", ""},
      {"1 < \"a\"", "第 1 行:类型不符:运算符的操作数类型不支持，得到 字符串"},
      {"n * g()", "第 1 行:类型不符:运算符的操作数类型不支持，得到 字符串"},
  };
  for (auto [式, 期望] : 表) {
    测试环境 e;
    const 节点* n = 表达式(式);
    EXPECT_EQ(错误([&] { 检查二元(e, n->as<二元节点>()); }), 期望) << 式;
  }
}

TEST(TypeCheck, UnaryOperandsAndBuiltinCalls) {
  const std::pair<std::string_view, std::string_view> 一元[] = {
      {"-\"a\"", "第 1 行:类型不符:负号需要数值，得到 字符串"},
      {"-x", ""},
      {"~1.5", "第 1 行:类型不符:按位取反需要整数，得到 浮点"},
      {"~n", ""},
  };
  for (auto [式, 期望] : 一元) {
    测试环境 e;
    EXPECT_EQ(错误([&] { 检查表达式(e, 表达式(式)); }), 期望) << 式;
  }
  const std::pair<std::string_view, std::string_view> 内置[] = {
      {"长度(5)", "第 1 行:类型不符:长度需要字符串、数组或字典，得到 整数"},
      {"len(5)", "第 1 行:类型不符:长度需要字符串、数组或字典，得到 整数"},
      {"长度(x)", ""},
      {"get(3, \"k\")", "第 1 行:类型不符:取需要字典，得到 整数"},
      {"删除({}, [1])", "第 1 行:类型不符:删除的键必须是整数、浮点、字符串或布尔，得到 数组"},
      {"取(x, nil)", "第 1 行:类型不符:取的键必须是整数、浮点、字符串或布尔，得到 空值"},
      {"包含([1], [1])", ""},
      {"包含({}, [1])", "第 1 行:类型不符:包含的键必须是整数、浮点、字符串或布尔，得到 数组"},
      {"追加(\"a\", 1)", "第 1 行:类型不符:追加需要数组，得到 字符串"},
  };
  for (auto [式, 期望] : 内置) {
    测试环境 e;
    EXPECT_EQ(错误([&] { 检查内置调用(e, 表达式(式)->as<调用节点>()); }), 期望) << 式;
  }
}

TEST(TypeCheck, InferenceByKindAndBudget) {
  const std::pair<std::string_view, std::string_view> 表[] = {
      {"1 / 2", "浮点"},      {"1 - 2", "整数"},    {"1 * 2.5", "浮点"},   {"\"a\" + 1", "字符串"},
      {"\"a\" + 真", "无"},   {"x < 1", "布尔"},    {"x % x", "整数"},     {"-\"a\"", "无"},
      {"[1] + [2]", "数组"},  {"`a${x}`", "字符串"}, {"n", "整数"},        {"x", "无"},
      {"g()", "字符串"},      {"f(\"a\")", "无"},   {"长度(x)", "整数"},   {"点(1, 2)", "类"},
      {"点", "字典"},         {"f", "函数"},        {"&x", "指针"},        {"nil", "空值"},
  };
  for (auto [式, 期望] : 表) {
    测试环境 e;
    EXPECT_EQ(种文(推断(e, 表达式(式), 64)), 期望) << 式;
  }
  测试环境 e;
  EXPECT_EQ(种文(推断(e, 表达式(std::string(63, '-') + "n"), 64)), "整数");
  EXPECT_EQ(种文(推断(e, 表达式(std::string(64, '-') + "n"), 64)), "无");
  EXPECT_EQ(种文(推断(e, 表达式("1"), 0)), "无");
}

TEST(TypeCheck, AnnotationsAndArguments) {
  测试环境 e;
  EXPECT_EQ(错误([&] { 检查(e, "整数", 表达式("\"a\""), 5, "y"); }), "第 5 行:类型不符:「y」要求 整数，得到 字符串");
  EXPECT_EQ(错误([&] { 检查(e, "浮点", 表达式("1"), 5, "y"); }), "第 5 行:类型不符:「y」要求 浮点，得到 整数");
  EXPECT_EQ(错误([&] { 检查(e, "套接字", 表达式("1"), 5, "y"); }), "");
  EXPECT_EQ(错误([&] { 检查(e, "任意", 表达式("\"a\""), 5, "y"); }), "");
  EXPECT_EQ(错误([&] { 检查(e, "字符串", 表达式("x"), 5, "y"); }), "");
  EXPECT_EQ(错误([&] { 检查(e, "字符串", 表达式("nil"), 5, "y"); }), "第 5 行:类型不符:「y」要求 字符串，得到 空值");
  EXPECT_EQ(错误([&] { 检查(e, "点", 表达式("点(1, 2)"), 5, "y"); }), "");
  EXPECT_EQ(错误([&] { 检查(e, "字典", 表达式("点(1, 2)"), 5, "y"); }), "");
  EXPECT_EQ(错误([&] { 检查(e, "点", 表达式("{}"), 5, "y"); }), "第 5 行:类型不符:「y」要求 主.点，得到 字典");
  EXPECT_EQ(错误([&] { 检查(e, "列表", 表达式("x"), 7, "y"); }), "第 7 行:未知类型名「列表」");

  // f(a 字符串, *r 整数): the elements of the rest parameter are checked one by one.
  auto f调用 = [&](std::string_view 式) {
    auto* c = 表达式(式)->as<调用节点>();
    return 错误([&] { 检查实参(e, *e.找函数("f"), "主", {c->参数.begin(), c->参数.size()}, 9, false); });
  };
  EXPECT_EQ(f调用("f(\"a\", 1, 2, \"z\")"), "第 9 行:类型不符:第 4 个参数要求 整数，得到 字符串");
  EXPECT_EQ(f调用("f(1)"), "第 9 行:类型不符:第 1 个参数要求 字符串，得到 整数");
  EXPECT_EQ(f调用("f(x, g())"), "第 9 行:类型不符:第 2 个参数要求 整数，得到 字符串");
  EXPECT_EQ(f调用("f(...x, 1)"), "");
}

TEST(TypeCheck, CalleesThatCannotBeCalled) {
  测试环境 e;
  auto 查 = [&](std::string_view 式) {
    const 节点* n = 表达式(式);
    return 错误([&] { 检查可调用(n, 求调用目标(e, n, 64)); });
  };
  EXPECT_EQ(查("n(1)"), "第 1 行:类型不符:调用目标必须是函数，得到 整数");
  EXPECT_EQ(查("x(1)"), "");
  EXPECT_EQ(查("f(1)"), "");
  EXPECT_EQ(查("点(1, 2)"), "");
  EXPECT_EQ(查("长度(1)"), "");
}

}  // namespace
