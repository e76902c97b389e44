// The field check over loaded programs: its two reports with their texts,
// what makes a key known (literals, writes, narrowing, calls, loops and
// branches), what makes a shape open, the limits that end the analysis, and
// that the runtime and the standard library pass it.
#include <gtest/gtest.h>

#include "check_test_util.h"
#include "middle/field_check.h"
#include "modules/stdlib_index.h"

using namespace 检查测试;

namespace {

class FieldCheck : public 程序夹具 {
 protected:
  std::string 查(const std::string& 源, const std::vector<std::pair<std::string, std::string>>& 其他 = {}) {
    载入(源, 其他);
    return 去根(载入测试::错误文本([&] { 字段检查::检查(载->模块序); }));
  }
};

const std::string 无 = "无错误";
std::string 缺字段(int 行, const std::string& 键, const std::string& 已知) {
  return "模块「主.tk」第 " + std::to_string(行) + " 行:字典不存在字段「" + 键 + "」(已知字段:" + 已知 + ")";
}
std::string 缺成员(int 行, const std::string& 键) {
  return "模块「主.tk」第 " + std::to_string(行) + " 行:对象不存在成员「" + 键 + "」";
}

const char* 点类 =
    "类 点:\n"
    "    x = 0\n"
    "    表 = {}\n"
    "    函数 和():\n"
    "        返回 本.x\n"
    "    函数 记(k):\n"
    "        本.表[k] = 1\n";  // lines 1-7

}  // namespace

TEST_F(FieldCheck, ReportsAndTheirTexts) {
  const std::pair<std::string, std::string> 例[] = {
      {"变量 d = {\"a\": 1, \"b\": 2}\n打印(d.a)\n打印(d.c)\n", 缺字段(3, "c", "a、b")},
      {"变量 d = {}\n打印(d[\"x\"])\n", 缺字段(2, "x", "(空字典)")},
      // the empty name adds no text and no separator before the next one
      {"变量 d = {\"\": 1, \"b\": 2}\n打印(d.c)\n", 缺字段(2, "c", "b")},
      {"变量 d = {\"b\": 1, \"\": 2}\n打印(d.c)\n", 缺字段(2, "c", "b、")},
      // A key given twice keeps its place; a computed key makes the literal open.
      {"变量 d = {\"b\": 1, \"a\": 2, \"b\": 3}\n打印(d.c)\n", 缺字段(2, "c", "b、a")},
      {"变量 k = 1\n变量 d = {k: 1}\n打印(d.c)\n", 无},
      {std::string(点类) + "变量 p = 点()\n打印(p.和())\n打印(p.z)\n", 缺成员(10, "z")},
      {std::string(点类) + "变量 p = 点()\np.无方法()\n", 缺成员(9, "无方法")},
      {"结构体 S { x, y }\n变量 s = S(1, 2)\n打印(s.y)\n打印(s.w)\n", 缺成员(4, "w")},
      // A class used as a value is never reported.
      {std::string(点类) + "打印(点.z)\n", 无},
      // The first report in walk order: the top level before the functions.
      {"函数 f():\n    变量 d = {}\n    返回 d.b\n变量 e = {}\n打印(e.a)\n", 缺字段(5, "a", "(空字典)")},
  };
  for (const auto& [源, 期望] : 例) EXPECT_EQ(查(源), 期望) << 源;
}

TEST_F(FieldCheck, KnownKeysAndOpenShapes) {
  const std::pair<std::string, std::string> 例[] = {
      // writes with a known key add it; a literal written counts as unknown
      {"变量 d = {}\nd.k = \"甲\"\n打印(d.k.x)\nd[\"j\"] = 1\n打印(d.j)\n打印(d.z)\n", 缺字段(6, "z", "k、j")},
      // a write with an unknown key opens the dictionary
      {"变量 k = 1\n变量 d = {}\nd[k] = 1\n打印(d.z)\n", 无},
      // narrowing by 包含, also through 非 and 与, and a returning guard
      {"变量 d = {}\n如果 包含(d, \"k\"):\n    打印(d.k)\n", 无},
      {"变量 d = {}\n如果 非 包含(d, \"k\"):\n    打印(1)\n否则:\n    打印(d.k)\n", 无},
      {"变量 d = {}\n如果 包含(d, \"k\") 与 包含(d, \"j\"):\n    打印(d.j)\n", 无},
      {"变量 d = {}\n如果 包含(d, \"k\") 或 包含(d, \"j\"):\n    打印(d.j)\n", 缺字段(3, "j", "(空字典)")},
      {"函数 f():\n    变量 d = {}\n    如果 非 包含(d, \"k\"):\n        返回 0\n    返回 d.k\n", 无},
      // a known condition analyses one branch only
      {"变量 d = {}\n如果 假:\n    打印(d.z)\n", 无},
      {"变量 d = {}\n如果 真 或 d.z:\n    打印(1)\n", 无},
      // an unknown callee opens its arguments; a print does not
      {"变量 d = {}\n未知(d)\n打印(d.z)\n", 无},
      {"变量 d = {}\n打印(d)\n打印(d.z)\n", 缺字段(3, "z", "(空字典)")},
      // the address of a variable opens it
      {"变量 d = {}\n变量 p = &d\n打印(d.z)\n", 无},
      // branches: a dictionary on one side and nothing known on the other
      {"变量 d = {}\n如果 外(1):\n    d = 外(2)\n打印(d.z)\n", 无},
      {"变量 d = {}\n如果 外(1):\n    d.k = 1\n否则:\n    d.k = 2\n打印(d.k)\n打印(d.z)\n", 缺字段(7, "z", "k")},
      // a loop body that reads and then writes a key: the silent first pass
      {"变量 d = {}\n变量 i = 0\n当 i < 3:\n    打印(d.k)\n    d.k = i\n    i = i + 1\n", 无},
      {"变量 d = {}\n当 外(1):\n    打印(d.z)\n", 缺字段(3, "z", "(空字典)")},
      // try and catch join; the catch starts from the scope before the try
      {"变量 d = {}\n尝试:\n    d = {\"a\": 1}\n捕捉 e:\n    d = {\"a\": 2}\n打印(d.a)\n打印(d.b)\n", 缺字段(7, "b", "a")},
      // select arms are checked and joined
      {"函数 f(c):\n    变量 d = {}\n    选择:\n        接收 c 为 v:\n            d.k = v\n        否则:\n"
       "            d.k = 2\n    打印(d.k)\n    返回 d.q\n",
       "模块「主.tk」第 9 行:字典不存在字段「q」(已知字段:k)"},
  };
  for (const auto& [源, 期望] : 例) EXPECT_EQ(查(源), 期望) << 源;
}

TEST_F(FieldCheck, CallsArraysBuiltinsAndGlobals) {
  const std::pair<std::string, std::string> 例[] = {
      // a call analyses the callee with the argument shapes
      {"函数 读(x):\n    返回 x.k\n读({\"a\": 1})\n", 缺字段(2, "k", "a")},
      {"函数 读(x):\n    返回 x.k\n读(外())\n", 无},
      {"函数 建():\n    返回 {\"a\": 1}\n变量 r = 建()\n打印(r.b)\n", 缺字段(4, "b", "a")},
      {"函数 写(x):\n    x.k = 1\n变量 d = {}\n写(d)\n打印(d.k)\n打印(d.z)\n", 缺字段(6, "z", "k")},
      // two returns join; a return of nothing known makes the result unknown
      {"函数 f(a):\n    如果 a:\n        返回 {\"x\": 1}\n    返回 {\"y\": 2}\n打印(f(1).z)\n", 缺字段(5, "z", "x、y")},
      {"函数 f(a):\n    如果 a:\n        返回 {\"x\": 1}\n    返回 外()\n打印(f(1).z)\n", 无},
      // a lambda is analysed where it is called, with its captured scope
      {"变量 e = {\"a\": 1}\n变量 f = x => e.b\nf(1)\n", 缺字段(2, "b", "a")},
      // a variadic parameter collects an array shape
      {"函数 f(*r):\n    返回 r[0].b\nf({\"a\": 1}, {\"a\": 2})\n", 缺字段(2, "b", "a")},
      // arrays, for-each, 追加, 取, 值 and 弹出
      {"变量 列 = [{\"x\": 1}, {\"x\": 2}]\n循环 项 在 列:\n    打印(项.y)\n", 缺字段(3, "y", "x")},
      {"变量 列 = [{\"x\": 1}, 外()]\n循环 项 在 列:\n    打印(项.y)\n", 无},
      {"变量 列 = []\n追加(列, {\"a\": 1})\n打印(弹出(列).b)\n", 缺字段(3, "b", "a")},
      {"变量 d = {\"a\": {\"x\": 1}}\n打印(取(d, \"a\").y)\n", 缺字段(2, "y", "x")},
      {"变量 d = {}\n打印(取(d, \"a\", {\"x\": 1}).y)\n", 缺字段(2, "y", "x")},
      {"变量 d = {\"a\": {\"x\": 1}, \"b\": {\"x\": 2}}\n打印(值(d)[0].y)\n", 缺字段(2, "y", "x")},
      {"变量 d = {\"a\": 1}\n变量 k = 外()\n打印(取(d, k))\n打印(d.z)\n", 缺字段(4, "z", "a")},
      // a constant global is trusted unless the module writes into it
      {"常量 配 = {\"a\": 1}\n函数 f():\n    返回 配.b\n", 缺字段(3, "b", "a")},
      {"常量 配 = {\"a\": 1}\n函数 f():\n    返回 配.b\n函数 g(配):\n    配.c = 1\n", 无},
      {"变量 配 = {\"a\": 1}\n函数 f():\n    返回 配.b\n", 无},
      // methods, the receiver and dynamic fields
      {std::string(点类) + "变量 p = 点()\np.记(外())\n打印(p.表.y)\n打印(p.x.y)\n", 无},
      {"类 甲:\n    函数 初始化(v):\n        本.v = v\n类 乙(甲):\n    函数 取v():\n        返回 本.v\n"
       "变量 o = 乙({\"a\": 1})\n打印(o.取v().b)\n",
       缺字段(8, "b", "a")},
      // a missing argument of a constructor takes its default's shape
      {"类 K:\n    v = 0\n    函数 初始化(a = {\"x\": 1}):\n        本.v = a\n打印(K().v.y)\n", 缺字段(5, "y", "x")},
      {"类 K:\n    v = 0\n    函数 初始化(a = {\"x\": 1}):\n        本.v = a\n打印(K(外()).v.y)\n", 无},
  };
  for (const auto& [源, 期望] : 例) EXPECT_EQ(查(源), 期望) << 源;
}

TEST_F(FieldCheck, ModulesAndStandardLibraryModules) {
  const std::vector<std::pair<std::string, std::string>> 库 = {
      {"库.tk", "函数 建():\n    返回 {\"a\": 1}\n函数 坏():\n    变量 d = {}\n    返回 d.z\n"}};
  // A module's function is analysed in its own module, under its own path.
  EXPECT_EQ(查("@引入 \"库.tk\" 为 库\n打印(库.建().b)\n", 库), 缺字段(2, "b", "a"));
  EXPECT_EQ(查("@引入 \"库.tk\" 只 建\n打印(建().b)\n", 库), 缺字段(2, "b", "a"));
  EXPECT_EQ(查("@引入 \"库.tk\" 为 库\n打印(库.没有())\n", 库), "模块「库.tk」第 5 行:字典不存在字段「z」(已知字段:(空字典))");
  // A class whose parent lives in another module: its record does not hold
  // the inherited fields, so nothing is known of its objects.
  const std::vector<std::pair<std::string, std::string>> 基库 = {
      {"基.tk", "@公共\n类 基:\n    x = {}\n    函数 初始化(x):\n        本.x = x\n"}};
  EXPECT_EQ(查("@引入 \"基.tk\" 为 基\n类 子(基.基):\n    y = 1\n类 孙(子):\n    z = 1\n"
              "变量 o = 子({\"a\": 1})\n打印(o.x.a)\n打印(o.w)\n打印(孙(1).w)\n",
              基库),
            无);
  EXPECT_EQ(查("类 子(基):\n    y = 1\n类 基:\n    x = 1\n打印(子().x)\n"), 无);
  EXPECT_EQ(查("类 基:\n    x = 1\n类 子(基):\n    y = 1\n打印(子().x)\n打印(子().w)\n"), 缺成员(6, "w"));
  // A standard-library module is skipped, a user module is not.
  载入("@引入 \"库.tk\"\n", 库);
  载->模块序[载->模块序.size() - 1]->标准库 = true;
  EXPECT_EQ(载入测试::错误文本([&] { 字段检查::检查(载->模块序); }), 无);
}

TEST_F(FieldCheck, AnalysisEndsOnRecursionCyclesAndDepth) {
  const std::pair<std::string, std::string> 例[] = {
      {"函数 f(n):\n    返回 f(n)\nf(1)\n", 无},
      {"函数 f(a):\n    返回 g(a)\n函数 g(a):\n    返回 f(a)\nf({})\n", 无},
      // a dictionary that holds itself
      {"变量 d = {}\nd.s = d\n打印(d.s.s.s.s)\n打印(d.s.s.z)\n", 缺字段(4, "z", "s")},
  };
  for (const auto& [源, 期望] : 例) EXPECT_EQ(查(源), 期望) << 源;

  // Calls nest at most 12 bodies deep: the 13th call is given up, so the
  // field read behind it is not seen.
  auto 链 = [](int 数) {
    std::string s;
    for (int i = 1; i < 数; ++i) s += "函数 f" + std::to_string(i) + "(x):\n    返回 f" + std::to_string(i + 1) + "(x)\n";
    s += "函数 f" + std::to_string(数) + "(x):\n    返回 x.z\n";
    return s + "f1({})\n";
  };
  EXPECT_NE(查(链(12)), 无);
  EXPECT_EQ(查(链(13)), 无);

  // Default values that call functions (the parser admits only constants,
  // so the defaults are set here): a missing argument takes the default's
  // shape, and a cycle through defaults ends.
  auto 设默认 = [&](std::string_view 函, std::string_view 调) {
    载入模块& m = *载->模块序[0];
    节点池& 池 = *m.源->池;
    auto* c = 池.新<调用节点>(节点种::CALL, 1);
    c->名 = 池.存(调);
    for (函数记录* f : m.函数)
      if (f->名 == 函) f->参数默认 = 池.列自<节点*>({c});
  };
  载入("函数 g():\n    返回 {\"x\": 1}\n函数 f(a):\n    返回 a.y\nf()\n");
  设默认("f", "g");
  EXPECT_EQ(去根(载入测试::错误文本([&] { 字段检查::检查(载->模块序); })), 缺字段(4, "y", "x"));
  载入("函数 f(a):\n    返回 a\n函数 h(b):\n    返回 b\nf()\n");
  设默认("f", "h");
  设默认("h", "f");
  EXPECT_EQ(载入测试::错误文本([&] { 字段检查::检查(载->模块序); }), 无);
}

TEST_F(FieldCheck, RuntimeAndStandardLibraryPass) {
  std::string 主;
  for (const 标准库清单项& 项 : 标准库清单())
    if (!标准库文本(项.名).empty()) 主 += "@引入 \"" + 项.名 + "\"\n";
  载入(主);
  std::vector<载入模块*> 序 = 载->模块序;
  序.push_back(&载->载入运行时());
  for (载入模块* m : 序) m->标准库 = false;
  EXPECT_EQ(载入测试::错误文本([&] { 字段检查::检查(序); }), 无);
}
