// The field check's shape operations on hand-built shapes: copy, forgetting,
// opening and writes (through alias lists, within the depth budget), the
// join, and structural equality.
#include <gtest/gtest.h>

#include "middle/field_shapes.h"

using namespace 字段检查;

namespace {

class Shapes : public ::testing::Test {
 protected:
  形状池 池;
  形状* 典(std::initializer_list<std::pair<const char*, 形状*>> 字段, bool 开 = false) {
    形状* s = 池.新字典(开);
    for (auto& [k, v] : 字段) s->字段.置(k, v);
    return s;
  }
  形状* 例(std::initializer_list<std::pair<const char*, 形状*>> 字段, const 结构体记录* 类) {
    形状* s = 池.新(形种::实例);
    s->结构 = 类;
    for (auto& [k, v] : 字段) s->字段.置(k, v);
    return s;
  }
  static std::string 名单(const 形状* s) {
    std::string r;
    for (const auto& [k, v] : s->字段) r += k + (v ? "" : "?") + ",";
    return r;
  }
  // A chain of n dictionary shapes nested through the field "下".
  形状* 链(int n, 形状* 底) {
    形状* s = 底;
    for (int i = 0; i < n; ++i) s = 典({{"下", s}});
    return s;
  }
};

}  // namespace

TEST_F(Shapes, CopyAndForget) {
  形状* 串 = 池.新串("甲");
  形状* 内 = 典({{"s", 串}});
  形状* d = 典({{"a", 内}, {"b", nullptr}}, true);
  // Depth 1 keeps the names and the open flag, nothing below.
  形状* c1 = 复制(池, d, 1);
  EXPECT_NE(c1, d);
  EXPECT_EQ(名单(c1), "a?,b?,");
  EXPECT_TRUE(c1->开放);
  形状* c = 复制(池, d, 形深);
  EXPECT_NE(c->字段.找("a")[0], 内);
  EXPECT_EQ(c->字段.找("a")[0]->字段.找("s")[0], 串);  // literals are shared
  EXPECT_EQ(复制(池, 串, 形深), 串);
  EXPECT_EQ(复制(池, 串, 0), nullptr);
  形状* 数 = 池.新(形种::数组);
  数->元素 = 内;
  EXPECT_FALSE(复制(池, 数, 形深)->空);

  // Forgetting replaces literals in fields and elements, depth-limited.
  忘值(d, 1);
  EXPECT_EQ(内->字段.找("s")[0], 串);
  忘值(d, 2);
  EXPECT_EQ(名单(内), "s?,");
  形状* 例一 = 例({{"x", 池.新布尔(true)}}, nullptr);
  忘值(例一, 形深);
  EXPECT_EQ(名单(例一), "x?,");
  域 作;
  作.置("b", 池.新布尔(true));
  作.置("d", 典({{"k", 池.新串("乙")}}));
  形状* 留 = *作.找("d");
  忘域值(作);
  EXPECT_EQ(*作.找("b"), nullptr);
  EXPECT_EQ(*作.找("d"), 留);
  EXPECT_EQ(名单(留), "k?,");

  EXPECT_EQ(已知真假(池.新布尔(true)), 1);
  EXPECT_EQ(已知真假(池.新布尔(false)), 0);
  EXPECT_EQ(已知真假(串), -1);
  EXPECT_EQ(已知真假(nullptr), -1);
}

TEST_F(Shapes, OpenAndWriteReachAliasesWithinTheBudget) {
  形状* 串 = 池.新串("甲");
  形状* 内 = 典({{"s", 串}});
  形状* 例一 = 例({{"d", 内}, {"t", 串}}, nullptr);
  开放(例一, 形深);
  EXPECT_TRUE(内->开放);
  EXPECT_EQ(名单(例一), "d,t?,");  // the instance itself carries no flag
  EXPECT_EQ(名单(内), "s?,");

  形状* 外 = 典({{"in", 典({})}, {"s", 池.新串("乙")}});
  开放容器字段(外, 形深);
  EXPECT_FALSE(外->开放);
  EXPECT_TRUE(外->字段.找("in")[0]->开放);
  EXPECT_NE(外->字段.找("s")[0], nullptr);

  // A dictionary that holds itself is opened in bounded time.
  形状* 自 = 典({});
  自->字段.置("自", 自);
  开放(自, 形深);
  EXPECT_TRUE(自->开放);
  EXPECT_EQ(复制(池, 自, 形深)->字段.size(), 1u);

  // Writes and openings follow alias lists for 15 joins, not 16.
  auto 连 = [&](int 次) {
    std::vector<形状*> 层{典({})};
    for (int i = 0; i < 次; ++i) {
      形状* j = 池.新字典();
      j->别名[0] = 层.back();
      j->别名[1] = 典({});
      层.push_back(j);
    }
    return 层;
  };
  for (int 次 : {15, 16}) {
    auto 层 = 连(次);
    写形状(层.back(), "k", nullptr, 形深);
    写入开放(层.back(), 形深);
    EXPECT_EQ(层.front()->字段.含("k"), 次 == 15) << 次;
    EXPECT_EQ(层.front()->开放, 次 == 15) << 次;
  }
  形状* 空 = 典({});
  写形状(空, "k", nullptr, 0);
  写入开放(nullptr, 形深);
  EXPECT_TRUE(空->字段.empty());
}

TEST_F(Shapes, Join) {
  结构体记录 类甲, 类乙;
  形状* S = 池.新串("s");
  形状* T = 池.新串("t");
  // Two closed dictionaries: fields of both in order, an alias list, closed.
  形状* a = 典({{"b", S}, {"a", T}});
  形状* b = 典({{"c", S}, {"a", T}});
  形状* j = 合并(池, a, b, 形深);
  EXPECT_EQ(名单(j), "b,a,c,");
  EXPECT_FALSE(j->开放);
  EXPECT_EQ(j->别名[0], a);
  EXPECT_EQ(j->别名[1], b);
  写形状(j, "新", nullptr, 形深);
  EXPECT_TRUE(a->字段.含("新") && b->字段.含("新"));
  EXPECT_TRUE(合并(池, 典({}, true), 典({}), 形深)->开放);

  // Equal records give the first; the unknown shape opens the other side.
  形状* 同一 = 典({{"x", S}});
  形状* 同二 = 典({{"x", 池.新串("s")}});
  EXPECT_EQ(合并(池, 同一, 同二, 形深), 同一);
  形状* 开 = 典({{"s", 池.新串("乙")}});
  EXPECT_EQ(合并(池, nullptr, 开, 形深), nullptr);
  EXPECT_TRUE(开->开放);
  EXPECT_EQ(名单(开), "s?,");
  形状* 零一 = 典({});
  EXPECT_EQ(合并(池, 零一, 零一, 0), nullptr);
  EXPECT_TRUE(零一->开放);

  // Kinds that differ open both; instances of two classes open neither.
  形状* 数 = 池.新数组(nullptr, true);
  形状* 典一 = 典({});
  EXPECT_EQ(合并(池, 典一, 数, 形深), nullptr);
  EXPECT_TRUE(典一->开放);
  形状* 里 = 典({});
  EXPECT_EQ(合并(池, 例({{"d", 里}}, &类甲), 例({}, &类乙), 形深), nullptr);
  EXPECT_FALSE(里->开放);
  形状* 合例 = 合并(池, 例({{"x", nullptr}}, &类甲), 例({{"y", S}}, &类甲), 形深);
  EXPECT_EQ(合例->种, 形种::实例);
  EXPECT_EQ(名单(合例), "x?,y,");
  EXPECT_FALSE(合例->有别名());

  // Arrays: an empty side gives the other operand itself.
  形状* 满 = 池.新数组(典({}), false);
  EXPECT_EQ(合并(池, 数, 满, 形深), 满);
  EXPECT_EQ(合并(池, 满, 数, 形深), 满);
  形状* 两 = 合并(池, 满, 池.新数组(典({{"k", nullptr}}), false), 形深);
  EXPECT_EQ(名单(两->元素), "k?,");

  // Literals, classes and functions join only when they agree.
  EXPECT_EQ(合并(池, S, 池.新串("s"), 形深), S);
  EXPECT_EQ(合并(池, S, T, 形深), nullptr);
  EXPECT_EQ(合并(池, 池.新布尔(true), S, 形深), nullptr);
  函数记录 f;
  形状* 函一 = 池.新(形种::函数);
  函一->声明.函 = &f;
  函一->捕获 = std::make_unique<域>();
  形状* 函二 = 池.新(形种::函数);
  函二->声明.函 = &f;
  EXPECT_EQ(合并(池, 函一, 函二, 形深), 函一);

  // Chains that differ 17 levels down keep 16 levels and open the bottoms.
  形状* 底一 = 典({{"a", nullptr}});
  形状* 底二 = 典({{"b", nullptr}});
  形状* 深 = 合并(池, 链(16, 底一), 链(16, 底二), 形深);
  for (int i = 0; i < 15; ++i) 深 = 深->字段.找("下")[0];
  EXPECT_EQ(深->字段.找("下")[0], nullptr);
  EXPECT_TRUE(底一->开放 && 底二->开放);
}

TEST_F(Shapes, StructuralEquality) {
  形状* a = 典({{"x", 池.新串("1")}, {"y", nullptr}});
  形状* b = 典({{"y", nullptr}, {"x", 池.新串("1")}});
  EXPECT_TRUE(形状相等(a, b));  // field order does not count
  EXPECT_FALSE(形状相等(a, 典({{"x", 池.新串("1")}})));
  EXPECT_FALSE(形状相等(a, 典({{"x", 池.新串("1")}, {"y", nullptr}}, true)));
  EXPECT_FALSE(形状相等(池.新串("真"), 池.新布尔(true)));
  // Beyond 64 levels two equal chains count as unequal.
  EXPECT_TRUE(形状相等(链(60, nullptr), 链(60, nullptr)));
  EXPECT_FALSE(形状相等(链(70, nullptr), 链(70, nullptr)));
}
