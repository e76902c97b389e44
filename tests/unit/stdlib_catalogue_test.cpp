// The catalogue module 目录 against the compiler's own module index: the
// same 46 modules in index order (category order, then names by code point),
// the same categories, paths and implicit flags, and, for every module whose
// text the compiler carries, dependencies that are exactly the other
// non-implicit library modules its text imports.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"
#include "modules/stdlib_index.h"

namespace {

const std::vector<std::string> 分类序 = {"文本处理", "数据结构", "系统与文件", "网络与协议",
                                        "数据库",   "并发与安全", "界面与生成", "开发工具"};

constexpr const char* 程序 = R"(@引入 目录
打印("键", 连接(键(目录.模块信息()), ","))
循环 名 在 目录.模块列表():
    变量 r = 目录.模块信息()[名]
    打印("模块", 名, r["分类"], r["路径"], r["隐式"], 连接(r["依赖"], ","))
打印("包列表", 连接(目录.包列表(), ","), 连接(键(目录.分类()), ","), 连接(键(目录.包信息()), ","))
循环 c 在 目录.包列表():
    打印("包", c, 连接(目录.分类()[c], ","), 连接(目录.包信息()[c]["模块"], ","))
)";

std::vector<std::string> 切(const std::string& s, char 分) {
  std::vector<std::string> r;
  std::string 片;
  std::istringstream in(s);
  while (std::getline(in, 片, 分)) r.push_back(片);
  if (!s.empty() && s.back() == 分) r.push_back("");
  return r;
}

std::string 接(const std::vector<std::string>& v) {
  std::string r;
  for (const auto& s : v) r += (r.empty() ? "" : ",") + s;
  return r;
}

// The library modules a module text imports, by their bare names.
std::set<std::string> 所引(std::string_view 文) {
  std::set<std::string> r;
  std::istringstream in{std::string(文)};
  for (std::string 行; std::getline(in, 行);) {
    for (std::string_view 头 : {"@引入 ", "@import "}) {
      if (!行.starts_with(头)) continue;
      std::string 目 = 行.substr(头.size());
      目 = 目.substr(0, 目.find(' '));
      if (目.size() >= 2 && 目.front() == '"') 目 = 目.substr(1, 目.find('"', 1) - 1);
      if (!目.ends_with(".tk")) 目 += ".tk";
      const std::string_view 名 = 标准库名(目);
      if (!名.empty()) r.insert(std::string(名));
    }
  }
  return r;
}

}  // namespace

TEST(StdlibCatalogue, AgreesWithTheModuleIndexAndTheModuleTexts) {
  映像测试::临时目录 d;
  std::ofstream(d / "c.tk") << 程序;
  x86::编译({d / "c.tk", d / "c", "x86_64-linux-gnu"});
  const auto 结果 = 映像测试::运行("'" + (d / "c") + "'");
  ASSERT_EQ(结果.退出码, 0) << 结果.输出;

  // The index in index order, from the compiler's table.
  std::map<std::string, 标准库清单项> 清单;
  std::vector<std::string> 索引序;
  for (const auto& m : 标准库清单()) {
    清单[m.名] = m;
    索引序.push_back(m.名);
  }
  auto 类别 = [](const std::string& 名) {
    const std::string 路径(标准库路径(名));
    return 路径.substr(0, 路径.find('/'));
  };
  auto 类序 = [&](const std::string& 名) { return std::find(分类序.begin(), 分类序.end(), 类别(名)) - 分类序.begin(); };
  std::stable_sort(索引序.begin(), 索引序.end(), [&](const std::string& a, const std::string& b) {
    return 类序(a) != 类序(b) ? 类序(a) < 类序(b) : a < b;  // UTF-8 byte order is code-point order
  });
  ASSERT_EQ(索引序.size(), 46u);

  std::vector<std::string> 列出, 包行;
  std::string 键行, 包列表行;
  for (const std::string& 行 : 切(结果.输出, '\n')) {
    const auto f = 切(行, ' ');
    if (f.empty()) continue;
    if (f[0] == "键") 键行 = f.at(1);
    if (f[0] == "包列表") 包列表行 = 行;
    if (f[0] == "包") 包行.push_back(行);
    if (f[0] != "模块") continue;
    ASSERT_EQ(f.size(), 6u) << 行;
    const std::string& 名 = f[1];
    列出.push_back(名);
    ASSERT_TRUE(清单.count(名)) << 名;
    EXPECT_EQ(f[2], 类别(名)) << 名;
    EXPECT_EQ(f[3], std::string(标准库路径(名))) << 名;
    EXPECT_EQ("标准库/" + f[3], 清单[名].路径) << 名;
    EXPECT_EQ(f[4], 清单[名].隐式 ? "真" : "假") << 名;
    const std::string_view 文 = 标准库文本(名);
    if (文.empty()) continue;  // a module the tree does not carry yet
    std::set<std::string> 依赖;
    for (const auto& x : 切(f[5], ',')) if (!x.empty()) 依赖.insert(x);
    std::set<std::string> 引;
    for (const auto& x : 所引(文)) if (x != 名 && !清单[x].隐式) 引.insert(x);
    EXPECT_EQ(接({依赖.begin(), 依赖.end()}), 接({引.begin(), 引.end()})) << 名 << " imports";
  }
  EXPECT_EQ(列出, 索引序);
  EXPECT_EQ(键行, 接(索引序));
  EXPECT_EQ(包列表行, "包列表 " + 接(分类序) + " " + 接(分类序) + " " + 接(分类序));
  ASSERT_EQ(包行.size(), 分类序.size());
  for (size_t i = 0; i < 分类序.size(); ++i) {
    std::vector<std::string> 其模块;
    for (const auto& 名 : 索引序) if (类别(名) == 分类序[i]) 其模块.push_back(名);
    EXPECT_EQ(包行[i], "包 " + 分类序[i] + " " + 接(其模块) + " " + 接(其模块));
  }
}
