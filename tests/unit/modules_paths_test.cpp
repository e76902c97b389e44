// Path texts, module names, the standard-library index and the embedded texts.
#include <gtest/gtest.h>

#include "modules/paths.h"
#include "modules/stdlib_index.h"
#include "support/embedded.h"

using namespace 骨架;

// Both separators end a directory, and the part after the last one loses at most one trailing
// ".tk". So x.tk.tk gives x.tk, while a bare .tk and the upper-case a.TK stay whole. A drive
// prefix without a separator remains part of the name.
TEST(ModulePaths, DirectoryAndModuleName) {
  struct 例 {
    const char* 路径;
    const char* 目录;
    const char* 名;
  };
  const 例 表[] = {
      {"a/b/c.tk", "a/b/", "c"},        {"C:\\x\\y.tk", "C:\\x\\", "y"}, {"a\\b/c", "a\\b/", "c"},
      {"/main.tk", "/", "main"},        {"a/b/", "a/b/", ""},            {"main.tk", "", "main"},
      {"C:main.tk", "", "C:main"},      {"", "", ""},                    {"文件.tk", "", "文件"},
      {"x.tk.tk", "", "x.tk"},          {"dir.tk/file", "dir.tk/", "file"}, {"a.TK", "", "a.TK"},
      {".tk", "", ".tk"},               {"x.tk.bak", "", "x.tk.bak"},
  };
  for (const 例& e : 表) {
    EXPECT_EQ(路径目录(e.路径), e.目录) << e.路径;
    EXPECT_EQ(模块名自(e.路径), e.名) << e.路径;
  }
  // The x86-64 runtime search splits at "/" only.
  EXPECT_EQ(目录部分("/opt/tools/bin/compiler"), "/opt/tools/bin/");
  // Without a "/" the directory part is empty, even for a Windows path.
  EXPECT_EQ(目录部分("C:\\tools\\compiler.exe"), "");
  EXPECT_EQ(目录部分("a/b\\c"), "a/");
}

TEST(ModulePaths, AbsoluteAndJoin) {
  // One character followed by a colon counts as a drive, whatever the character; é takes several
  // bytes and still qualifies.
  for (const char* p : {"/usr/x", "\\x", "C:\\x", "C:x", "1:x", "é:"}) EXPECT_TRUE(是绝对路径(p)) << p;
  for (const char* p : {":", "a/b", "./a", "~/a", "", "ab:", "C"}) EXPECT_FALSE(是绝对路径(p)) << p;
  struct 例 {
    const char* 目录;
    const char* 路径;
    const char* 结果;
  };
  // A "/" is inserted unless the directory is empty or already ends in either separator. An
  // absolute second path replaces the directory, and ".." is kept unresolved.
  const 例 表[] = {
      {"a/b", "c.tk", "a/b/c.tk"},   {"a/b/", "c.tk", "a/b/c.tk"}, {"a\\b", "c.tk", "a\\b/c.tk"},
      {"a\\b\\", "c.tk", "a\\b\\c.tk"}, {"", "c.tk", "c.tk"},       {"a/b", "/x/c.tk", "/x/c.tk"},
      {"a/b", "D:c.tk", "D:c.tk"},   {"a", "../c.tk", "a/../c.tk"}, {"a", "", "a/"},
  };
  for (const 例& e : 表) EXPECT_EQ(拼接路径(e.目录, e.路径), e.结果) << e.目录 << " + " << e.路径;
}

TEST(ModulePaths, ModuleNamesAndPackagePaths) {
  // Names are refused for an ASCII digit in front, a dot, a colon or a separator; spaces, hyphens
  // and a full-width digit pass.
  for (const char* n : {"util", "工具", "_x1", "my-mod", "my mod", "#原生运行时", "９lives", "x9", "-x"})
    EXPECT_TRUE(是模块名(n)) << n;
  for (const char* n : {"1abc", "a.b", "a:b", "a/b", "a\\b", ""}) EXPECT_FALSE(是模块名(n)) << n;
  for (const char* p : {"包/json/x.tk", "proj\\包\\x.tk", "a/包/b"}) EXPECT_TRUE(是包模块(p)) << p;
  // 包 has to be a whole directory component with something below it, not part of a longer name or
  // the last component.
  for (const char* p : {"我的包/x.tk", "包.tk", "x/包"}) EXPECT_FALSE(是包模块(p)) << p;
  EXPECT_EQ(函数标签("a", "b"), "fn:a:b");
  EXPECT_EQ(函数标签("", "b"), "fn::b");
  EXPECT_EQ(运行时标("原生_串加"), "fn:#原生运行时:原生_串加");
}

TEST(StdlibIndex, WrittenFormsAndCategoryPaths) {
  for (const char* f : {"CSV.tk", "文本处理/CSV.tk", "标准库/文本处理/CSV.tk", "标准库/CSV.tk"})
    EXPECT_EQ(标准库名(f), "CSV") << f;
  // A category must be the module's real one, and the match is exact in case, separator and
  // extension.
  for (const char* f : {"CSV", "csv.tk", "./CSV.tk", "数据库/CSV.tk", "文本处理\\CSV.tk", "标准库/标准库/CSV.tk", ""})
    EXPECT_EQ(标准库名(f), "") << f;
  // This name is both a category and a module, so the two must not be confused.
  EXPECT_EQ(标准库名("数据结构/数据结构.tk"), "数据结构");
  EXPECT_EQ(标准库名("标准库/数据结构.tk"), "数据结构");
  EXPECT_EQ(标准库名("数据库/ORM.tk"), "ORM");
  EXPECT_EQ(标准库路径("压缩"), "数据结构/压缩.tk");
  for (const char* n : {"zlib", "压缩.tk", ""}) EXPECT_EQ(标准库路径(n), "") << n;

  std::vector<标准库清单项> 清单 = 标准库清单();
  ASSERT_EQ(清单.size(), 46u);
  EXPECT_EQ(清单[0].名, "字符串");
  EXPECT_EQ(清单[0].路径, "标准库/文本处理/字符串.tk");
  EXPECT_EQ(清单[45].名, "目录");
  int 隐式 = 0;
  for (const 标准库清单项& m : 清单) {
    // Counts the implicit entries, which must match the five the loader brings in.
    隐式 += m.隐式;
    // Every module's four forms name it, and its path leads back to it.
    std::string 类别路径 = m.路径.substr(std::string("标准库/").size());
    EXPECT_EQ(标准库路径(m.名), 类别路径);
    EXPECT_EQ(标准库名(类别路径), m.名);
    EXPECT_EQ(标准库名(m.名 + ".tk"), m.名);
    EXPECT_EQ(标准库名("标准库/" + m.名 + ".tk"), m.名);
  }
  EXPECT_EQ(隐式, 5);
}

TEST(StdlibIndex, EmbeddedTexts) {
  for (const char* n : {"字符串", "编码", "容器", "数学", "摘要"}) EXPECT_FALSE(标准库文本(n).empty()) << n;
  for (const char* n : {"json", "字符串.tk", "文本处理/字符串.tk", " 字符串", ""}) EXPECT_EQ(标准库文本(n), "") << n;

  // The runtime files in name order, the marker line between consecutive ones.
  std::string 期望;
  int 文件数 = 0;
  for (const 嵌入文本& t : 嵌入文本列表()) {
    if (!t.路径.starts_with("runtime/") || !t.路径.ends_with(".tk")) continue;
    // The count is tested before it is incremented, so the first file gets no marker ahead of it.
    if (文件数++) 期望 += "/*#tkrt-shard-boundary#*/\n";
    期望 += t.内容;
  }
  // With a single file no marker would appear and the comparison would prove little.
  ASSERT_GT(文件数, 1);
  EXPECT_EQ(原生运行时文本(), 期望);
  // Repeated calls must return the same object, so views into the text stay usable.
  EXPECT_EQ(&原生运行时文本(), &原生运行时文本());
  EXPECT_FALSE(原生运行时文本().ends_with("/*#tkrt-shard-boundary#*/\n"));
}
