// The x86-64 back end over the module loader: one global-slot counter for
// templates and module globals, whole user modules against trimmed library
// modules, the module path on errors of imported code, and the release of
// the tables after generation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <memory>

#include "backend/x86/backend.h"
#include "modules_test_util.h"

namespace {

using namespace 载入测试;

std::unique_ptr<x86::原生x86后端> 后端于(const std::string& 源, const std::string& 路径) {
  return std::make_unique<x86::原生x86后端>(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", 路径);
}

std::string 真路径(const std::string& p) {
  char buf[PATH_MAX];
  return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

TEST(X86Modules, TemplatesAndGlobalsShareOneCounter) {
  环境设定 缓存("TKC_CACHE_DIR", "0");
  auto b = 后端于("结构体 点 { x, y }\n变量 甲 = 1\n变量 乙 = 2\n", "t.tk");
  b->载入器.载入运行时();
  载入模块& 主 = b->载入器.载入模块树();
  const int64_t 载后 = b->全局槽;
  // the runtime class, the main file's struct and the implicit modules' classes
  EXPECT_GT(载后, 0x9000 + 8);
  EXPECT_LT(主.结构体[0]->模板偏, 载后);
  b->预分配全局();
  const auto& 表 = b->模块全局.at(主.名);
  EXPECT_EQ((*表.找("甲"))->偏, 载后);
  EXPECT_EQ((*表.找("乙"))->偏, 载后 + 16);
  EXPECT_EQ(b->全局槽, 载后 + 32);
}

TEST(X86Modules, UserModulesAreWholeLibraryModulesTrimmedAndTablesReleased) {
  环境设定 缓存("TKC_CACHE_DIR", "0");
  临时树 树;
  树.写("库/工具.tk", "函数 用到(x):\n    返回 x + 1\n\n函数 没用到():\n    返回 2\n");
  const std::string 主 = 树.写("主.tk", "@引入 \"库/工具.tk\"\n打印(工具.用到(1))\n");
  auto b = 后端于("@引入 \"库/工具.tk\"\n打印(工具.用到(1))\n", 主);
  b->生成程序();
  EXPECT_TRUE(b->标.位置("fn:工具:用到").has_value());
  EXPECT_TRUE(b->标.位置("fn:工具:没用到").has_value());
  EXPECT_TRUE(b->标.位置("fn:#原生运行时:#运行时初始化").has_value());
  EXPECT_FALSE(b->标.位置("fn:#TLS运行时:客户端握手").has_value());
  EXPECT_TRUE(b->模块表.empty());
  EXPECT_TRUE(b->模块序.empty());
  EXPECT_TRUE(b->已载.empty());
  EXPECT_EQ(b->程序, nullptr);
  ASSERT_NE(b->当前模块, nullptr);
  EXPECT_TRUE(b->当前模块->名.empty());
}

TEST(X86Modules, ErrorsInImportedCodeNameTheModulePath) {
  环境设定 缓存("TKC_CACHE_DIR", "0");
  临时树 树;
  const std::string 工具 = 树.写("工具.tk", "函数 f():\n    返回 没有()\n");
  const std::string 主 = 树.写("主.tk", "@引入 \"工具.tk\"\n打印(工具.f())\n");
  auto b = 后端于("@引入 \"工具.tk\"\n打印(工具.f())\n", 主);
  EXPECT_EQ(错误文本([&] { b->生成程序(); }),
            "模块「" + 真路径(工具) + "」第 2 行: 未定义的函数或结构体「没有」");
}

}  // namespace
