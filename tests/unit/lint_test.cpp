// The lint over loaded programs: the warning texts and their order, the
// ignore list, strict mode, scopes and what counts as a use, and the
// reachability rules of statements.
#include <gtest/gtest.h>

#include "check_test_util.h"
#include "middle/lint.h"

using namespace 检查测试;

namespace {

class Lint : public 程序夹具 {
 protected:
  std::string 写出;
  // The lint's standard error for the program, or the error it throws
  // after it, marked "错误:".
  std::string 检(const std::string& 源, 静态检查选项 选项 = {},
                 const std::vector<std::pair<std::string, std::string>>& 其他 = {}) {
    载入(源, 其他);
    写出.clear();
    try {
      静态检查::检查(载->模块序, 选项, [&](std::string_view s) {
        写出 += s;
        写出 += '\n';
      });
    } catch (const 编译错误& e) {
      写出 += "错误:" + e.文本();
    }
    return 去根(写出);
  }
  // Only the "行 类别 消息" of each warning, one per line.
  std::string 简(const std::string& 源) {
    载入(源);
    std::string r;
    for (const 载入模块* m : 载->模块序) {
      if (m->是标准库()) continue;
      const std::vector<std::string> 无忽略;
      静态检查::静态分析器 a(*m, 无忽略);
      for (const 静态检查::警告记录& w : a.分析())
        r += std::to_string(w.行) + " " + std::string(w.类别) + " " + w.消息 + "\n";
    }
    return r;
  }
};

std::string 不可达(int 行) { return std::to_string(行) + " unreachable 此处代码不可达\n"; }
std::string 未用(int 行, const std::string& 名) { return std::to_string(行) + " unused-variable 未使用变量「" + 名 + "」\n"; }

const char* 样例 =
    "@引入 \"库.tk\" 为 库\n"
    "@引入 \"库.tk\" 只 甲, 乙\n"
    "变量 x = 1\n"
    "函数 f(a, b):\n"
    "    返回 a\n"
    "    打印(乙)\n";
const std::vector<std::pair<std::string, std::string>> 库文件 = {{"库.tk", "函数 甲():\n    返回 1\n函数 乙():\n    返回 2\n"}};

}  // namespace

TEST_F(Lint, WarningTextsOrderAndStrictMode) {
  const std::string 全部 =
      "主.tk:6: 警告[unreachable]: 此处代码不可达\n\n"
      "主.tk:1: 警告[unused-import]: 未使用引入「库」\n\n"
      "主.tk:2: 警告[unused-import]: 未使用引入「甲」\n\n"
      "主.tk:3: 警告[unused-variable]: 未使用变量「x」\n\n"
      "主.tk:4: 警告[unused-variable]: 未使用变量「b」\n\n";
  EXPECT_EQ(检(样例, {}, 库文件), 全部);
  // Strict mode writes every warning first, then fails with the count.
  EXPECT_EQ(检(样例, {true, {}}, 库文件), 全部 + "错误:静态检查:发现 5 条警告");
  // Ignored categories are neither written nor counted.
  EXPECT_EQ(检(样例, {true, {"unreachable", "unused-import"}}, 库文件),
            "主.tk:3: 警告[unused-variable]: 未使用变量「x」\n\n"
            "主.tk:4: 警告[unused-variable]: 未使用变量「b」\n\n"
            "错误:静态检查:发现 2 条警告");
  EXPECT_EQ(检(样例, {true, {"unreachable", "unused-import", "unused-variable"}}, 库文件), "");
  EXPECT_EQ(检("打印(1)\n", {true, {}}), "");
  // With the lint off nothing is written.
  载入(样例, 库文件);
  写出.clear();
  静态检查::检查(载->模块序, std::nullopt, [&](std::string_view s) { 写出 += s; });
  EXPECT_EQ(写出, "");
  // Only user modules are linted: 库.tk's own problems count, the implicit
  // standard-library modules' do not.
  EXPECT_EQ(检("@引入 \"库.tk\"\n库.甲()\n", {}, {{"库.tk", "函数 甲():\n    变量 未 = 1\n"}}),
            "库.tk:2: 警告[unused-variable]: 未使用变量「未」\n\n");
}

TEST_F(Lint, IgnoreListValidation) {
  const std::pair<std::string, std::string> 例[] = {
      {"unreachable", ""},
      {"unused-variable,unused-import,unreachable", ""},
      {"unreachable,unreachable", ""},
      {"", "忽略列表不能为空"},
      {"unreachable,", "未知检查类别「」(可用 unused-variable,unused-import,unreachable)"},
      {",unreachable", "未知检查类别「」(可用 unused-variable,unused-import,unreachable)"},
      {"unreachable, unused-import", "未知检查类别「 unused-import」(可用 unused-variable,unused-import,unreachable)"},
      {"Unreachable", "未知检查类别「Unreachable」(可用 unused-variable,unused-import,unreachable)"},
      {"x,y", "未知检查类别「x」(可用 unused-variable,unused-import,unreachable)"},
  };
  for (const auto& [列表, 期望] : 例) EXPECT_EQ(静态检查::验证忽略(列表), 期望) << 列表;
}

TEST_F(Lint, ScopesAndUses) {
  const std::pair<std::string, std::string> 例[] = {
      // exempt names, and names that merely contain an underscore
      {"函数 f(本, _, _a, a_):\n    返回 1\n", 未用(1, "a_")},
      // an inner binding shadows: the outer one stays unused
      {"函数 f():\n    变量 v = 1\n    如果 真:\n        变量 v = 2\n        打印(v)\n",
       未用(2, "v")},
      // the initialiser of a nested declaration reaches the outer binding
      {"函数 f():\n    变量 v = 1\n    如果 真:\n        变量 v = v\n", 未用(4, "v")},
      // at the top level the variable is already declared in its initialiser
      {"变量 v = v\n", ""},
      // a plain assignment is no use, a compound one is
      {"函数 f():\n    变量 a = 1\n    a = 2\n    变量 b = 1\n    b += 1\n", 未用(2, "a")},
      // loop, catch and receive variables; the loop bounds see the outer name
      {"函数 f(i, c):\n    循环 i 从 i 到 3:\n        打印(1)\n    循环 k 在 c:\n        打印(1)\n", 未用(2, "i") + 未用(4, "k")},
      {"尝试:\n    打印(1)\n捕捉 错:\n    打印(2)\n", 未用(1, "错")},
      {"函数 f(c):\n    选择:\n        接收 c 为 v:\n            打印(1)\n        接收 c:\n            打印(2)\n", 未用(3, "v")},
      // lambdas: own scope; the second argument's lambda is analysed first
      {"函数 f(r):\n    返回 g(q => 1, r => r)\n", 未用(1, "r") + 未用(2, "q")},
      {"函数 f():\n    返回 g(a => 1, b => 2)\n", 未用(2, "b") + 未用(2, "a")},
      // a method call marks its name; a member read does not mark the member;
      // m.f() is a qualified call, which marks m alone
      {"变量 g = 1\n变量 k = 1\n函数 f(o):\n    o.a.b.g()\n    返回 o.k\n", 未用(2, "k")},
      {"变量 g = 1\n函数 f(o):\n    o.g()\n", 未用(1, "g")},
      // a use in unreachable code still counts; a declaration there is reported
      {"函数 f(a):\n    返回 1\n    变量 b = a\n", 不可达(3) + 未用(3, "b")},
      // the defaults of a class's initialiser are analysed with its factory
      {"变量 端口 = 80\n类 服:\n    函数 初始化(p = 端口):\n        本.p = p\n", ""},
      // each function starts from the module scope alone
      {"函数 f(p):\n    返回 1\n函数 g(p):\n    返回 1\n", 未用(1, "p") + 未用(3, "p")},
  };
  for (const auto& [源, 期望] : 例) EXPECT_EQ(简(源), 期望) << 源;
}

TEST_F(Lint, ImportUses) {
  const std::vector<std::pair<std::string, std::string>> 模块 = {
      {"库.tk", "@公共\n类 基:\n    x = 1\n@公共\n函数 甲():\n    返回 1\n"}};
  const std::pair<std::string, std::string> 例[] = {
      {"@引入 \"库.tk\" 为 库\n函数 f(a 库.基):\n    返回 a\n", ""},                // parameter type
      {"@引入 \"库.tk\" 为 库\n函数 f() -> 库.基:\n    返回 1\n", ""},               // result type
      {"@引入 \"库.tk\" 为 库\n变量 v 库.基 = 1\n打印(v)\n", ""},                    // declared type
      {"@引入 \"库.tk\" 为 库\n类 子(库.基):\n    y = 1\n", ""},                      // parent class
      {"@引入 \"库.tk\" 只 基\n类 子(基):\n    y = 1\n", ""},
      {"@引入 \"库.tk\" 为 库\n类 子:\n    y 库.基\n", ""},                          // field type
      {"@引入 \"库.tk\" 为 库\n类 子:\n    y = 库.甲()\n", ""},                      // field default
      {"@引入 \"库.tk\" 为 库\n启动 库.甲()\n", ""},
      {"@引入 \"库.tk\" 只 甲\n启动 甲()\n", ""},
      // a qualified call marks the alias, not the function
      {"@引入 \"库.tk\" 只 甲\n@引入 \"库.tk\" 为 库\n库.甲()\n", "1 unused-import 未使用引入「甲」\n"},
      // an import without alias or names is never reported
      {"@引入 \"库.tk\"\n", ""},
      // a top-level variable of an imported name is that import's binding
      {"@引入 \"库.tk\" 只 甲\n变量 甲 = 1\n", "1 unused-import 未使用引入「甲」\n"},
  };
  for (const auto& [源, 期望] : 例) {
    载入(源, 模块);
    std::string r;
    const std::vector<std::string> 无忽略;
    静态检查::静态分析器 a(*载->模块序[0], 无忽略);
    for (const 静态检查::警告记录& w : a.分析())
      r += std::to_string(w.行) + " " + std::string(w.类别) + " " + w.消息 + "\n";
    EXPECT_EQ(r, 期望) << 源;
  }
}

TEST_F(Lint, Reachability) {
  // Each function body is followed by 打印(9) on line L; the table says
  // whether that statement is reported.
  const std::pair<std::string, bool> 例[] = {
      {"    如果 a:\n        返回 1\n", false},
      {"    如果 a:\n        返回 1\n    否则:\n        返回 2\n", true},
      {"    如果 a:\n        返回 1\n    否则如果 b:\n        返回 2\n", false},
      {"    如果 a:\n        返回 1\n    否则如果 b:\n        返回 2\n    否则:\n        返回 3\n", true},
      {"    如果 真:\n        返回 1\n", false},
      {"    当 真:\n        打印(1)\n", true},
      {"    当 真:\n        如果 a:\n            跳出\n", false},
      {"    当 真:\n        当 a:\n            跳出\n", true},
      {"    当 真:\n        返回 1\n        跳出\n", true},
      {"    当 假:\n        打印(1)\n", false},
      {"    当 1:\n        打印(1)\n", false},
      {"    循环 i 从 1 到 2:\n        返回 i\n", false},
      {"    抛出(\"x\")\n", true},
      {"    throwobj(a)\n", true},
      {"    库.抛出(\"x\")\n", false},
      {"    打印(抛出(\"x\"))\n", false},
      {"    尝试:\n        返回 1\n    捕捉 e:\n        返回 e\n", true},
      {"    尝试:\n        抛出(\"x\")\n    捕捉 e:\n        打印(e)\n", false},
      {"    尝试:\n        抛出(\"x\")\n    最终:\n        打印(1)\n", true},
      {"    尝试:\n        打印(a)\n    最终:\n        返回 1\n", true},
      {"    选择:\n        接收 a 为 v:\n            返回 v\n", true},
      {"    选择:\n        接收 a 为 v:\n            返回 v\n        否则:\n            打印(1)\n", false},
      {"    当 真:\n        选择:\n            接收 a:\n                跳出\n", false},
  };
  for (const auto& [体, 报] : 例) {
    const std::string 源 = "函数 f(a, b):\n" + 体 + "    打印(9)\n";
    const int 行 = static_cast<int>(std::count(源.begin(), 源.end(), '\n'));
    const std::string 得 = 简(源);
    EXPECT_EQ(得.find(不可达(行)) != std::string::npos, 报) << 源 << 得;
  }
  // One warning per list, at the first unreachable statement; nested lists
  // have their own, recorded after the outer one.
  EXPECT_EQ(简("函数 f():\n    返回 1\n    如果 真:\n        返回 2\n        打印(1)\n    打印(2)\n"),
            不可达(3) + 不可达(5));
}
