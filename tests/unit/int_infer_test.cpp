// Integer inference over parsed functions, in-place folding of literal trees
// and the compile-time value of float literal texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "middle/int_infer.h"
#include "parser_test_util.h"

namespace {

using 语法测试::解析源;

// The integer names of the first function of the source, sorted.
std::vector<std::string> 整名之(std::string_view 源, std::vector<std::string_view> 捕获 = {}) {
  模块记录 m = 解析源(源);
  整推::推断记录 r = 整推::准备(m.函数.at(0), 捕获, nullptr);
  整规则::整名表 s = 整推::求解(r);
  std::vector<std::string> v(s.begin(), s.end());
  std::sort(v.begin(), v.end());
  return v;
}

using 名单 = std::vector<std::string>;

TEST(整数推断, 定义与赋值决定整数名) {
  struct 例 {
    const char* 源;
    名单 期望;
  };
  const 例 表[] = {
      {"函数 f():\n    变量 x = 0\n    x = x + 1\n    返回 x\n", {"x"}},
      {"函数 f():\n    变量 x = 0\n    x = x / 2\n", {}},
      {"函数 f():\n    变量 x = 0\n    x /= 2\n", {}},
      {"函数 f():\n    变量 x = 0\n    x %= 3\n    x <<= 1\n    x &= \"s\"\n", {"x"}},
      {"函数 f():\n    变量 x = 1.5\n", {}},
      {"函数 f():\n    变量 x = g()\n", {}},
      {"函数 f():\n    变量 x 整数 = g()\n", {"x"}},
      // a name that becomes a string takes the names built on it along
      {"函数 f():\n    变量 y = 0\n    变量 x = y + 1\n    y = \"a\"\n", {}},
      {"函数 f():\n    变量 a = 0\n    变量 b = a\n    变量 c = -b * 2\n    a = 0.5\n", {}},
      {"函数 f():\n    变量 x = 0\n    变量 y = x\n    x = y\n", {"x", "y"}},
      {"函数 f():\n    变量 x = 0\n    变量 y = x + 1\n    x = y\n    y = 1.0\n", {}},
      {"函数 f(a, b):\n    变量 z = a & b\n", {"z"}},
      // one branch an integer, the other a string
      {"函数 f(c):\n    变量 v = 0\n    如果 c:\n        v = v + 1\n    否则:\n        v = \"串\"\n", {}},
      {"函数 f(n):\n    循环 i 从 1 到 n:\n        打印(i)\n", {"i"}},
      {"函数 f(n):\n    循环 i 从 1 到 n:\n        i = 0.5\n", {}},
      {"函数 f(a 整数, b, c 字符串):\n    返回 a + b\n", {"a"}},
      {"函数 f(a 整数):\n    a = \"x\"\n", {}},
      {"函数 f():\n    变量 x = 1\n    如果 真:\n        变量 x = 1.0\n", {}},
  };
  for (const 例& e : 表) EXPECT_EQ(整名之(e.源), e.期望) << e.源;
}

TEST(整数推断, 逃逸的名字不参与) {
  // address taken, mentioned in a lambda, a catch or for-each variable
  EXPECT_EQ(整名之("函数 f():\n    变量 x = 1\n    变量 p = &x\n"), 名单{});
  EXPECT_EQ(整名之("函数 f():\n    变量 x = 1\n    变量 y = 2\n    变量 g = () => x\n"), 名单{"y"});
  EXPECT_EQ(整名之("函数 f():\n    变量 e = 1\n    尝试:\n        打印(1)\n    捕捉 e:\n        打印(e)\n"), 名单{});
  EXPECT_EQ(整名之("函数 f(a):\n    变量 v = 1\n    循环 v 在 a:\n        打印(v)\n"), 名单{});
  EXPECT_EQ(整名之("函数 f():\n    变量 x = 1\n", {"x"}), 名单{});
  // calling or reading a member named like a local excludes nothing
  EXPECT_EQ(整名之("函数 f(o):\n    变量 g = 1\n    g(1)\n    打印(o.g)\n"), 名单{"g"});
}

TEST(整数推断, 候选与依赖) {
  模块记录 m = 解析源("函数 f(a 整数, b):\n    变量 a = 1\n    变量 c = 2\n    变量 c = 3\n");
  整推::推断记录 r = 整推::准备(m.函数.at(0), {}, nullptr);
  EXPECT_EQ(r.候选, (名单{"a", "c"}));
  EXPECT_TRUE(r.排除.count("b"));

  模块记录 e = 解析源("变量 z = x + -(y * 2)\n变量 w = x / y\n变量 v = x + x\n");
  整推::依赖表 表;
  整推::记整依赖(e.语句[0]->as<变量节点>()->init, "z", 表);
  整推::记整依赖(e.语句[1]->as<变量节点>()->init, "w", 表);
  EXPECT_EQ(表["x"], 名单{"z"});
  EXPECT_EQ(表["y"], 名单{"z"});
  整推::依赖表 表2;
  整推::记整依赖(e.语句[2]->as<变量节点>()->init, "v", 表2);
  EXPECT_EQ(表2["x"], (名单{"v", "v"}));
}

// The float names of the first function of the source, sorted.
std::vector<std::string> 浮名之(std::string_view 源) {
  模块记录 m = 解析源(源);
  整推::推断记录 r = 整推::准备(m.函数.at(0), {}, nullptr);
  整规则::整名表 s = 整推::求浮(r, 整推::求解(r));
  std::vector<std::string> v(s.begin(), s.end());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(浮点推断, 定义与赋值决定浮点名) {
  struct 例 {
    const char* 源;
    名单 期望;
  };
  const 例 表[] = {
      {"函数 f():\n    变量 x = 1.5\n    x = x * x - 0.5\n", {"x"}},
      // a quotient is a float whatever its operands; an integer beside a float gives a float
      {"函数 f(a, b):\n    变量 q = a / b\n    变量 r = 2 * q + 1\n    变量 n = 1\n", {"q", "r"}},
      {"函数 f():\n    变量 x = 1.0\n    x += 2\n    x -= 0.5\n    x *= x\n    x /= 3\n", {"x"}},
      {"函数 f(s):\n    变量 x = 1.0\n    x += s\n", {}},
      {"函数 f():\n    变量 x = 1.0\n    x %= 2\n", {}},
      {"函数 f():\n    变量 x = 1.0\n    x = \"串\"\n", {}},
      {"函数 f():\n    变量 x = 1\n    变量 y = x + x\n", {}},
      {"函数 f(n):\n    变量 x = -(n / 2)\n    循环 x 从 1 到 n:\n        打印(x)\n", {}},
      {"函数 f():\n    变量 x 浮点 = 1.0\n", {}},
      // a name that stops being a float takes the names built on it along
      {"函数 f(c):\n    变量 a = 0.5\n    变量 b = a + 1.0\n    变量 t = b\n    b = t\n    a = c\n", {}},
      {"函数 f():\n    变量 a = 0.5\n    变量 b = a\n    a = b * 2.0\n", {"a", "b"}},
      {"函数 f(s):\n    变量 c = 1.0\n    变量 b = 1.0\n    变量 a = 0.5\n    c = -b * 2.0\n    b = a + c\n    a = s\n", {}},
      // a quotient stays a float whatever its operands become
      {"函数 f(s):\n    变量 a = 0.5\n    变量 q = a / 2\n    a = s\n", {"q"}},
      // escaping names take no part
      {"函数 f():\n    变量 x = 1.0\n    变量 g = () => x\n    变量 y = 2.0\n    变量 p = &y\n", {}},
  };
  for (const 例& e : 表) EXPECT_EQ(浮名之(e.源), e.期望) << e.源;
}

// The VAR init of the module's first statement after folding.
std::string 折后(std::string_view 源, int* 数 = nullptr) {
  模块记录 m = 解析源(源);
  int n = 整推::折叠字面树(m.语句.at(0), *m.池);
  if (数) *数 = n;
  const 节点* v = m.语句.at(0)->as<变量节点>()->init;
  if (v->种 != 节点种::INT) return std::string(种名(v->种));
  return std::string(v->as<字面节点>()->值);
}

TEST(字面树折叠, 只折运行时不会出错的运算) {
  int 数 = 0;
  EXPECT_EQ(折后("变量 x = 2 + 3\n", &数), "5");
  EXPECT_EQ(数, 1);
  EXPECT_EQ(折后("变量 x = -(2 + 3)\n", &数), "-5");
  EXPECT_EQ(数, 2);
  EXPECT_EQ(折后("变量 x = (1 + 2) * -(3 - 10)\n"), "21");
  EXPECT_EQ(折后("变量 x = ~0\n"), "-1");
  EXPECT_EQ(折后("变量 x = ~9223372036854775807\n"), "-9223372036854775808");
  EXPECT_EQ(折后("变量 x = -9223372036854775807 - 1\n"), "-9223372036854775808");
  EXPECT_EQ(折后("变量 x = 1 << 63\n"), "-9223372036854775808");
  EXPECT_EQ(折后("变量 x = -(0)\n"), "0");
  // refused: the run-time operation raises, or is no integer fold
  EXPECT_EQ(折后("变量 x = 9223372036854775807 * 2\n", &数), "BIN");
  EXPECT_EQ(数, 0);
  // the inner negation and subtraction fold to MIN; its negation does not
  EXPECT_EQ(折后("变量 x = -(-9223372036854775807 - 1)\n", &数), "NEG");
  EXPECT_EQ(数, 2);
  EXPECT_EQ(折后("变量 x = 7 % (3 - 3)\n"), "BIN");
  EXPECT_EQ(折后("变量 x = 1 << 64\n"), "BIN");
  EXPECT_EQ(折后("变量 x = 6 / 3\n"), "BIN");
  EXPECT_EQ(折后("变量 x = 1 < 2\n"), "BIN");
  EXPECT_EQ(折后("变量 x = y + 1\n"), "BIN");
}

TEST(字面树折叠, 共享子树折一次且各处都见字面量) {
  模块记录 m = 解析源("变量 x = 2 * 3\n");
  节点* 共 = m.语句[0]->as<变量节点>()->init;
  auto* 另 = m.池->新<变量节点>(节点种::VAR, 2);
  另->名 = "y";
  另->init = 共;
  节点* 根2 = 另;
  整推::折叠已见 已见;
  EXPECT_EQ(整推::折叠字面树去重(m.语句[0], 已见, *m.池), 1);
  EXPECT_EQ(整推::折叠字面树去重(根2, 已见, *m.池), 0);
  EXPECT_EQ(另->init->种, 节点种::INT);
  EXPECT_EQ(另->init, m.语句[0]->as<变量节点>()->init);
}

TEST(浮点字面量, 与运行时的转换逐位相同) {
  struct 例 {
    const char* 文;
    uint64_t 位;
  };
  const 例 表[] = {
      {"0.1", 0x3FB999999999999AULL},
      {"1e308", 0x7FE1CCF385EBC8A0ULL},
      {"5e-324", 0x1ULL},
      {"2.4703282292062328e-324", 0x1ULL},
      {"2.4703282292062327e-324", 0x0ULL},
      {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFFULL},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},
      {"9007199254740993.0", 0x4340000000000000ULL},
      {"1e-400", 0x0ULL},
      {"2.5E+3", 0x40A3880000000000ULL},
  };
  for (const 例& e : 表) {
    auto v = 整推::浮点字面值(e.文);
    ASSERT_TRUE(v) << e.文;
    EXPECT_EQ(std::bit_cast<uint64_t>(*v), e.位) << e.文;
  }
  // texts not of the literal form, or whose exponent the runtime caps, stay with it
  for (const char* t : {"", ".", "1e", "1e+", "0x10", "inf", "nan", "1.5 ", "1e1234567"})
    EXPECT_FALSE(整推::浮点字面值(t)) << t;
}

}  // namespace
