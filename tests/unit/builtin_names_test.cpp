// The builtins compiled as runtime calls.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/builtin_names.h"

namespace {

TEST(BuiltinNames, RuntimeCallRoutines) {
  const auto 编码 = 内置名::运行调用("编码JSON", 1);
  ASSERT_TRUE(编码);
  EXPECT_EQ(编码->例程, "原生_JSON编码");
  EXPECT_EQ(编码->标, 3);
  const auto 本端 = 内置名::运行调用("本端地址", 1);
  ASSERT_TRUE(本端);
  EXPECT_EQ(本端->例程, "原生_套接字本端");
  EXPECT_EQ(本端->标, 0);
  const auto 信息 = 内置名::运行调用("原文件信息", 1);
  ASSERT_TRUE(信息);
  EXPECT_EQ(信息->例程, "原生_文件信息");
  // zero-argument entries take no argument; the count is the routine's
  const auto 参数 = 内置名::运行调用("参数", 1);
  ASSERT_TRUE(参数);
  EXPECT_EQ(参数->最少, 0);
  EXPECT_EQ(参数->最多, 0);
  EXPECT_EQ(参数->标, 4);
  // 排序 picks its routine by the count: one argument natural order, else the comparator form
  EXPECT_EQ(内置名::运行调用("排序", 1)->例程, "原生_排序");
  for (size_t k : {0u, 2u, 3u}) {
    const auto s = 内置名::运行调用("排序", k);
    EXPECT_EQ(s->例程, "原生_排序比");
    EXPECT_EQ(s->最少, 2);
    EXPECT_EQ(s->最多, 2);
  }
  // 继承 likewise: two arguments the form with own entries, any other count the one-argument form
  EXPECT_EQ(内置名::运行调用("继承", 2)->例程, "原生_继承");
  for (size_t k : {0u, 1u, 3u}) {
    const auto s = 内置名::运行调用("继承", k);
    EXPECT_EQ(s->例程, "原生_继承一");
    EXPECT_EQ(s->最少, 1);
    EXPECT_EQ(s->最多, 1);
  }
  // a regex builtin takes the options form at its long count; the bounds span both forms
  struct 正则例 {
    const char* 名;
    size_t 数;
    const char* 例程;
    int 最少, 最多, 标;
  };
  for (const 正则例& e : {正则例{"正则匹配", 2, "原生_正则匹配", 2, 3, 0},
                          正则例{"正则匹配", 3, "原生_正则匹配选项", 2, 3, 0},
                          正则例{"正则匹配", 4, "原生_正则匹配", 2, 3, 0},
                          正则例{"正则全部", 3, "原生_正则全部选项", 2, 3, 4},
                          正则例{"正则分割", 2, "原生_正则分割", 2, 3, 4},
                          正则例{"正则替换", 3, "原生_正则替换", 3, 4, 3},
                          正则例{"正则替换", 4, "原生_正则替换选项", 3, 4, 3},
                          正则例{"正则替换", 2, "原生_正则替换", 3, 4, 3}}) {
    const auto s = 内置名::运行调用(e.名, e.数);
    ASSERT_TRUE(s) << e.名;
    EXPECT_EQ(s->例程, e.例程) << e.名 << " " << e.数;
    EXPECT_EQ(s->最少, e.最少) << e.名;
    EXPECT_EQ(s->最多, e.最多) << e.名;
    EXPECT_EQ(s->标, e.标) << e.名;
  }
  for (auto n : {"平方根", "转整数", "打印", "环境变量", "floor"}) EXPECT_FALSE(内置名::运行调用(n, 1)) << n;
  // the plain entries are 74 names of the builtin-call set, each with a routine of its own
  const std::set<std::string_view> 按数选 = {"排序",     "继承",     "正则匹配", "正则全匹配", "正则查找",
                                             "正则全部", "正则分组", "正则替换", "正则分割", "套接字接收",
                                             "监听",     "监听队列", "UDP绑定",  "UDP接收自",  "连接到",
                                             "连接到超时", "网页请求"};
  std::set<std::string_view> 例程;
  for (auto n : 内置名::内置调用名())
    if (!按数选.count(n))
      if (auto e = 内置名::运行调用(n, 0)) {
        EXPECT_EQ(e->最少, e->最多) << n;
        EXPECT_TRUE(例程.insert(e->例程).second) << n;
      }
  EXPECT_EQ(例程.size(), 74u);
}

}  // namespace
