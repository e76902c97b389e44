// The host layer's pieces that every host shares: the Windows split of a
// command line and the reason texts of Win32 codes.
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/host.h"

namespace {

using V = std::vector<std::string>;

TEST(宿主, 分命令行) {
  const struct {
    std::string 行;
    V 片;
  } 例[] = {
      {"prog  \"a b\"   c", {"prog", "a b", "c"}},
      {"", {}},
      {" \t ", {}},
      {"\"C:\\目录 一\\tovik-windows-x86_64.exe\" 程 序.tk", {"C:\\目录 一\\tovik-windows-x86_64.exe", "程", "序.tk"}},
      {"a\"b\"c", {"a\"b\"c"}},                 // quotes inside a piece are ordinary
      {"\"ab\"cd", {"ab", "cd"}},               // a closing quote ends the piece
      {"x \"\" y", {"x", "", "y"}},              // an empty quoted piece
      {"x \"不闭合 到尾", {"x", "不闭合 到尾"}},   // an unclosed quote runs to the end
      {"a\\\"b c", {"a\\\"b", "c"}},             // a backslash escapes nothing
  };
  for (const auto& e : 例) EXPECT_EQ(宿主::分命令行(e.行), e.片) << e.行;
}

TEST(宿主, Win32代码的原因) {
  // windows/text.cpp maps the codes with an errno meaning onto errno; the
  // others arrive as 10000 + code.
  EXPECT_EQ(错误原因(10000 + 32), "文件被占用");
  EXPECT_EQ(错误原因(10000 + 145), "目录非空");
  EXPECT_EQ(错误原因(10000 + 206), "路径过长");
  EXPECT_EQ(错误原因(10000 + 0), "系统调用失败");
  EXPECT_EQ(错误原因(10000 + 1392), "错误 1392");
  EXPECT_EQ(错误原因(2), "文件或目录不存在");
  EXPECT_EQ(错误原因(99), "错误 99");
}

}  // namespace
