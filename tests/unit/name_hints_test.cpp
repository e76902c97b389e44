// Near-name suggestions: the bounded edit distance agrees with the full one
// below its bound, and long names get the same suggestion as short ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "middle/name_hints.h"

namespace {

TEST(NameHints, BoundedDistanceAgreesWithFullBelowTheBound) {
  const std::vector<std::pair<std::string, std::string>> 对 = {
      {"", ""},          {"", "abc"},      {"abc", ""},         {"kitten", "sitting"},
      {"计数", "计数器"}, {"abcd", "dcba"}, {"abcdef", "azcdxf"}, {"a", "abcd"},
      {"flaw", "lawn"},  {"xxxx", "yyyy"}, {"计数器", "计算器"},
  };
  for (const auto& [a, b] : 对) {
    const int 全 = 名提示::编辑距离(a, b);
    for (int 上限 = 1; 上限 <= 6; ++上限)
      EXPECT_EQ(名提示::编辑距离(a, b, 上限), std::min(全, 上限)) << a << " / " << b << " bound " << 上限;
  }
}

TEST(NameHints, LongNamesGetTheNearestCandidate) {
  // names of 200,000 bytes: the full table would be 4e10 cells
  const std::string 长(200000, 'a');
  std::string 近 = 长;
  近[100000] = 'b';
  std::string 远 = 长;
  for (int i = 0; i < 8; ++i) 远[i * 1000] = 'c';
  EXPECT_EQ(名提示::最近名(长, {远, 近, 长}), 近);
  EXPECT_EQ(名提示::最近名(长, {远, 长 + "xyzw"}), "");
  EXPECT_EQ(名提示::最近名("计数器", {"计数", "计算器"}), "计数");
}

}  // namespace
