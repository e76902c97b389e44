// Class lowering, argument binding and overload grouping, run through the
// module loader with the lowering hooks installed.
#include <gtest/gtest.h>

#include <algorithm>

#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/class_lowering.h"
#include "middle/overloads.h"
#include "modules/loader.h"
#include "modules_test_util.h"

using namespace 载入测试;

namespace {

class ClassLowering : public ::testing::Test {
 protected:
  临时树 树;
  环境设定 缓存{"TKC_CACHE_DIR", "off"};
  环境设定 库{"TKC_STDLIB", "内嵌"};
  std::unique_ptr<模块载入器> 载;

  载入模块& 载入(const std::string& 源) {
    std::string 路 = 树.写("主.tk", 源);
    载 = std::make_unique<模块载入器>(后端目标::x86, 路, 解析(源));
    载->钩子 = 类绑定::钩子();
    return 载->载入模块树();
  }
  std::string 错(const std::string& 源) {
    return 错误文本([&] { 载入(源); });
  }
  载入模块& 模块(const std::string& 名) { return **载->模块表.找(名); }
  static const 结构体记录& 类(载入模块& m, const char* 名) { return **m.结构体表.找(名); }
  static const 函数记录& 函(载入模块& m, std::string_view 名) {
    函数记录* const* f = m.函数表.找(名);
    if (!f) throw std::runtime_error("no function " + std::string(名));
    return **f;
  }
};

std::vector<std::string> 名列(const 列<文本>& l) { return std::vector<std::string>(l.begin(), l.end()); }

// "内部调用 M:名" for an internal call, "假" for a false literal.
std::string 述(const 节点* n) {
  if (!n) return "无";
  if (n->种 == 节点种::内部调用) {
    auto* c = n->as<内部调用节点>();
    return std::string(c->模块) + ":" + std::string(c->名) + (c->已打包 ? "" : "?");
  }
  if (n->种 == 节点种::BOOL) return n->as<布尔节点>()->值 ? "真" : "假";
  if (n->种 == 节点种::IDENT) return std::string(n->as<字面节点>()->值);
  if (n->种 == 节点种::INT) return "#" + std::string(n->as<字面节点>()->值);
  if (n->种 == 节点种::SPREAD) return "..." + 述(n->as<一元节点>()->init);
  if (n->种 == 节点种::ARRAY) return "[" + std::to_string(n->as<列表节点>()->参数.size()) + "]";
  if (n->种 == 节点种::BIN) return 述(n->as<二元节点>()->cond) + "+" + 述(n->as<二元节点>()->init);
  return std::string(种名(n->种));
}
template <class L>
std::vector<std::string> 述列(const L& l) {
  std::vector<std::string> r;
  for (const 节点* n : l) r.push_back(述(n));
  return r;
}

using V = std::vector<std::string>;

}  // namespace

TEST_F(ClassLowering, ClassesGetMergedFieldsDefaultsAndFunctions) {
  树.写("形.tk", "@公共\n类 基:\n    属性 x 整数 = 1\n    属性 y = 2\n");
  载入模块& 主 = 载入(
      "@引入 \"形.tk\" 为 形\n"
      "类 子(形.基):\n    属性 y\n    属性 z = 3\n"
      "类 空:\n    属性 无用 = 0\n");
  载入模块& 形 = 模块("形");
  const 结构体记录& 子 = 类(主, "子");
  EXPECT_TRUE(子.已完善);
  EXPECT_EQ(名列(子.字段), (V{"x", "y", "z"}));
  // x keeps the parent's default (in the parent's module); y and z call the
  // child's own field-default functions, numbered by own-field position.
  EXPECT_EQ(述列(子.默认), (V{"形:#字段默认:基:0", "主:#字段默认:子:0", "主:#字段默认:子:1"}));
  EXPECT_EQ((*子.字段类型.找("x"))->注, "整数");
  EXPECT_EQ((*子.字段类型.找("x"))->模块, "形");
  EXPECT_EQ((*子.字段类型.找("y"))->注, "");
  EXPECT_EQ((*子.字段类型.找("y"))->模块, "主");
  EXPECT_TRUE(形.函数表.含("#字段默认:基:1"));
  EXPECT_FALSE(主.函数表.含("#字段默认:基:0"));

  // Without an initialiser the constructor takes the fields with lazy defaults.
  const 函数记录& 构 = 函(主, "#构造:子");
  EXPECT_EQ(子.工厂, "#构造:子");
  EXPECT_EQ(名列(构.参数), (V{"x", "y", "z"}));
  EXPECT_EQ(述列(构.参数默认), 述列(子.默认));
  EXPECT_TRUE(构.延迟默认);
  EXPECT_FALSE(构.变参);
  EXPECT_EQ(构.类sd, &子);
  EXPECT_EQ(构.体().size(), 1u);
  auto* 原 = 构.体()[0]->as<返回节点>()->value->as<调用节点>();
  EXPECT_TRUE(原->原始构造);
  EXPECT_EQ(述列(原->参数), (V{"x", "y", "z"}));

  // The synthesised functions follow the module's own, class by class.
  V 名;
  for (const 函数记录* f : 主.函数) 名.push_back(std::string(f->名));
  EXPECT_EQ(名, (V{"#字段默认:子:0", "#字段默认:子:1", "#构造:子", "#字段默认:空:0", "#构造:空"}));
}

TEST_F(ClassLowering, InitialisersCallTheParentsByParameterName) {
  载入模块& 主 = 载入(
      "类 甲:\n    属性 v\n    函数 初始化(a, b = 5):\n        本.v = a\n"
      "类 乙(甲):\n    函数 初始化(b, c, a):\n        本.v = c\n"
      "类 丙(乙):\n    属性 w\n"
      "类 丁:\n    函数 初始化(a = 1, *rest 整数):\n        本.r = rest\n"
      "类 戊(丁):\n    函数 初始化(rest):\n        本.q = 1\n"
      "类 己(丁):\n    函数 初始化(a):\n        本.q = 1\n");
  const 结构体记录& 甲 = 类(主, "甲");
  EXPECT_EQ(甲.初始化函数, "#初始化:甲");
  EXPECT_EQ(述列(甲.初始化默认), (V{"无", "主:#初始化默认:甲:1"}));
  const 函数记录& 初甲 = 函(主, "#初始化:甲");
  EXPECT_EQ(名列(初甲.参数), (V{"本", "a", "b"}));
  EXPECT_TRUE(初甲.隐式本);
  EXPECT_EQ(初甲.体().size(), 1u);  // no parent call

  // 乙 passes 本, a, b in the parent's order; c is not passed.
  const 函数记录& 初乙 = 函(主, "#初始化:乙");
  auto* 父调 = 初乙.体()[0]->as<表达式语句节点>()->init->as<内部调用节点>();
  EXPECT_EQ(述(父调), "主:#初始化:甲");
  EXPECT_EQ(述列(父调->参数), (V{"本", "a", "b"}));

  // 丙 inherits 乙's initialiser unchanged; its constructor calls it.
  const 结构体记录& 丙 = 类(主, "丙");
  EXPECT_TRUE(丙.初始化);
  EXPECT_EQ(丙.初始化归属, "乙");
  EXPECT_EQ(丙.初始化函数, "#初始化:乙");
  EXPECT_EQ(丙.初始化参数.首, 类(主, "乙").初始化参数.首);
  EXPECT_FALSE(主.函数表.含("#初始化:丙"));
  const 函数记录& 构丙 = 函(主, "#构造:丙");
  EXPECT_EQ(名列(构丙.参数), (V{"b", "c", "a"}));
  EXPECT_EQ(述(构丙.体()[1]->as<表达式语句节点>()->init), "主:#初始化:乙");
  EXPECT_EQ(述列(构丙.体()[1]->as<表达式语句节点>()->init->as<内部调用节点>()->参数), (V{"__o", "b", "c", "a"}));
  auto* 原 = 构丙.体()[0]->as<变量节点>()->init->as<调用节点>();
  EXPECT_TRUE(原->原始构造);
  EXPECT_EQ(原->参数.size(), 2u);  // v and w at their defaults

  // A variadic parent parameter: rest + [] when the child names it, [] when not.
  EXPECT_TRUE(类(主, "丁").变参);
  EXPECT_EQ(类(主, "丁").变参元素类型, "整数");
  auto 父参 = [&](const char* f) {
    return 述列(函(主, f).体()[0]->as<表达式语句节点>()->init->as<内部调用节点>()->参数);
  };
  EXPECT_EQ(父参("#初始化:戊"), (V{"本", "主:#初始化默认:丁:0", "rest+[0]"}));
  EXPECT_EQ(父参("#初始化:己"), (V{"本", "a", "[0]"}));
}

TEST_F(ClassLowering, InitialiserErrorsNameTheMissingParentParameter) {
  EXPECT_EQ(错("类 甲:\n    函数 初始化(a, b):\n        本.v = a\n类 乙(甲):\n    函数 初始化(a):\n        本.w = a\n"),
            "模块「" + 树.路("主.tk") + "」第 4 行:类「乙」的初始化缺少父类「甲」所需的参数「b」");
}

TEST_F(ClassLowering, ParserArtefactsAreRemoved) {
  载入模块& 主 = 载入("类 甲:\n    函数 初始化(a):\n        本.v = a\n    函数 看():\n        返回 1\n函数 f():\n    返回 2\n");
  EXPECT_FALSE(主.函数表.含("__构造_甲"));
  for (const 函数记录* f : 主.函数) EXPECT_TRUE(f->类工厂.empty()) << f->名;
  for (const 节点* s : 主.语句) {
    if (s->种 == 节点种::IDXASSIGN) {
      EXPECT_FALSE(s->as<索引赋值节点>()->类初始化);
    }
  }
  ASSERT_EQ(主.语句.size(), 1u);  // the method 看 only
  V 名;
  for (const auto& [k, v] : 主.函数表) 名.push_back(k);
  EXPECT_EQ(名, (V{"f", "#初始化:甲", "#构造:甲"}));
}

TEST_F(ClassLowering, ConstructionArguments) {
  载入模块& 主 = 载入(
      "类 点:\n    属性 横 = 0\n    属性 纵 = 0\n"
      "类 线:\n    函数 初始化(a, b = 1, c = 2):\n        本.a = a\n"
      "类 多:\n    函数 初始化(a, *rest):\n        本.a = a\n"
      "函数 用():\n"
      "    点{纵: 5}\n    点{高: 5}\n    线{b: 1}\n    多{a: 1, rest: 2}\n    多{a: 1}\n    多{rest: 2}\n"
      "    线(9)\n    线(9, ...s)\n    线(1, 2, 3, 4)\n    点{}\n");
  节点池& 池 = *主.源->池;
  const 函数记录& 用 = 函(主, "用");
  auto 调 = [&](size_t i) -> const 调用节点& { return *用.体()[i]->as<表达式语句节点>()->init->as<调用节点>(); };
  auto 映 = [&](const char* c, size_t i, bool 初) {
    return 述列(类绑定::构造参数(池, 类(主, c), 调(i), 初));
  };
  auto 错 = [&](const char* c, size_t i, bool 初) {
    return 错误文本([&] { 类绑定::构造参数(池, 类(主, c), 调(i), 初); });
  };
  EXPECT_EQ(映("点", 0, false), (V{"主:#字段默认:点:0", "#5"}));
  EXPECT_EQ(错("点", 1, false), "第 12 行:「点」没有构造参数「高」");
  EXPECT_EQ(错("线", 2, true), "第 13 行:类「线」的构造缺少参数「a」");
  EXPECT_EQ(映("多", 3, true), (V{"#1", "...#2"}));
  EXPECT_EQ(映("多", 4, true), (V{"#1", "...[0]"}));
  EXPECT_EQ(错("多", 5, true), "第 16 行:类「多」的构造缺少参数「a」");
  EXPECT_EQ(映("线", 6, true), (V{"#9", "主:#初始化默认:线:1", "主:#初始化默认:线:2"}));
  EXPECT_EQ(映("线", 7, true), (V{"#9", "...s"}));
  EXPECT_EQ(映("线", 8, true), (V{"#1", "#2", "#3", "#4"}));
  EXPECT_EQ(映("点", 9, false), 述列(类(主, "点").默认));
  // Inline creation from positional values fills missing trailing fields.
  节点* v = 调(6).参数[0];
  EXPECT_EQ(述列(类绑定::构造参数(池, 类(主, "点"), std::span<节点* const>(&v, 1), 1, false)),
            (V{"#9", "主:#字段默认:点:1"}));
}

TEST_F(ClassLowering, CountsFlagsAndDefaultNodes) {
  载入模块& 主 = 载入(
      "函数 a(x, y, z):\n    返回 1\n"
      "函数 b(x, y = 1, *rest):\n    返回 1\n"
      "函数 c(x = 1, y = 2):\n    返回 1\n"
      "类 点:\n    属性 横\n    属性 纵 = 2\n    函数 看(k):\n        返回 k\n");
  struct 例 {
    const char* 名;
    int 固定, 最少;
    int64_t 标志;
  };
  for (const 例& e : {例{"a", 3, 3, 12}, 例{"b", 2, 1, 5}, 例{"c", 2, 0, 0}, 例{"#构造:点", 2, 0, 1024}}) {
    const 函数记录& f = 函(主, e.名);
    EXPECT_EQ(参数绑定::固定数(f), e.固定) << e.名;
    EXPECT_EQ(参数绑定::最少(f), e.最少) << e.名;
    EXPECT_EQ(参数绑定::标志(f), e.标志) << e.名;
  }
  // A lazy default becomes a function value of its default function; a
  // missing one a false literal.
  节点池& 池 = *主.源->池;
  const 函数记录& 构 = 函(主, "#构造:点");
  节点* d = 参数绑定::默认值节点(池, 构, 构.参数默认[1]);
  ASSERT_EQ(d->种, 节点种::内部函数值);
  EXPECT_EQ(d->as<内部函数值节点>()->名, "#字段默认:点:1");
  EXPECT_EQ(述(参数绑定::默认值节点(池, 构, nullptr)), "假");
  const 函数记录& c = 函(主, "c");
  EXPECT_EQ(参数绑定::默认值节点(池, c, c.参数默认[0]), c.参数默认[0]);
  // A method with its receiver.
  函数记录 m;
  m.参数 = 池.列自<文本>({"本", "k"});
  m.隐式本 = true;
  EXPECT_EQ(参数绑定::标志(m), 10);
}

TEST_F(ClassLowering, CompileTimeBinding) {
  载入模块& 主 = 载入(
      "函数 f(a, b, c = 1, d = 2):\n    返回 1\n"
      "函数 g(a, b = 2):\n    返回 1\n"
      "函数 h(a = 1, *rest):\n    返回 1\n"
      "函数 用():\n    f(1, 2)\n    f(1, 2, 3, 4)\n    g()\n    g(1, 2, 3)\n    h()\n    h(1, 2, 3, 4)\n");
  节点池& 池 = *主.源->池;
  const 函数记录& 用 = 函(主, "用");
  auto 参 = [&](size_t i) { return 参数绑定::实参自(用.体()[i]->as<表达式语句节点>()->init->as<调用节点>()->参数); };
  auto 绑 = [&](const char* f, size_t i) { return 述列(参数绑定::实参(池, 函(主, f), 参(i), 99, f)); };
  auto 错 = [&](const char* f, size_t i) {
    return 错误文本([&] { 参数绑定::实参(池, 函(主, f), 参(i), 99, f); });
  };
  EXPECT_EQ(绑("f", 0), (V{"#1", "#2", "#1", "#2"}));
  EXPECT_EQ(参数绑定::实参(池, 函(主, "f"), 参(1), 99, "f")[3], 参(1)[3]);
  EXPECT_EQ(错("g", 2), "第 99 行:函数「g」缺少参数「a」");
  EXPECT_EQ(错("g", 3), "第 99 行:函数「g」需要 2 个参数(给了 3)");
  EXPECT_EQ(绑("h", 4), (V{"#1", "[0]"}));
  EXPECT_EQ(绑("h", 5), (V{"#1", "[3]"}));
  EXPECT_EQ(参数绑定::实参(池, 函(主, "h"), 参(5), 99, "h")[1]->行, 99);
}

TEST_F(ClassLowering, OverloadGroups) {
  载入模块& 主 = 载入(
      "函数 f(a):\n    返回 1\n函数 g():\n    返回 0\n函数 f(a, b, c = 0):\n    返回 2\n函数 f(a, b, c, d, *e):\n    返回 3\n");
  V 名;
  for (const 函数记录* f : 主.函数) 名.push_back(std::string(f->名));
  EXPECT_EQ(名, (V{"#重载_f_0", "#重载_f_1", "#重载_f_2", "f", "g"}));
  const 函数记录& d = 函(主, "f");
  EXPECT_TRUE(d.重载);
  EXPECT_EQ(d.重载范围, "1、2..3、4..任意");
  EXPECT_EQ(名列(d.参数), (V{"#重载实参"}));
  EXPECT_TRUE(d.变参);
  const 函数记录& 一 = 函(主, "#重载_f_1");
  EXPECT_EQ(一.显示名.value_or(""), "f");
  EXPECT_TRUE(一.私有);
  EXPECT_EQ(参数绑定::按实参数量(d, 1, 7, "f"), &函(主, "#重载_f_0"));
  EXPECT_EQ(参数绑定::按实参数量(d, 3, 7, "f"), &一);
  EXPECT_EQ(参数绑定::按实参数量(d, 9, 7, "f"), &函(主, "#重载_f_2"));
  EXPECT_EQ(错误文本([&] { 参数绑定::按实参数量(d, 0, 7, "f"); }),
            "第 7 行:函数「f」没有匹配的参数数量(给了 0；支持 1、2..3、4..任意)");
  EXPECT_EQ(参数绑定::按实参数量(函(主, "g"), 5, 7, "g"), &函(主, "g"));
  // The dispatcher: the count, one test per member, the throw.
  EXPECT_EQ(d.体().size(), 5u);
  EXPECT_EQ(d.体()[0]->种, 节点种::VAR);
  EXPECT_EQ(d.体()[4]->种, 节点种::EXPRSTMT);

  const std::string 前 = "模块「" + 树.路("主.tk") + "」第 ";
  EXPECT_EQ(错("函数 f(a, b = 1):\n    返回 1\n函数 f(a):\n    返回 2\n"),
            前 + "3 行: 函数「f」重复定义:重载参数数量范围重叠(第 1 行接受 1..2，第 3 行接受 1)；重载按数量选择，不按类型选择");
  EXPECT_EQ(错("函数 f(a, *r):\n    返回 1\n函数 f(a, b, c):\n    返回 2\n"),
            前 + "3 行: 函数「f」重复定义:重载参数数量范围重叠(第 1 行接受 1..任意，第 3 行接受 3)；重载按数量选择，不按类型选择");
  EXPECT_EQ(错("函数 f(a):\n    返回 1\n@私有\n函数 f(a, b):\n    返回 2\n"), 前 + "4 行: 函数「f」的重载声明必须使用相同可见性");
}

TEST_F(ClassLowering, RangesAndSpreadRefusals) {
  载入模块& 主 = 载入("函数 a():\n    返回 1\n函数 b(x, y = 1):\n    返回 1\n函数 c(*r):\n    返回 1\n函数 d(x, y = 1, *r):\n    返回 1\n");
  EXPECT_EQ(函数重载::范围(函(主, "a")), "0");
  EXPECT_EQ(函数重载::范围(函(主, "b")), "1..2");
  EXPECT_EQ(函数重载::范围(函(主, "c")), "0..任意");
  EXPECT_EQ(函数重载::范围(函(主, "d")), "1..任意");

  // The refused names are the builtin-call set less the three that expand
  // spreads themselves.
  std::vector<std::string_view> 期(内置名::内置调用名());
  std::erase_if(期, [](std::string_view n) { return n == "打印" || n == "打印错误" || n == "原调用签名"; });
  std::vector<std::string_view> 拒 = 参数绑定::拒展开内置名();
  std::sort(期.begin(), 期.end());
  std::sort(拒.begin(), 拒.end());
  EXPECT_EQ(拒, 期);
  EXPECT_EQ(错误文本([] { 参数绑定::检查展开内置名("长度", 12); }), "第 12 行:内置「长度」不支持展开参数");
  EXPECT_EQ(错误文本([] { 参数绑定::检查展开内置名("打印", 12); }), "无错误");
}
