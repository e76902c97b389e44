#include <gtest/gtest.h>

#include "support/embedded.h"

TEST(Embedded, ListIsSortedAndFindable) {
  auto all = 嵌入文本列表();
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].路径, all[i].路径);
  for (const auto& t : all) {
    const 嵌入文本* f = 找嵌入文本(t.路径);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->内容.size(), t.内容.size());
  }
  EXPECT_EQ(找嵌入文本("no/such/file.tk"), nullptr);
}
