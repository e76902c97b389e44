// Frame descriptor texts and the source paths that call-stack traces show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/compile_error.h"

namespace {

namespace fs = std::filesystem;

// Wraps a backend built from an empty program, so a test can ask for names and paths without
// generating code. 模块 returns the address of the loader's own module, so tests must not delete it.
struct 后端 {
  x86::原生x86后端 b{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  载入模块* 模块(std::string 名, std::string 路径) { return &b.载入器.新模块(std::move(名), std::move(路径)); }
};

// Sets TKC_SOURCE_ROOT for one scope.
struct 源根 {
  // Empty means the variable was not set at all; the destructor then unsets it instead of leaving
  // an empty value.
  std::optional<std::string> 旧;
  explicit 源根(const char* v) {
    // The text is copied before setenv runs, because setenv may invalidate the pointer getenv
    // returned.
    if (const char* o = std::getenv("TKC_SOURCE_ROOT")) 旧 = o;
    if (v) setenv("TKC_SOURCE_ROOT", v, 1);
    else unsetenv("TKC_SOURCE_ROOT");
  }
  ~源根() {
    if (旧) setenv("TKC_SOURCE_ROOT", 旧->c_str(), 1);
    else unsetenv("TKC_SOURCE_ROOT");
  }
};

TEST(X86FrameText, ShownNames) {
  源根 无(nullptr);
  后端 t;
  载入模块* m = t.模块("原生", "#内嵌/标准库/网页.tk");
  // Only the exact special names drop the line number. "#初始化" lacks the 项 of "#初始化项12", so it is
  // shown as an ordinary name without its "#".
  const std::pair<std::string_view, std::string_view> 表[] = {
      {"#顶层", "顶层 [#内嵌/标准库/网页.tk:"},
      {"#模块初始化", "模块初始化 [#内嵌/标准库/网页.tk:"},
      {"#运行时初始化", "模块初始化 [#内嵌/标准库/网页.tk:"},
      {"#初始化项12", "模块初始化 [#内嵌/标准库/网页.tk:"},
      {"#初始化", "初始化(定义于第 5 行) [#内嵌/标准库/网页.tk:"},
      {"#字段默认:点:0", "字段默认:点:0(定义于第 5 行) [#内嵌/标准库/网页.tk:"},
      {"#", "(定义于第 5 行) [#内嵌/标准库/网页.tk:"},
      {"顶层", "顶层(定义于第 5 行) [#内嵌/标准库/网页.tk:"},
      {"", "(定义于第 5 行) [#内嵌/标准库/网页.tk:"},
  };
  for (auto [名, 期望] : 表) EXPECT_EQ(t.b.帧说明(m, 名, 5), 期望) << 名;
  // With no path, the shown path is built from the module name: 演示 gives #内嵌/演示.tk.
  EXPECT_EQ(t.b.帧说明(t.模块("演示", ""), "f", 3), "f(定义于第 3 行) [#内嵌/演示.tk:");
  EXPECT_EQ(t.b.帧说明(t.模块("乙", "#内嵌\\x.tk"), "f", 3), "f(定义于第 3 行) [#内嵌\\x.tk:");
}

TEST(X86FrameText, SourcePathsUnderTheRoot) {
  fs::path 根 = fs::temp_directory_path() / ("tovik-frame-" + std::to_string(getpid()));
  fs::create_directories(根 / "p" / "用户");
  // canonical needs an existing directory, and it resolves a symlinked temp directory so the
  // expected texts match resolved paths.
  根 = fs::canonical(根);
  fs::create_directories(根 / "p2");
  for (auto f : {"p/a.tk", "p/用户/b.tk", "p2/c.tk"}) std::ofstream(根 / f) << "\n";
  const std::string p = (根 / "p").string(), a = p + "/a.tk", b = p + "/用户/b.tk", c = (根 / "p2/c.tk").string();
  // Each call uses a new backend, since a module keeps its first answer.
  auto 路径 = [](const char* 根值, const std::string& 文件) {
    源根 s(根值);
    后端 t;
    return t.b.模块源路径(t.模块("m", 文件));
  };
  EXPECT_EQ(路径(nullptr, a), a);
  EXPECT_EQ(路径(p.c_str(), a), "./a.tk");
  EXPECT_EQ(路径((p + "/").c_str(), a), "./a.tk");
  EXPECT_EQ(路径((p + "/用户").c_str(), b), "./b.tk");
  EXPECT_EQ(路径(p.c_str(), c), c);  // a sibling whose name starts with the root's is not made relative
  // Under "/" the leading slash stays, so "/x/a.tk" becomes "./x/a.tk".
  EXPECT_EQ(路径("/", a), "." + a);
  EXPECT_EQ(路径(p.c_str(), "缺/x.tk"), "缺/x.tk");  // unresolvable: kept, relative
  EXPECT_EQ(路径(nullptr, "缺\\x.tk"), "缺/x.tk");
  try {
    // The throw unwinds through 源根, which restores the variable before the handler runs.
    路径((p + "/无").c_str(), a);
    ADD_FAILURE() << "an unresolvable root must end the compile";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "无法解析路径「" + p + "/无」(文件或目录不存在)");
  }
  // The first answer stays for the module whatever the root becomes.
  后端 t;
  载入模块* m = t.模块("m", a);
  {
    源根 s(p.c_str());
    EXPECT_EQ(t.b.模块源路径(m), "./a.tk");
  }
  EXPECT_EQ(t.b.模块源路径(m), "./a.tk");
  fs::remove_all(根);
}

}  // namespace
