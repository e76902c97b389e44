// The label table: numbered labels made without the name map are still
// found by name, and named labels never meet them by accident.
#include <gtest/gtest.h>

#include "image/labels.h"

TEST(标签表, NumberedLabelsAreFoundByName) {
  标签表 t;
  const 标签 a = t.取("rt抛出");
  const 标签 n1 = t.新("加结#1");
  const 标签 n2 = t.新("fn:#原生运行时:#初始化项#2");
  EXPECT_NE(n1, n2);
  EXPECT_EQ(t.取("rt抛出"), a);
  // A name that ends in "#" and digits is looked up among the new ones too.
  EXPECT_EQ(t.查("加结#1"), n1);
  EXPECT_EQ(t.取("fn:#原生运行时:#初始化项#2"), n2);
  EXPECT_EQ(t.查("加结#3"), 无标签);
  // Other names, "#" inside or not, are separate labels.
  const 标签 f = t.取("fn:#原生运行时:原生_串加");
  EXPECT_NE(f, n1);
  EXPECT_EQ(t.查("加结#"), 无标签);
  const 标签 n3 = t.新("加结#3");
  t.落(n3, 40);
  t.落(a, 8);
  EXPECT_EQ(t.位置("加结#3"), 40);
  EXPECT_EQ(t.名(n3), "加结#3");
  EXPECT_EQ(t.个数(), 5u);
  EXPECT_EQ(std::vector<标签>(t.落序().begin(), t.落序().end()), (std::vector<标签>{n3, a}));
}

// Names built in place read like those given whole, and a name looked up
// again from the same storage with other content is another label.
TEST(标签表, NamesInPlaceAndLookupsFromReusedStorage) {
  标签表 t;
  const 标签 a = t.新("#p2_", "栈好", 12);
  const 标签 b = t.新("", "返回", 7);
  EXPECT_EQ(t.名(a), "#p2_栈好#12");
  EXPECT_EQ(t.名(b), "返回#7");
  EXPECT_EQ(t.取("返回#7"), b);
  std::string s = "rt甲";
  const 标签 甲 = t.取(s);
  const char* 址 = s.data();
  s = "rt乙";
  ASSERT_EQ(s.data(), 址);
  const 标签 乙 = t.取(s);
  EXPECT_NE(乙, 甲);
  EXPECT_EQ(t.名(乙), "rt乙");
  EXPECT_EQ(t.取(std::string_view("rt甲")), 甲);
  // many names: the block store keeps every earlier name readable
  std::vector<标签> 多;
  for (int i = 0; i < 20000; ++i) 多.push_back(t.新("fn:模块:", "很长的名字", i));
  for (int i = 0; i < 20000; i += 997) EXPECT_EQ(t.名(多[static_cast<size_t>(i)]), "fn:模块:很长的名字#" + std::to_string(i));
  EXPECT_EQ(t.查("fn:模块:很长的名字#19999"), 多.back());
}
