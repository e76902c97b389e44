// The module record and the node fields that the dump does not show.
#include "parser_test_util.h"

using namespace 语法测试;

namespace {
// Keeps a missing text apart from an empty one: no value gives "<缺>", a present but empty text
// gives "". An expectation of "" therefore also proves that the field was set.
std::string 文(const std::optional<文本>& t) { return t ? std::string(*t) : "<缺>"; }

// Copies the parser's list into plain strings so that a whole list can be compared in one
// expectation, order and duplicates included.
std::vector<std::string> 名单(const 列<文本>& l) { return {l.begin(), l.end()}; }

using 串表 = std::vector<std::string>;

// Identifiers are read through this as well as literals: a variable's name sits in 值 just as a
// number's digits do. A null node gives a null result, which callers dereference at once, so use
// it where a node must exist.
const 字面节点* 字面(const 节点* n) { return n ? n->as<字面节点>() : nullptr; }
}  // namespace

// Checks four function records from one source: full signature, empty signature, and external with
// and without a C name. The parameter lists run in parallel, so index 2 means *c in the names, the
// types and the defaults.
TEST(ParserRecords, FunctionRecords) {
  模块记录 m = 解析源(
      "@公共\n@导出(\"加\", \"i64(i64,i64)\")\n函数 加(a, b 整数 = 1, *c 字符串) -> 模.类型:\n    返回 a\n"
      "函数 空():\n    返回\n"
      "@外部\n函数 写(s, t)\n@公共\n@外部(\"c_读\")\n函数 读()\n");
  ASSERT_EQ(m.函数.size(), 4u);
  const 函数记录& f = m.函数[0];
  EXPECT_EQ(f.种, 函数种::普通);
  EXPECT_EQ(f.名, "加");
  EXPECT_EQ(f.行, 3);
  EXPECT_EQ(名单(f.参数), (串表{"a", "b", "c"}));
  // An untyped parameter has the type "". The variadic one is an array to the body, so 字符串, the
  // type written after it, goes to 变参元素类型 instead.
  EXPECT_EQ(名单(f.参数类型), (串表{"", "整数", "数组"}));
  EXPECT_EQ(f.返回类型, "模.类型");
  // ASSERT stops the test here if the list is short; the indexing below would otherwise read past
  // its end.
  ASSERT_EQ(f.参数默认.size(), 3u);
  EXPECT_EQ(f.参数默认[0], nullptr);
  EXPECT_EQ(字面(f.参数默认[1])->值, "1");
  EXPECT_EQ(f.参数默认[2], nullptr);
  EXPECT_TRUE(f.变参);
  EXPECT_EQ(f.变参元素类型, "字符串");
  EXPECT_TRUE(f.公共);
  EXPECT_FALSE(f.私有);
  EXPECT_EQ(f.可见性, "公共");
  EXPECT_FALSE(f.是装饰器);
  ASSERT_TRUE(f.导出);
  EXPECT_EQ(f.导出->名, "加");
  EXPECT_EQ(f.导出->签名, "i64(i64,i64)");
  EXPECT_EQ(f.sym.名, "加");
  // The variadic parameter counts as one: a, b and *c make 3.
  EXPECT_EQ(f.sym.参数数, 3);
  EXPECT_FALSE(f.装饰器);
  ASSERT_EQ(f.体().size(), 1u);
  EXPECT_EQ(f.体()[0]->种, 节点种::RETURN);

  const 函数记录& 空 = m.函数[1];
  EXPECT_TRUE(空.参数.empty() && 空.参数类型.empty() && 空.参数默认.empty());
  EXPECT_EQ(空.可见性, "");
  EXPECT_FALSE(空.导出);
  EXPECT_EQ(空.sym.参数数, 0);

  const 函数记录& 写 = m.函数[2];
  EXPECT_EQ(写.种, 函数种::外部);
  EXPECT_TRUE(写.外部 && 写.sym.外部);
  // @外部 without an argument takes the function's own name as the C name; 读 below gets "c_读" from
  // its annotation.
  EXPECT_EQ(写.C名, "写");
  EXPECT_EQ(写.sym.C名, "写");
  EXPECT_EQ(名单(写.参数), (串表{"s", "t"}));
  EXPECT_EQ(写.sym.参数数, 2);
  EXPECT_TRUE(写.体().empty());
  const 函数记录& 读 = m.函数[3];
  EXPECT_EQ(读.C名, "c_读");
  EXPECT_TRUE(读.公共);
  EXPECT_EQ(读.可见性, "公共");
  EXPECT_TRUE(m.严格);
  // @装饰器 marks a function as a decorator and does not wrap it, so the record is still at index 0.
  EXPECT_TRUE(解析源("@装饰器\n函数 日志(f):\n    返回 f\n").函数[0].是装饰器);
}

// A decorated function becomes the original body under a prefixed name, a wrapper under the public
// name, and a DECORATE statement naming both. The original comes first in m.函数.
TEST(ParserRecords, DecoratedFunctionSplitsInThree) {
  模块记录 m = 解析源("@公共\n@甲\n@乙(1)\n函数 f(a, *r) -> 整数:\n    返回 a\n");
  ASSERT_EQ(m.函数.size(), 2u);
  const 函数记录& 内 = m.函数[0];
  const 函数记录& 外 = m.函数[1];
  EXPECT_EQ(内.种, 函数种::装饰原);
  EXPECT_EQ(内.名, "__装饰原_f");
  EXPECT_EQ(内.sym.名, "__装饰原_f");
  // @公共 goes to the wrapper; the original is private whatever the source says.
  EXPECT_TRUE(内.私有);
  EXPECT_FALSE(内.公共);
  EXPECT_EQ(内.可见性, "私有");
  EXPECT_EQ(内.返回类型, "整数");
  EXPECT_EQ(名单(内.参数), (串表{"a", "r"}));
  ASSERT_EQ(内.体().size(), 1u);
  EXPECT_EQ(字面(内.体()[0]->as<返回节点>()->value)->值, "a");

  EXPECT_EQ(外.种, 函数种::装饰);
  EXPECT_EQ(外.名, "f");
  // The declared return type 整数 stays with the original, and the wrapper has none.
  EXPECT_EQ(外.返回类型, "");
  EXPECT_TRUE(外.公共);
  EXPECT_EQ(外.可见性, "公共");
  EXPECT_EQ(名单(外.参数类型), (串表{"", "数组"}));
  ASSERT_TRUE(外.装饰器);
  ASSERT_EQ(外.装饰器->size(), 2u);
  EXPECT_EQ((*外.装饰器)[0]->种, 节点种::IDENT);
  EXPECT_EQ((*外.装饰器)[1]->种, 节点种::CALL);
  ASSERT_EQ(外.体().size(), 1u);
  // The wrapper's body is one return of an indirect call: the callee is the slot named f, and the
  // arguments pass on a as it is and r spread again, so a variadic call reaches the callee with
  // its arguments separate.
  auto* 回 = 外.体()[0]->as<返回节点>();
  ASSERT_EQ(回->value->种, 节点种::DCALL);
  auto* 调 = 回->value->as<间接调用节点>();
  ASSERT_EQ(调->cond->种, 节点种::装饰槽);
  EXPECT_EQ(调->cond->as<槽节点>()->名, "f");
  ASSERT_EQ(调->参数.size(), 2u);
  EXPECT_EQ(调->参数[0]->种, 节点种::IDENT);
  ASSERT_EQ(调->参数[1]->种, 节点种::SPREAD);
  EXPECT_EQ(字面(调->参数[1]->as<一元节点>()->init)->值, "r");
  EXPECT_EQ(回->行, 4);

  ASSERT_EQ(m.语句.size(), 1u);
  ASSERT_EQ(m.语句[0]->种, 节点种::DECORATE);
  auto* d = m.语句[0]->as<装饰节点>();
  EXPECT_EQ(d->函数, "f");
  EXPECT_EQ(d->原函数, "__装饰原_f");
  ASSERT_EQ(d->装饰器.size(), 2u);
  // Pointer equality: the statement and the wrapper refer to the same decorator nodes, so a change
  // made through one shows in the other.
  EXPECT_EQ(d->装饰器[0], (*外.装饰器)[0]);

  // A plain function of the same name after the decorated one is no parse
  // error (the later grouping refuses it).
  EXPECT_EQ(解析源("@甲\n函数 f():\n    返回\n函数 f():\n    返回\n").函数.size(), 3u);
}

// Three spellings attach a function to a class from outside: 点:距离, @类方法 and @类函数. Each becomes an
// index assignment in m.语句 and leaves no function record.
TEST(ParserRecords, TopLevelClassMethods) {
  模块记录 m = 解析源(
      "类 点:\n    x\n"
      "@私有\n函数 点:距离(另) -> 浮点:\n    返回 1\n"
      "@公共\n@类方法(几何.圆)\n函数 面积(*r 整数):\n    返回 1\n"
      "@类函数(点)\n函数 造(a 整数):\n    返回 1\n");
  EXPECT_TRUE(m.函数.empty());
  ASSERT_EQ(m.语句.size(), 3u);
  for (节点* s : m.语句) ASSERT_EQ(s->种, 节点种::IDXASSIGN);

  auto* 距 = m.语句[0]->as<索引赋值节点>();
  EXPECT_TRUE(距->类方法赋值);
  EXPECT_FALSE(距->静态方法);
  EXPECT_EQ(文(距->可见性), "私有");
  EXPECT_EQ(距->行, 4);
  auto* 目标 = 距->cond->as<成员节点>();
  EXPECT_EQ(目标->名, "距离");
  ASSERT_EQ(目标->init->种, 节点种::IDENT);
  EXPECT_EQ(字面(目标->init)->值, "点");
  auto* 函 = 距->init->as<箭头节点>();
  // 本 is put in front of the written parameters, and the type list gets a matching "" so that both
  // lists keep the same length.
  EXPECT_EQ(名单(函->参数), (串表{"本", "另"}));
  EXPECT_EQ(名单(函->参数类型), (串表{"", ""}));
  EXPECT_EQ(函->隐式本, true);
  EXPECT_EQ(文(函->返回类型), "浮点");
  EXPECT_EQ(函->init->种, 节点种::BLOCK);

  auto* 面 = m.语句[1]->as<索引赋值节点>();
  EXPECT_EQ(文(面->可见性), "公共");
  auto* 类引用 = 面->cond->as<成员节点>()->init;
  // The dotted class 几何.圆 becomes a member access marked atmod on the identifier 几何, whereas the
  // plain 点 above is a bare identifier.
  ASSERT_EQ(类引用->种, 节点种::MEMBER);
  EXPECT_EQ(类引用->as<成员节点>()->名, "圆");
  EXPECT_TRUE(类引用->as<成员节点>()->atmod);
  EXPECT_EQ(字面(类引用->as<成员节点>()->init)->值, "几何");
  auto* 面函 = 面->init->as<箭头节点>();
  EXPECT_EQ(名单(面函->参数), (串表{"本", "r"}));
  EXPECT_EQ(名单(面函->参数类型), (串表{"", "数组"}));
  EXPECT_TRUE(面函->变参);
  EXPECT_EQ(面函->变参元素类型, "整数");

  auto* 造 = m.语句[2]->as<索引赋值节点>();
  EXPECT_TRUE(造->静态方法);
  // Without an annotation the visibility is present but empty, not missing.
  EXPECT_EQ(文(造->可见性), "");
  auto* 造函 = 造->init->as<箭头节点>();
  EXPECT_EQ(名单(造函->参数), (串表{"a"}));
  EXPECT_EQ(名单(造函->参数类型), (串表{"整数"}));
  EXPECT_EQ(造函->隐式本, false);
  EXPECT_EQ(文(造函->返回类型), "");
}

// Brace fields may be separated by a comma or just a space, and block fields may have blank lines
// between them. A second 点 is kept as a record of its own, so the list holds 3.
TEST(ParserRecords, StructsInBothForms) {
  模块记录 m = 解析源("结构体 点 { x y, }\n@私有\n结构体 线\n    起\n\n    止\n@公共\nstruct 点 { z }\n");
  ASSERT_EQ(m.结构体.size(), 3u);
  EXPECT_EQ(m.结构体[0].名, "点");
  EXPECT_EQ(名单(m.结构体[0].字段), (串表{"x", "y"}));
  EXPECT_FALSE(m.结构体[0].是类);
  EXPECT_EQ(m.结构体[0].可见性, "");
  EXPECT_EQ(m.结构体[1].名, "线");
  EXPECT_EQ(m.结构体[1].行, 3);
  EXPECT_EQ(名单(m.结构体[1].字段), (串表{"起", "止"}));
  EXPECT_TRUE(m.结构体[1].私有);
  EXPECT_EQ(m.结构体[1].可见性, "私有");
  EXPECT_EQ(m.结构体[2].可见性, "公共");
  // Named construction takes the first declaration of a name.
  模块记录 n = 解析源("结构体 点 { x, y }\n结构体 点 { z }\n变量 p = 点{y: 2}\n");
  auto* c = n.语句[0]->as<变量节点>()->init->as<调用节点>();
  ASSERT_EQ(c->参数.size(), 2u);
  EXPECT_EQ(c->参数[0]->种, 节点种::BOOL);
  EXPECT_EQ(c->参数[0]->行, 3);
  EXPECT_EQ(字面(c->参数[1])->值, "2");
  EXPECT_FALSE(c->有命名参数);
}

// Follows fields, defaults and initialisers through the chain 甲, 乙, 丙/戊, and shows with 丁 what
// happens when the parent belongs to another module.
TEST(ParserRecords, ClassInheritanceAndEffectiveInitialisers) {
  模块记录 m = 解析源(
      "类 甲:\n    a 整数\n    b = 2\n    函数 初始化(x, y = 1):\n        本.a = x\n"
      "类 乙(甲):\n    a = 5\n    c\n"
      "类 丙(乙):\n    函数 初始化():\n        返回\n"
      "类 丁(模.甲):\n    d\n"
      "类 戊(乙):\n    e\n");
  ASSERT_EQ(m.结构体.size(), 5u);
  const 结构体记录& 甲 = m.结构体[0];
  EXPECT_TRUE(甲.是类);
  EXPECT_EQ(名单(甲.字段), (串表{"a", "b"}));
  EXPECT_EQ(字面(甲.默认[0])->值, "0");
  EXPECT_EQ(字面(甲.默认[1])->值, "2");
  EXPECT_TRUE(甲.初始化);
  EXPECT_EQ(甲.工厂, "__构造_甲");
  EXPECT_EQ(名单(甲.初始化参数), (串表{"x", "y"}));
  ASSERT_EQ(甲.初始化默认.size(), 2u);
  EXPECT_EQ(甲.初始化默认[0], nullptr);
  EXPECT_EQ(字面(甲.初始化默认[1])->值, "1");
  EXPECT_EQ(甲.初始化个数, 2);
  ASSERT_TRUE(甲.初始化定义);
  // 用户参数 is the list as written; 参数 also has the receiver 本 in front.
  EXPECT_EQ(名单(甲.初始化定义->用户参数), (串表{"x", "y"}));
  EXPECT_EQ(名单(甲.初始化定义->参数), (串表{"本", "x", "y"}));

  const 结构体记录& 乙 = m.结构体[1];
  EXPECT_EQ(乙.父, "甲");
  // Inherited fields come first in the parent's order. Redeclaring a keeps its place and replaces
  // its default (0 becomes 5), and the new field c is appended.
  EXPECT_EQ(名单(乙.字段), (串表{"a", "b", "c"}));
  EXPECT_EQ(字面(乙.默认[0])->值, "5");
  // An inherited default is the parent's own node, not a copy.
  EXPECT_EQ(乙.默认[1], 甲.默认[1]);
  EXPECT_EQ(名单(乙.自身字段.字段), (串表{"a", "c"}));
  // "a = 5" names no type, and the class's own field table records just that instead of the
  // parent's 整数.
  EXPECT_EQ(*乙.自身字段.类型.找("a"), "");
  // The flag covers an inherited initialiser, while the definition is present just where the class
  // writes one itself.
  EXPECT_TRUE(乙.初始化);
  EXPECT_FALSE(乙.初始化定义);
  EXPECT_EQ(乙.工厂, "__构造_乙");
  EXPECT_EQ(名单(乙.初始化参数), (串表{"x", "y"}));
  // Building 乙's list must not have changed the parent's.
  EXPECT_EQ(甲.字段.size(), 2u);

  const 结构体记录& 丙 = m.结构体[2];
  EXPECT_EQ(名单(丙.字段), (串表{"a", "b", "c"}));
  // 丙's own empty initialiser replaces the inherited one, x and y included.
  EXPECT_TRUE(丙.初始化参数.empty());
  EXPECT_EQ(丙.工厂, "__构造_丙");

  const 结构体记录& 丁 = m.结构体[3];
  EXPECT_EQ(丁.父, "甲");
  EXPECT_EQ(丁.父模块, "模");
  // 模.甲 is not taken for the local 甲: no fields are merged in, and no initialiser or factory is
  // produced.
  EXPECT_EQ(名单(丁.字段), (串表{"d"}));
  EXPECT_FALSE(丁.初始化);
  EXPECT_EQ(丁.工厂, "");
  EXPECT_EQ(丁.初始化个数, 0);

  // 戊 inherits 甲's initialiser through 乙.
  EXPECT_EQ(m.结构体[4].工厂, "__构造_戊");
  EXPECT_EQ(名单(m.结构体[4].初始化参数), (串表{"x", "y"}));

  // Factories of 甲, 乙, 丙, 戊 in source order; 乙's runs 甲's initialiser on
  // an object made from 乙's own defaults.
  ASSERT_EQ(m.函数.size(), 4u);
  const 函数记录& 乙工厂 = m.函数[1];
  EXPECT_EQ(乙工厂.种, 函数种::工厂);
  EXPECT_EQ(乙工厂.名, "__构造_乙");
  EXPECT_EQ(乙工厂.类工厂, "乙");
  EXPECT_EQ(名单(乙工厂.参数), (串表{"x", "y"}));
  EXPECT_EQ(乙工厂.行, 6);
  ASSERT_EQ(乙工厂.体().size(), 3u);
  auto* 原始 = 乙工厂.体()[0]->as<变量节点>()->init->as<调用节点>();
  EXPECT_TRUE(原始->原始构造);
  EXPECT_EQ(原始->名, "乙");
  // One argument for each of a, b and c: the raw construction bypasses the initialiser and fills
  // in the field defaults.
  EXPECT_EQ(原始->参数.size(), 3u);
  auto* 初调 = 乙工厂.体()[1]->as<表达式语句节点>()->init->as<调用节点>();
  // A method call on a plain variable keeps the receiver's name in 模块, the same field a module
  // call uses.
  EXPECT_EQ(文(初调->模块), "__o");
  EXPECT_EQ(初调->名, "__初始化_甲");
  EXPECT_EQ(初调->参数.size(), 2u);

  // The installation of 初始化 carries the class name and no visibility.
  auto* 装 = m.语句[0]->as<索引赋值节点>();
  EXPECT_EQ(装->cond->as<成员节点>()->名, "__初始化_甲");
  EXPECT_EQ(文(装->类初始化), "甲");
  EXPECT_EQ(文(装->可见性), "");
}

// An annotation on a field's own line applies to that field (y), but one alone on the line above x
// does not reach x. For the method f it does, even across a blank line.
TEST(ParserRecords, ClassVisibilityAndStaticFields) {
  模块记录 m = 解析源(
      "@公共\n类 戊:\n    @私有\n    x\n    @私有 y\n    @公共\n\n    函数 f():\n        返回\n"
      "    静态 变量 n 整数\n    静态 常量 K = 1\n    常量 z\n");
  const 结构体记录& r = m.结构体[0];
  // Both flags can be set at once; 公共 then decides the visibility word.
  EXPECT_TRUE(r.私有);
  EXPECT_TRUE(r.公共);
  EXPECT_EQ(r.可见性, "公共");
  EXPECT_EQ(*r.字段可见性.找("x"), "");
  EXPECT_EQ(*r.字段可见性.找("y"), "私有");
  EXPECT_EQ(*r.字段可见性.找("z"), "");
  EXPECT_EQ(*r.方法可见性.找("f"), "公共");
  ASSERT_EQ(r.静态字段.size(), 2u);
  EXPECT_EQ(r.静态字段[0].名, "n");
  EXPECT_EQ(r.静态字段[0].类型, "整数");
  EXPECT_FALSE(r.静态字段[0].常量);
  EXPECT_EQ(字面(r.静态字段[0].默认)->值, "0");
  EXPECT_TRUE(r.静态字段[1].常量);
  // A 常量 without 静态 is an ordinary field, and the two static ones are not in this list.
  EXPECT_EQ(名单(r.字段), (串表{"x", "y", "z"}));
  // Static initialisation first, then the method.
  ASSERT_EQ(m.语句.size(), 3u);
  // f is written above n and K in the class, yet its installation comes after both of theirs.
  auto* s0 = m.语句[0]->as<索引赋值节点>();
  EXPECT_TRUE(s0->静态初始化);
  EXPECT_FALSE(s0->op);
  EXPECT_EQ(s0->cond->as<成员节点>()->名, "n");
  auto* s2 = m.语句[2]->as<索引赋值节点>();
  EXPECT_TRUE(s2->类方法赋值);
  EXPECT_EQ(文(s2->可见性), "公共");
  EXPECT_FALSE(s2->类初始化);
  // Assigning the static variable is fine; the constant is refused.
  EXPECT_EQ(错误首行("类 甲:\n    静态 变量 n 整数\n    静态 常量 K = 1\n甲.n = 2\n甲[\"K\"] = 3\n"), "无错误");
}

// Covers signatures, inheritance and order. 乙 lists 甲 twice, which is kept in 父 but does not
// duplicate methods.
TEST(ParserRecords, Interfaces) {
  模块记录 m = 解析源(
      "接口 甲:\n    f(a 整数, *b) -> 整数\n    func h(x 模.类型) -> 函数\n"
      "@公共\n接口 乙(甲, 甲):\n    @私有\n    g()\n    f()\n");
  ASSERT_EQ(m.接口.size(), 2u);
  const 接口记录& 甲 = *m.接口.找("甲");
  EXPECT_EQ(甲.深度, 1);
  ASSERT_EQ(甲.方法.size(), 2u);
  // A negative count marks a variadic method: a and *b give -2.
  EXPECT_EQ(甲.方法[0].参数数, -2);
  EXPECT_EQ(名单(甲.方法[0].参数类型), (串表{"整数", "数组"}));
  EXPECT_TRUE(甲.方法[0].变参);
  EXPECT_EQ(甲.方法[0].返回类型, "整数");
  EXPECT_EQ(甲.方法[0].行, 2);
  EXPECT_EQ(名单(甲.方法[1].参数类型), (串表{"模.类型"}));
  EXPECT_EQ(甲.方法[1].返回类型, "函数");
  const 接口记录& 乙 = *m.接口.找("乙");
  EXPECT_EQ(名单(乙.父), (串表{"甲", "甲"}));
  EXPECT_EQ(乙.深度, 2);
  ASSERT_EQ(乙.方法.size(), 3u);
  // 乙's own f() replaces the inherited one in its place, h follows unchanged, and the new g goes
  // to the end.
  EXPECT_EQ(乙.方法[0].名, "f");
  EXPECT_EQ(乙.方法[0].参数数, 0);
  EXPECT_EQ(乙.方法[1].名, "h");
  EXPECT_EQ(乙.方法[2].名, "g");
  EXPECT_TRUE(乙.私有 && 乙.公共);
  EXPECT_EQ(乙.可见性, "公共");
  // The table runs in declaration order; sorted by bytes, 乙 would come before 甲.
  EXPECT_EQ(m.接口.begin()->first, "甲");
}

TEST(ParserRecords, ImportsCBlocksAddressesResources) {
  模块记录 m = 解析源(
      "@引入 \"lib/工具.tk\"\n@import 网络 为 网\n@引入 数学 只 正弦, 余弦, 正弦\n"
      "@C\nint x;\n@C结束\n@C \"glue.c\"\n函数 f():\n    返回\n"
      "变量 p = &x\n变量 q = &(y)\n变量 r = &x\n变量 d = @嵌入目录(\"静态\")\n");
  ASSERT_EQ(m.引入.size(), 3u);
  EXPECT_EQ(m.引入[0].路径, "lib/工具.tk");
  EXPECT_EQ(m.引入[0].行, 1);
  EXPECT_FALSE(m.引入[0].别名 || m.引入[0].只);
  // An unquoted import name gets ".tk" added; the quoted path above stays as written.
  EXPECT_EQ(m.引入[1].路径, "网络.tk");
  EXPECT_EQ(文(m.引入[1].别名), "网");
  EXPECT_EQ(名单(*m.引入[2].只), (串表{"正弦", "余弦", "正弦"}));
  ASSERT_EQ(m.C块.size(), 2u);
  // The text is what lies between the marker lines, with its newline; a block given by file name
  // fills 路径 instead.
  EXPECT_EQ(m.C块[0].文本, std::optional<std::string_view>("int x;\n"));
  EXPECT_EQ(m.C块[0].行, 4);
  EXPECT_EQ(m.C块[1].路径, std::optional<std::string_view>("glue.c"));
  EXPECT_EQ(m.C块[1].行, 7);
  EXPECT_EQ(m.函数[0].行, 8);
  // Three address-of expressions give two names: the second &x adds nothing, and &(y) is seen
  // through its parentheses.
  ASSERT_EQ(m.取址名.size(), 2u);
  EXPECT_EQ(m.取址名.begin()->first, "x");
  EXPECT_TRUE(m.取址名.含("y"));
  ASSERT_EQ(m.资源.size(), 1u);
  EXPECT_EQ(m.资源[0].路径, "静态");
  EXPECT_EQ(m.资源[0].节点, m.语句.back()->as<变量节点>()->init);
  EXPECT_FALSE(m.严格);
}

// Names passed in count as declared classes, so 甲:f parses although 甲 is not in the source.
// Repeated names are accepted. They bring no fields with them, so 乙 has just x.
TEST(ParserRecords, PreDeclaredClasses) {
  const std::string 源 = "函数 甲:f():\n    返回\n类 乙(甲):\n    x\n";
  词元表 t = 词法器::词法(源);
  const std::vector<std::string> 预{"甲", "甲"};
  模块记录 m = 语法器::解析预声明(t, 源, 预);
  ASSERT_EQ(m.语句.size(), 1u);
  EXPECT_EQ(名单(m.结构体[0].字段), (串表{"x"}));
  EXPECT_FALSE(m.结构体[0].初始化);
  EXPECT_EQ(消息部分(错误首行(源)), "类「甲」须先声明");
  // Without names the entry behaves like the plain one.
  EXPECT_THROW(语法器::解析预声明(t, 源, {}), 编译错误);
}

// The dump prints these calls alike; here the fields that tell them apart are checked.
TEST(ParserRecords, ExpressionNodeFields) {
  模块记录 m = 解析源(
      "变量 a = [m.C.f(1), @m.C.f(), @m.f(), x.y.z.w(), p->q(), 1.5e3]\n"
      "启动 m.g()\n"
      "a += 1\n"
      "b.c <<= 2\n");
  auto* 元 = m.语句[0]->as<变量节点>()->init->as<列表节点>();
  auto* c0 = 元->参数[0]->as<调用节点>();
  EXPECT_EQ(文(c0->模块), "m");
  EXPECT_EQ(文(c0->类), "C");
  EXPECT_EQ(c0->名, "f");
  EXPECT_FALSE(c0->atmod);
  auto* c1 = 元->参数[1]->as<调用节点>();
  EXPECT_TRUE(c1->atmod);
  EXPECT_EQ(文(c1->类), "C");
  auto* c2 = 元->参数[2]->as<调用节点>();
  EXPECT_TRUE(c2->atmod);
  EXPECT_FALSE(c2->类);
  auto* c3 = 元->参数[3]->as<调用节点>();
  // A chain longer than module, class and name no longer fits those fields: the part before the
  // last dot, x.y.z, becomes the receiver node.
  EXPECT_FALSE(c3->模块);
  ASSERT_NE(c3->接收, nullptr);
  EXPECT_EQ(c3->接收->as<成员节点>()->名, "z");
  auto* c4 = 元->参数[4]->as<调用节点>();
  EXPECT_EQ(c4->接收->种, 节点种::PDEREF);
  auto* 浮 = 字面(元->参数[5]);
  EXPECT_EQ(浮->种, 节点种::FLT);
  EXPECT_TRUE(浮->原文.has_value());
  auto* go = m.语句[1]->as<启动节点>();
  EXPECT_EQ(文(go->模块), "m");
  EXPECT_EQ(go->名, "g");
  auto* 赋 = m.语句[2]->as<赋值节点>();
  EXPECT_EQ(赋->op, 词种::OP_PLUSEQ);
  auto* 索 = m.语句[3]->as<索引赋值节点>();
  EXPECT_EQ(索->op, 词种::OP_SHLEQ);
  EXPECT_FALSE(m.语句[0]->as<变量节点>()->类型);
}

// For a class the named arguments stay as key and value pairs, unlike a struct's, which are put in
// field order. A quoted key equals a bare one, and a trailing comma is allowed.
TEST(ParserRecords, NamedClassConstruction) {
  模块记录 m = 解析源("类 甲:\n    k\n变量 n = 甲{k: 1, \"j\": 2,}\n");
  auto* c = m.语句[0]->as<变量节点>()->init->as<调用节点>();
  EXPECT_TRUE(c->有命名参数);
  EXPECT_TRUE(c->参数.empty());
  ASSERT_EQ(c->命名参数.size(), 2u);
  EXPECT_EQ(c->命名参数[0].键, "k");
  EXPECT_EQ(c->命名参数[1].键, "j");
  EXPECT_EQ(字面(c->命名参数[1].值)->值, "2");
  // Keys are not checked against the class here.
  EXPECT_EQ(错误首行("类 甲:\n    k\n变量 n = 甲{zz: 1}\n"), "无错误");
}

// Arms are accepted with or without the colon and with blank lines between them. The else arm is
// held in els, so five written arms give 臂 a size of 4. An arm that binds no name has an empty 名.
TEST(ParserRecords, SelectArms) {
  模块记录 m = 解析源(
      "选择:\n    接收 c 为 v:\n        f()\n\n    recvok d 为 r\n        f()\n    发送 e, 1:\n        f()\n"
      "    接收状态 g:\n        f()\n    否则:\n        f()\n");
  auto* s = m.语句[0]->as<选择节点>();
  EXPECT_EQ(s->行, 1);
  ASSERT_NE(s->els, nullptr);
  ASSERT_EQ(s->臂.size(), 4u);
  auto* a0 = s->臂[0]->as<臂节点>();
  EXPECT_FALSE(a0->发送);
  EXPECT_FALSE(a0->接收状态);
  EXPECT_EQ(a0->名, "v");
  EXPECT_EQ(a0->行, 2);
  auto* a1 = s->臂[1]->as<臂节点>();
  EXPECT_TRUE(a1->接收状态);
  EXPECT_EQ(a1->名, "r");
  auto* a2 = s->臂[2]->as<臂节点>();
  EXPECT_TRUE(a2->发送);
  EXPECT_EQ(字面(a2->value)->值, "1");
  EXPECT_TRUE(a2->名.empty());
  auto* a3 = s->臂[3]->as<臂节点>();
  EXPECT_TRUE(a3->接收状态);
  EXPECT_TRUE(a3->名.empty());
  // An else arm alone is enough.
  EXPECT_EQ(解析源("选择\n    否则\n        f()\n").语句[0]->as<选择节点>()->臂.size(), 0u);
}

// A known level word written bare as the first of two arguments becomes a string; 严重 stays an
// identifier, and so does a 警告 that is the sole argument.
TEST(ParserRecords, BreakpointLevelWords) {
  模块记录 m = 解析源("调试断点(warn, 消息)\n断点(严重, 1)\n@调试断点(警告)\nbreakpoint(\n    错误,\n    1)\n");
  auto 参 = [&](size_t i) { return m.语句[i]->as<表达式语句节点>()->init->as<调用节点>()->参数; };
  EXPECT_EQ(参(0)[0]->种, 节点种::STR);
  EXPECT_EQ(字面(参(0)[0])->值, "warn");
  EXPECT_EQ(参(1)[0]->种, 节点种::IDENT);
  EXPECT_EQ(参(2)[0]->种, 节点种::IDENT);
  EXPECT_EQ(参(3)[0]->种, 节点种::STR);
  EXPECT_EQ(参(3)[0]->行, 5);
}

// A valued return in an initialiser is refused, 返回 nil included, and the search enters catch
// blocks, select arms and else-if branches. A return inside an arrow function belongs to that
// function and passes. The bodies are indented by eight spaces to fit the class around them.
TEST(ParserRecords, InitialiserReturnAnalysis) {
  auto 初始化 = [](const std::string& 体) { return 错误首行("类 甲:\n    函数 初始化():\n" + 体); };
  const std::string 值 = "初始化方法不能返回数值(构造结果恒为对象本身)";
  EXPECT_EQ(初始化("        返回\n"), "无错误");
  EXPECT_EQ(初始化("        变量 f = () =>\n            返回 1\n"), "无错误");
  EXPECT_EQ(初始化("        尝试:\n            f()\n        最终:\n            返回 1\n"), "无错误");
  EXPECT_EQ(消息部分(初始化("        尝试:\n            f()\n        捕捉 e:\n            返回 nil\n")), 值);
  EXPECT_EQ(消息部分(初始化("        选择:\n            否则:\n                返回 1\n")), 值);
  EXPECT_EQ(消息部分(初始化("        如果 a:\n            f()\n        否则如果 b:\n            返回 1\n")), 值);
}

// The type name alone picks the zero value; a name that is no built-in type, such as 点, gives a
// boolean node.
TEST(ParserRecords, StaticHelpers) {
  节点池 池;
  struct { const char* 类型; 节点种 种; const char* 值; } 零值[] = {
      {"空值", 节点种::NIL, ""},    {"整数", 节点种::INT, "0"},  {"数值", 节点种::INT, "0"},
      {"浮点", 节点种::FLT, "0.0"}, {"布尔", 节点种::BOOL, ""},  {"字符串", 节点种::STR, ""},
      {"数组", 节点种::ARRAY, ""},  {"字典", 节点种::DICT, ""},  {"点", 节点种::BOOL, ""},
  };
  for (auto& z : 零值) {
    节点* n = 语法器::零值节点(池, z.类型, 3);
    EXPECT_EQ(n->种, z.种) << z.类型;
    EXPECT_EQ(n->行, 3);
    // 值 is compared for numbers alone; the "" in the other rows is just a filler.
    if (n->种 == 节点种::INT || n->种 == 节点种::FLT) {
      EXPECT_EQ(字面(n)->值, z.值);
    }
  }
  EXPECT_EQ(语法器::可见性词(true, true), "公共");
  EXPECT_EQ(语法器::可见性词(false, true), "私有");
  EXPECT_EQ(语法器::可见性词(false, false), "");
  EXPECT_TRUE(语法器::是内置注解名("C结束"));
  EXPECT_TRUE(语法器::是内置注解名("breakpoint"));
  EXPECT_FALSE(语法器::是内置注解名("c"));
  EXPECT_FALSE(语法器::是内置注解名("Export"));
  EXPECT_EQ(语法器::序号(节点种::INT), "0");
  EXPECT_EQ(语法器::序号(节点种::SLICE), "39");
  EXPECT_EQ(语法器::序号(节点种::NIL), "40");
  EXPECT_EQ(语法器::序号(节点种::FUNCVAL), "32");
  // Kinds without a number give "-1", which is the "?节点 -1" seen in the dumps for a spread
  // argument.
  EXPECT_EQ(语法器::序号(节点种::SPREAD), "-1");
  EXPECT_EQ(语法器::序号(节点种::装饰槽), "-1");
  EXPECT_EQ(语法器::运算符名(词种::OP_OROR), "或");
  EXPECT_EQ(语法器::运算符名(词种::OP_SHL), "?");
  EXPECT_EQ(种名(节点种::装饰槽), "装饰槽");
}

// A default must be a constant: a literal, or one minus directly on a number, with parentheses
// ignored. So -2.5 and (3) pass, while "- -1" and "1 + 2" do not, although their values are fixed.
TEST(ParserRecords, ConstantDefaults) {
  struct { const char* 默认; bool 常量; } 表[] = {
      {"1", true},      {"-2.5", true},  {"\"s\"", true}, {"假", true},   {"nil", true},
      {"-9223372036854775808", true},    {"(3)", true},   {"- -1", false}, {"-x", false},
      {"-\"s\"", false}, {"[]", false},  {"1 + 2", false}, {"x", false},
  };
  for (auto& e : 表) {
    std::string 源 = std::string("函数 f(a = ") + e.默认 + "):\n    返回\n";
    // This compares acceptance alone, so a row marked false passes on whatever error the parser
    // reports.
    EXPECT_EQ(错误首行(源) == "无错误", e.常量) << e.默认;
  }
}
