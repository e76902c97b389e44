// AArch64 outputs built with --sym and --debug-info, judged by outside tools:
// readelf, objdump, nm, pyelftools (symbols, units, line programs) and
// qemu-aarch64-static.  readelf reads the call-frame entries: pyelftools 0.29
// misreads a version-4 CIE.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "debug_tools_util.h"
#include "image_test_util.h"

namespace {

using 映像测试::运行;
using namespace 调试工具测试;

// Sleeping puts the program on the scheduler, with the coroutine routines.
constexpr const char* 调度源 =
    "函数 主函数():\n"
    "    休息(1)\n"
    "    打印(\"醒\")\n"
    "    返回 0\n";

class A64DebugTools : public ::testing::Test {
 protected:
  static inline 映像测试::临时目录* 目录 = nullptr;
  static inline std::string 调试, 符号, 调度, 编译输出;

  static std::string 编译(const std::string& 选项, const std::string& 源, const std::string& 出) {
    auto r = 运行("cd " + 引(目录->路径.string()) + " && " + 引(TOVIK_BINARY_DIR "/tovik") +
                  " --target aarch64-linux-gnu " + 选项 + " " + 源 + " -o " + 引(出) + " 2>&1");
    编译输出 += r.输出;
    return r.退出码 == 0 ? (*目录 / 出) : std::string();
  }

  static void SetUpTestSuite() {
    目录 = new 映像测试::临时目录;
    std::ofstream(*目录 / "文件.tk") << 主源;
    std::ofstream(*目录 / "工具.tk") << 工具源;
    std::ofstream(*目录 / "调度.tk") << 调度源;
    调试 = 编译("--debug-info", "文件.tk", "调试");
    符号 = 编译("--sym", "文件.tk", "符号");
    调度 = 编译("--调试信息", "调度.tk", "调度");
  }
  static void TearDownTestSuite() {
    delete 目录;
    目录 = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(调试.empty() || 符号.empty() || 调度.empty()) << 编译输出; }

  // readelf's entry of the FDE that starts at the symbol.
  static std::string 帧项(const std::string& 像, const std::string& 名, const char* 形式) {
    const std::string 帧 = 运行(std::string("readelf --debug-dump=") + 形式 + " " + 引(像)).输出;
    const std::string 址 = 符号址(像, 名);
    const auto p = 址.empty() ? std::string::npos : 帧.find("pc=" + 址);
    return p == std::string::npos ? std::string() : 帧.substr(p, 帧.find("\n\n", p) - p);
  }
};

TEST_F(A64DebugTools, RunsAsBefore) {
  if (!映像测试::有程序("qemu-aarch64-static")) GTEST_SKIP() << "qemu-aarch64-static not installed";
  for (const auto& 像 : {调试, 符号}) {
    auto r = 运行("qemu-aarch64-static " + 引(像));
    EXPECT_EQ(r.退出码, 0);
    EXPECT_EQ(r.输出, "12\n");
  }
  auto r = 运行("qemu-aarch64-static " + 引(调度));
  EXPECT_EQ(r.输出, "醒\n");
}

TEST_F(A64DebugTools, SectionsAsReadelfSeesThem) {
  EXPECT_EQ(节名(调试), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab",
                                                 ".debug_abbrev", ".debug_info", ".debug_line", ".debug_ranges",
                                                 ".debug_frame", ".note.gnu.build-id", ".shstrtab"}));
  EXPECT_EQ(节名(符号), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab",
                                                 ".note.gnu.build-id", ".shstrtab"}));
  EXPECT_NE(运行("readelf -h " + 引(调试)).输出.find("AArch64"), std::string::npos);
  for (const auto& 像 : {调试, 调度}) {
    auto r = 运行("readelf --debug-dump=info,abbrev,line,ranges,frames " + 引(像) + " 2>&1 >/dev/null");
    EXPECT_EQ(r.输出, "");
    r = 运行("aarch64-linux-gnu-objdump --dwarf " + 引(像) + " 2>&1 >/dev/null");
    EXPECT_EQ(r.输出, "");
  }
}

TEST_F(A64DebugTools, SymbolsName) {
  const std::string nm = 运行("nm " + 引(符号)).输出;
  for (const char* 名 : {" t 文件.加\n", " t 文件.乘\n", " t 文件.main\n", " t 工具.倍\n", " T _start\n",
                         " t rt程序入口\n", " t rt分配\n"})
    EXPECT_NE(nm.find(名), std::string::npos) << 名;
  EXPECT_EQ(nm.find(" t rt切换\n"), std::string::npos);  // no scheduler, no switch routine
  EXPECT_EQ(nm.find('#' + std::string("1")), std::string::npos);
  EXPECT_EQ(符号址(调试, "文件.加"), 符号址(符号, "文件.加"));
  const std::string 调度nm = 运行("nm " + 引(调度)).输出;
  for (const char* 名 : {" t rt切换\n", " t rt调用协程\n", " t rt协程入口\n", " t 调度.主函数\n"})
    EXPECT_NE(调度nm.find(名), std::string::npos) << 名;
}

TEST_F(A64DebugTools, LineTable) {
  const std::string 行 = 运行("readelf --debug-dump=decodedline " + 引(调试)).输出;
  for (const char* 式 : {R"(/文件\.tk\s+4\s+0x[0-9a-f]+\s+x)", R"(/文件\.tk\s+5\s+0x[0-9a-f]+\s+x)",
                         R"(/工具\.tk\s+2\s+0x[0-9a-f]+\s+x)", R"(/文件\.tk\s+13\s+0x[0-9a-f]+\s+x)"})
    EXPECT_TRUE(std::regex_search(行, std::regex(式))) << 式;
}

// Return address in x30; inside a function the frame is x29 + 16 with x29
// and x30 saved below it; every stack begins where x30 is undefined.
TEST_F(A64DebugTools, CallFrames) {
  const std::string 帧 = 运行("readelf --debug-dump=frames-interp " + 引(调试)).输出;
  EXPECT_NE(帧.find("CIE \"\" cf=1 df=-8 ra=30\n   LOC           CFA      x29   ra    \n"
                    "0000000000000000 sp+0     s     s     \n"),
            std::string::npos)
      << 帧.substr(0, 400);
  const std::string 加 = 帧项(调试, "文件.加", "frames-interp");
  std::vector<std::string> 规则;
  std::regex 行式(R"(\n[0-9a-f]{16} (\S+)\s+(\S+)\s+(\S+))");
  for (std::sregex_iterator i(加.begin(), 加.end(), 行式), e; i != e; ++i)
    规则.push_back((*i)[1].str() + " " + (*i)[2].str() + " " + (*i)[3].str());
  // entry, after stp, after add x29, after add sp, after ldp, and the frame
  // zeroing placed after ret, which runs inside the frame
  EXPECT_EQ(规则, (std::vector<std::string>{"sp+0 s s", "sp+16 c-16 c-8", "x29+16 c-16 c-8", "sp+16 c-16 c-8",
                                           "sp+0 s s", "x29+16 c-16 c-8"}))
      << 加;
  struct 例 {
    const std::string& 像;
    const char* 名;
  };
  for (const 例& c : {例{调试, "_start"}, 例{调试, "rt程序入口"}, 例{调度, "rt调用协程"}, 例{调度, "rt协程入口"}}) {
    const std::string 项 = 帧项(c.像, c.名, "frames");
    EXPECT_NE(项.find("\n  DW_CFA_undefined: r30 (x30)\n"), std::string::npos) << c.名 << "\n" << 项;
  }
}

TEST_F(A64DebugTools, PyelftoolsAgrees) {
  if (运行("/usr/bin/python3 -c 'import elftools' 2>/dev/null").退出码 != 0)
    GTEST_SKIP() << "python3-pyelftools is not installed";
  for (const auto& [像, 参] : {std::pair{调试, " 文件.tk 加=3 乘=7 main=11"}, std::pair{调度, " 调度.tk 主函数=1"}}) {
    const auto r = 运行("/usr/bin/python3 " + 引(TOVIK_SOURCE_DIR "/tests/unit/image_debug_check.py") + " " + 引(像) +
                        参 + " 2>&1");
    EXPECT_EQ(r.输出, "ok\n") << 像;
    EXPECT_EQ(r.退出码, 0);
  }
}

}  // namespace
