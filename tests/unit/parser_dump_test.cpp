// AST dump goldens: source text and the dump of its module record.
#include "parser_test_util.h"

using namespace 语法测试;

namespace {
// One golden row, compared as whole text: spaces, line breaks and the closing newline count, so
// reindenting an expected dump makes its row fail.
struct 金样 {
  const char* 名;
  // Line breaks are written as \n escapes here, which lets the line numbers in the dump be counted
  // by hand: the third \n-separated piece is 第3行.
  const char* 源;
  const char* 转储;
};

// The array arrives as a bare pointer, so its length has to travel with it. EXPECT_EQ lets the
// loop go on after a mismatch, and the row's 名 in the message tells which source failed.
void 对照(const 金样* 表, size_t n) {
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(转储源(表[i].源), 表[i].转储) << 表[i].名;
}
}  // namespace

// Pins what the parser fills in and what the dump leaves out. A declaration without a value gets
// one from its type: 整数 gives 0, 数组 an empty array, 任意 the boolean 假. Both "a = 1" and "a += 2"
// print as 赋值, so the operator has to be checked on the node itself. A try with both a catch and a
// finally becomes two nested nodes: the outer one owns 最终, its block holds the inner one with 捕捉,
// and both carry the line of the single 尝试.
TEST(ParserDump, Statements) {
  static const 金样 表[] = {
      {"empty file", "", "main\n"},
      {"blank lines and comments only", "\n\n# 注释\n\n", "main\n"},
      {"declarations",
       "变量 a = 1\n变量 b 整数\n常量 c 字符串 = \"x\"\n变量 d 数组\n变量 e 任意\n变量 f 模.类 = 1\n",
       R"(main
  变量 a =
    整数 1
  变量 b 整数 =
    整数 0
  常量 c 字符串 =
    字符串 "x"
  变量 d 数组 =
    数组(0 元素)
  变量 e 任意 =
    布尔 假
  变量 f 模.类 =
    整数 1
)"},
      {"assignments",
       "a = 1\na += 2\na[0] = 3\nb.c -= 4\n*p = 5\n",
       R"(main
  赋值 a =
    整数 1
  赋值 a =
    整数 2
  索引/成员赋值(第3行)
    索引(第3行)
      变量「a」
      整数 0
    整数 3
  索引/成员(复合)赋值(第4行)
    成员 .c(第4行)
      变量「b」
    整数 4
  ?节点 18
)"},
      {"call statements",
       "f(1)\nx.m()\nf(1)(2)\no.p.q.r()\n",
       R"(main
  表达式语句
    调用 f(1 参数,第1行)
      整数 1
  表达式语句
    调用 m(0 参数,第2行)
  表达式语句
    间接调用(1 参数,第3行)
      调用 f(1 参数,第3行)
        整数 1
      整数 2
  表达式语句
    调用 r(0 参数,第4行)
)"},
      // At the top level an "@" line is an annotation; in a block it starts
      // an expression statement.
      {"at-call statement in a block", "如果 a:\n    @模.g(2)\n",
       R"(main
  如果(第1行)
    变量「a」
    块
      表达式语句
        调用 g(1 参数,第2行)
          整数 2
)"},
      {"if chain",
       "如果 a:\n    f()\n否则如果 b:\n    g()\n否则:\n    h()\n",
       R"(main
  如果(第1行)
    变量「a」
    块
      表达式语句
        调用 f(0 参数,第2行)
  否则
    如果(第3行)
      变量「b」
      块
        表达式语句
          调用 g(0 参数,第4行)
    否则
      块
        表达式语句
          调用 h(0 参数,第6行)
)"},
      {"loops, break, continue, return",
       "当 a < 3:\n    跳出\n循环 i 从 1 到 10:\n    继续\n循环 j = 0 到 n\n    返回\n循环 x 在 列:\n    返回 x\n",
       R"(main
  当
    二元 <(第1行)
      变量「a」
      整数 3
    块
      跳出
  循环 i
    整数 1
    整数 10
    块
      继续
  循环 j
    整数 0
    变量「n」
    块
      返回
  遍历 x 在
    变量「列」
    块
      返回
        变量「x」
)"},
      {"try forms",
       "尝试:\n    f()\n捕捉 e:\n    g()\n尝试\n    f()\n最终\n    h()\n"
       "尝试:\n    f()\n捕捉 e:\n    g()\n最终:\n    h()\n",
       R"(main
  尝试(第1行)
    块
      表达式语句
        调用 f(0 参数,第2行)
  捕捉 e
    块
      表达式语句
        调用 g(0 参数,第4行)
  尝试(第5行)
    块
      表达式语句
        调用 f(0 参数,第6行)
  最终
    块
      表达式语句
        调用 h(0 参数,第8行)
  尝试(第9行)
    块
      尝试(第9行)
        块
          表达式语句
            调用 f(0 参数,第10行)
      捕捉 e
        块
          表达式语句
            调用 g(0 参数,第12行)
  最终
    块
      表达式语句
        调用 h(0 参数,第14行)
)"},
      {"contextual words as names", "类 = 1\n接口.x = 2\n私有 = 3\n接口(乙)\n",
       R"(main
  赋值 类 =
    整数 1
  索引/成员赋值(第2行)
    成员 .x(第2行)
      变量「接口」
    整数 2
  赋值 私有 =
    整数 3
  表达式语句
    调用 接口(1 参数,第4行)
      变量「乙」
)"},
      {"loop depth restored after an arrow block",
       "当 真:\n    变量 f = () =>\n        返回 1\n    跳出\n",
       R"(main
  当
    布尔 真
    块
      变量 f =
        箭头函数(0 参数,第2行)
          ?节点 29
      跳出
)"},
      {"go, select, breakpoints",
       "启动 f(1, 2)\n启动 @m.g()\n选择:\n    接收 c:\n        f()\n@断点调试\n@breakpoint(警告, 1)\n",
       R"(main
  启动 f(2 参数)
    整数 1
    整数 2
  启动 g(0 参数)
  ?节点 37
  表达式语句
    调用 调试断点(0 参数,第6行)
  表达式语句
    调用 调试断点(2 参数,第7行)
      字符串 "警告"
      整数 1
)"},
  };
  // std::size works here because 表 is still an array; inside 对照 it would see a pointer and not
  // compile.
  对照(表, std::size(表));
}

// Pins precedence and the rewriting of operands. "x 或 y 且 z | w" nests as 或(x, 与(y, z | w)), and
// the | prints as "?". The text between ${y} and ${z} is empty and yields no string child. An
// omitted slice bound leaves no mark: x[:] prints just x, and x[:2] prints x and 2. For the
// struct, 点{y: 2} turns into positional arguments with 假 for the missing x, while the class form
// 甲{z: 1} shows 0 arguments because its named ones are kept apart.
TEST(ParserDump, Expressions) {
  static const 金样 表[] = {
      {"literals", "变量 a = [1, 0x10, 2.5, \"s\", 真, 假, nil]\n",
       R"(main
  变量 a =
    数组(7 元素)
      整数 1
      整数 16
      浮点 2.5
      字符串 "s"
      布尔 真
      布尔 假
      空值 nil
)"},
      {"template", "变量 t = `a${x}b${y}${z}`\n",
       R"(main
  变量 t =
    模板(第1行)
      字符串 "a"
      变量「x」
      字符串 "b"
      变量「y」
      变量「z」
)"},
      {"prefix operators",
       "变量 a = !b\n变量 c = -d\n变量 e = &f\n变量 g = *h\n变量 i = ~j\n变量 k = 非 -9223372036854775808\n",
       R"(main
  变量 a =
    非
      变量「b」
  变量 c =
    负
      变量「d」
  变量 e =
    ?节点 9
  变量 g =
    ?节点 10
  变量 i =
    ?节点 34
  变量 k =
    非
      整数 -9223372036854775808
)"},
      {"calls of every form",
       "变量 a = [f(1), m.f(), m.C.f(), @m.f(), @m.C.f(2), f(...xs)]\n",
       R"(main
  变量 a =
    数组(6 元素)
      调用 f(1 参数,第1行)
        整数 1
      调用 f(0 参数,第1行)
      调用 f(0 参数,第1行)
      调用 f(0 参数,第1行)
      调用 f(1 参数,第1行)
        整数 2
      调用 f(1 参数,第1行)
        ?节点 -1
)"},
      {"postfix chains",
       "变量 a = [x[1], x[1:2], x[:], x[:2], x.y, p->q, p->m(1), f()()]\n",
       R"(main
  变量 a =
    数组(8 元素)
      索引(第1行)
        变量「x」
        整数 1
      切片(第1行)
        变量「x」
        整数 1
        整数 2
      切片(第1行)
        变量「x」
      切片(第1行)
        变量「x」
        整数 2
      成员 .y(第1行)
        变量「x」
      成员 .q(第1行)
        ?节点 -1
      调用 m(1 参数,第1行)
        整数 1
      间接调用(0 参数,第1行)
        调用 f(0 参数,第1行)
)"},
      {"dictionary and at-member", "变量 d = {a: 1, \"b\": @m.x}\n",
       R"(main
  变量 d =
    字典(2 对)
      变量「a」
      整数 1
      字符串 "b"
      成员 .x(第1行)
        变量「m」
)"},
      {"arrow functions", "变量 f = (a, b 整数) => a + b\n变量 g = x => x\n变量 h = () =>\n    返回 1\n",
       R"(main
  变量 f =
    箭头函数(2 参数,第1行)
      参数 a
      参数 b
      二元 +(第1行)
        变量「a」
        变量「b」
  变量 g =
    箭头函数(1 参数,第2行)
      参数 x
      变量「x」
  变量 h =
    箭头函数(0 参数,第3行)
      ?节点 29
)"},
      {"logical and bitwise operators", "变量 a = x 或 y 且 z | w\n",
       R"(main
  变量 a =
    二元 或(第1行)
      变量「x」
      二元 与(第1行)
        变量「y」
        二元 ?(第1行)
          变量「z」
          变量「w」
)"},
      {"operator line is the operator's", "变量 a = x +\n    y\n",
       R"(main
  变量 a =
    二元 +(第1行)
      变量「x」
      变量「y」
)"},
      {"named construction",
       "结构体 点 { x, y }\n类 甲:\n    z\n变量 p = 点{y: 2}\n变量 q = 甲{z: 1}\n",
       R"(main
  变量 p =
    调用 点(2 参数,第4行)
      布尔 假
      整数 2
  变量 q =
    调用 甲(0 参数,第5行)
)"},
  };
  对照(表, std::size(表));
}

// Pins how declarations are lowered. Function records print before main, and class methods become
// assignments to members of the class inside main. The factory of 点 first makes the object with
// the field default (整数 0), then calls __初始化_点 on it with the caller's a, then returns it.
// Instance methods gain a leading 本, so 取() shows 1 parameter, while 造() under @类函数 shows 0. A
// decorated f gives two functions and one statement in main. An external function prints its
// header with no body.
TEST(ParserDump, Declarations) {
  static const 金样 表[] = {
      {"function", "函数 加(a, b 整数 = 1) -> 整数:\n    返回 a + b\n",
       R"(函数 加(2 参数,第1行)
  返回
    二元 +(第2行)
      变量「a」
      变量「b」
main
)"},
      {"class: factory, static initialisation, method installation",
       "类 点:\n    x 整数\n    静态 常量 N = 3\n    函数 初始化(a):\n        本.x = a\n    函数 长度() -> 整数:\n"
       "        返回 本.x\n",
       R"(函数 __构造_点(1 参数,第1行)
  变量 __o =
    调用 点(1 参数,第1行)
      整数 0
  表达式语句
    调用 __初始化_点(1 参数,第1行)
      变量「a」
  返回
    变量「__o」
main
  索引/成员赋值(第3行)
    成员 .N(第3行)
      变量「点」
    整数 3
  索引/成员赋值(第4行)
    成员 .__初始化_点(第4行)
      变量「点」
    箭头函数(2 参数,第4行)
      参数 本
      参数 a
      ?节点 29
  索引/成员赋值(第6行)
    成员 .长度(第6行)
      变量「点」
    箭头函数(1 参数,第6行)
      参数 本
      ?节点 29
)"},
      {"decorated function", "@日志\n函数 f(a, *r):\n    返回 a\n",
       R"(函数 __装饰原_f(2 参数,第2行)
  返回
    变量「a」
函数 f(2 参数,第2行)
  返回
    间接调用(2 参数,第2行)
      ?节点 -1
      变量「a」
      ?节点 -1
main
  ?节点 -1
)"},
      {"external function and top-level methods",
       "@外部(\"puts\")\n函数 写(s)\n类 甲:\n    x\n函数 甲:取() -> 整数:\n    返回 本.x\n"
       "@类函数(甲)\n函数 造():\n    返回 1\n",
       R"(函数 写(1 参数,第2行)
main
  索引/成员赋值(第5行)
    成员 .取(第5行)
      变量「甲」
    箭头函数(1 参数,第5行)
      参数 本
      ?节点 29
  索引/成员赋值(第8行)
    成员 .造(第8行)
      变量「甲」
    箭头函数(0 参数,第8行)
      ?节点 29
)"},
  };
  对照(表, std::size(表));
}
