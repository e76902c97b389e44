/*
 * Checks the package helper in three parts: the embedded program text and its cache name, the file
 * test applied to a cached binary, and the launch of a child process. The file test reuses one
 * scratch file under changing modes, so each expectation depends on the chmod just before it. The
 * launch test runs /bin/sh for real and then a path expected not to exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "driver/neighbours.h"
#include "pkg/helper.h"
#include "support/fs.h"

namespace {

std::string 临时目录() {
  // mkdtemp rewrites the X characters in place, so the template must be a writable array.
  char 模板[] = "/tmp/tkpkgunitXXXXXX";
  return ::mkdtemp(模板);
}

}  // namespace

TEST(PackageProgram, EmbeddedTextAndCacheName) {
  EXPECT_NE(包程序::源文本().find("类 包管理:"), std::string_view::npos);
  EXPECT_NE(包程序::源文本().find("\n函数 main():"), std::string_view::npos);
  // The version line of the driver and the program's own version agree.
  const std::string 版本 = "函数 编译器版本():\n    返回 \"" + 包管理::编译器版本() + "\"\n";
  EXPECT_NE(包程序::源文本().find(版本), std::string_view::npos);
  const std::string 名 = 包程序::缓存文件名();
  EXPECT_TRUE(名.starts_with("pkg-") && 名.ends_with(".bin")) << 名;
}

// A cached program runs only when nobody but its owner could have written it.
TEST(PackageProgram, TrustedOnlyWhenPrivateRegularAndExecutable) {
  const std::string d = 临时目录();
  const std::string p = d + "/pkg.bin";
  ASSERT_TRUE(写文件(p, "x"));
  ::chmod(p.c_str(), 0700);
  EXPECT_TRUE(包程序::可信程序(p));
  ::chmod(p.c_str(), 0720);
  EXPECT_FALSE(包程序::可信程序(p));
  ::chmod(p.c_str(), 0702);
  EXPECT_FALSE(包程序::可信程序(p));
  ::chmod(p.c_str(), 0600);
  EXPECT_FALSE(包程序::可信程序(p));
  ::chmod(p.c_str(), 0700);
  const std::string l = d + "/link.bin";
  ASSERT_EQ(::symlink(p.c_str(), l.c_str()), 0);
  // The target is back at 0700, so this refusal comes from the link itself.
  EXPECT_FALSE(包程序::可信程序(l));
  EXPECT_FALSE(包程序::可信程序(d));
  EXPECT_FALSE(包程序::可信程序(d + "/missing"));
  ::unlink(l.c_str());
  ::unlink(p.c_str());
  ::rmdir(d.c_str());
}

TEST(PackageProgram, RunReturnsTheExitCodeAndReportsAFailedStart) {
  EXPECT_EQ(包程序::运行("/bin/sh", {"/bin/sh", "-c", "exit 3"}), 3);
  // A child killed by a signal has no exit code of its own; 1 is expected, not the shell-style
  // 137.
  EXPECT_EQ(包程序::运行("/bin/sh", {"/bin/sh", "-c", "kill -9 $$"}), 1);
  try {
    包程序::运行("/nonexistent/pkg.bin", {"/nonexistent/pkg.bin"});
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("无法启动包管理程序「/nonexistent/pkg.bin」(")) << e.what();
  }
}
