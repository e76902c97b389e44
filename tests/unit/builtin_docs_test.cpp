// The builtins' documentation file (src/frontend/内置函数.tk), read with the
// documentation generator's own scan: it declares every builtin of the table
// once and no other name, with parameter counts the table accepts and result
// types that its return lines and the type checker agree with, and it is
// documentation only (nothing embeds it).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "doc/doc.h"
#include "frontend/builtin_names.h"
#include "middle/type_check.h"
#include "support/embedded.h"
#include "support/utf8.h"

using namespace 文档生成;

namespace {
const std::string 文件 = std::string(TOVIK_SOURCE_DIR) + "/src/frontend/内置函数.tk";

struct 形参 {
  std::string 名;
  bool 有默认 = false;
  bool 可变 = false;
};

// The parameters of a declaration line "函数 名(a 类型, b 类型 = 1, *c 类型) -> 类型".
std::vector<形参> 形参们(const std::string& 签名) {
  const std::size_t 开 = 签名.find('('), 闭 = 签名.rfind(')');
  std::vector<形参> r;
  if (开 == std::string::npos || 闭 == std::string::npos || 闭 <= 开 + 1) return r;
  std::vector<std::string> 段们(1);
  bool 串内 = false;
  for (std::size_t i = 开 + 1; i < 闭; ++i) {
    const char c = 签名[i];
    if (c == '"') 串内 = !串内;
    if (c == ',' && !串内)
      段们.emplace_back();
    else
      段们.back() += c;
  }
  for (const std::string& 段 : 段们) {
    const std::string t(去空白(段));
    形参 p;
    p.可变 = t.starts_with("*");
    p.有默认 = t.find('=') != std::string::npos;
    p.名 = 截名(p.可变 ? t.substr(1) : t);
    r.push_back(p);
  }
  return r;
}

// The result type after "->" of a declaration line, or "" without one.
std::string 结果类型(const std::string& 签名) {
  const std::size_t 闭 = 签名.rfind(')'), 箭 = 签名.rfind("->");
  if (箭 == std::string::npos || 闭 == std::string::npos || 箭 < 闭) return "";
  return std::string(去空白(签名.substr(箭 + 2)));
}
}  // namespace

TEST(内置函数文档, NamesEveryBuiltinOnceWithCountsTheTableAccepts) {
  const 文件记录 f = 解析文件(文件);
  std::map<std::string, 内置名::范围, std::less<>> 表;
  for (const auto& [名, 围] : 内置名::内置名表()) 表.emplace(std::string(名), 围);

  std::set<std::string> 见过;
  for (const 文档生成::符号记录& s : f.符号们) {
    SCOPED_TRACE(s.名 + " (line " + std::to_string(s.行) + ")");
    EXPECT_EQ(s.种类, "函数");
    EXPECT_FALSE(s.私有);
    EXPECT_TRUE(s.有文档) << "no doc comment";
    EXPECT_TRUE(见过.insert(s.名).second) << "declared twice";
    const auto it = 表.find(s.名);
    if (it == 表.end()) {
      ADD_FAILURE() << "not a builtin";
      continue;
    }
    const std::vector<形参> ps = 形参们(s.签名);
    int 必 = 0;
    bool 可变 = false;
    for (const 形参& p : ps) {
      if (p.可变) 可变 = true;
      else if (!p.有默认) ++必;
    }
    const int 全 = static_cast<int>(ps.size()) - (可变 ? 1 : 0);
    EXPECT_EQ(必, it->second.最少) << s.签名;
    if (可变)
      EXPECT_GT(it->second.最多, 全) << s.签名;
    else
      EXPECT_EQ(全, it->second.最多) << s.签名;

    // The @参数 lines name the declared parameters, in order.
    ASSERT_TRUE(s.文档.has_value());
    std::vector<std::string> 声明名, 文档名;
    for (const 形参& p : ps) 声明名.push_back(p.名);
    for (const 参数记录& p : s.文档->参数) 文档名.push_back(p.名);
    EXPECT_EQ(文档名, 声明名);

    // A result is declared, described by an @返回 line that opens with the
    // same type in parentheses, and is what the type checker assumes.
    const std::string 结果 = 结果类型(s.签名);
    EXPECT_EQ(s.文档->有返回, !结果.empty()) << s.签名;
    if (!结果.empty()) {
      EXPECT_TRUE(s.文档->返回.starts_with("(" + 结果 + ")")) << s.文档->返回;
    }
    if (const std::string_view 检查 = 类型检查::内置返回类型(s.名); !检查.empty()) {
      EXPECT_EQ(结果, 检查) << s.签名;
    }
  }
  for (const auto& [名, 围] : 表) EXPECT_TRUE(见过.count(名)) << "builtin without a declaration: " << 名;
}

TEST(内置函数文档, IsNotEmbedded) {
  for (const auto& t : 嵌入文本列表()) EXPECT_EQ(std::string(t.路径).find("内置函数"), std::string::npos) << t.路径;
}
