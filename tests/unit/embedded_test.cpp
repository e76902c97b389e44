#include <gtest/gtest.h>

#include <cctype>

#include "modules/stdlib_index.h"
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

// The root bundle: PEM certificates back to back, LF lines, base64 bodies in
// 64-character lines with a shorter or equal last line, nothing in between.
TEST(Embedded, RootBundleIsBareLfPem) {
  const std::string_view 文 = 原生内置CA文本();
  ASSERT_FALSE(文.empty());
  ASSERT_EQ(文.back(), '\n');
  EXPECT_EQ(文.find('\r'), std::string_view::npos);
  const std::string_view 头 = "-----BEGIN CERTIFICATE-----", 尾 = "-----END CERTIFICATE-----";
  bool 在内 = false;
  size_t 上行长 = 0, 证书数 = 0;
  for (size_t i = 0; i < 文.size();) {
    const size_t j = 文.find('\n', i);
    const std::string_view 行 = 文.substr(i, j - i);
    i = j + 1;
    if (!在内) {
      ASSERT_EQ(行, 头) << "at byte " << i;
      在内 = true;
      上行长 = 64;
    } else if (行 == 尾) {
      在内 = false;
      ++证书数;
    } else {
      ASSERT_EQ(上行长, 64u) << "short line inside a body, at byte " << i;
      ASSERT_GE(行.size(), 1u);
      ASSERT_LE(行.size(), 64u);
      for (char c : 行) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=') << 行;
      上行长 = 行.size();
    }
  }
  EXPECT_FALSE(在内);
  EXPECT_GT(证书数, 100u);
}
