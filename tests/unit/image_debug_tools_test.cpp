// Outputs built with --sym and --debug-info, judged by outside tools:
// readelf, objdump, nm, gdb and (when installed) pyelftools.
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


// The suite compiles one two-module program twice, with --debug-info and with --sym, and the tests
// share both images through the static paths. The images are built once and only read afterwards;
// a test that needs another build writes it under a new name.
class DebugTools : public ::testing::Test {
 protected:
  static inline 映像测试::临时目录* 目录 = nullptr;
  static inline std::string 调试, 符号, 编译输出;

  // Runs the compiler inside the temporary directory, so the relative source and output names
  // resolve there. Text in 环境 precedes the binary on the shell line and so sets variables for that
  // single command. Returns the image's full path, or an empty string when the exit code is not
  // zero.
  static std::string 编译(const std::string& 选项, const std::string& 出, const std::string& 环境 = "") {
    auto r = 运行("cd " + 引(目录->路径.string()) + " && " + 环境 + " " + 引(TOVIK_BINARY_DIR "/tovik") + " " +
                  选项 + " 文件.tk -o " + 引(出) + " 2>&1");
    // The output of successive builds is collected here, so a failed assertion can print what the
    // compiler said.
    编译输出 += r.输出;
    return r.退出码 == 0 ? (*目录 / 出) : std::string();
  }

  static void SetUpTestSuite() {
    目录 = new 映像测试::临时目录;
    std::ofstream(*目录 / "文件.tk") << 主源;
    std::ofstream(*目录 / "工具.tk") << 工具源;
    调试 = 编译("--debug-info", "调试");
    符号 = 编译("--sym", "符号");
  }
  static void TearDownTestSuite() {
    delete 目录;
    目录 = nullptr;
  }
  // An empty path marks a failed build; the fatal assertion here keeps the test body from running
  // on a missing image.
  void SetUp() override { ASSERT_FALSE(调试.empty() || 符号.empty()) << 编译输出; }

  static std::string 读全(const std::string& 路径) {
    std::ifstream f(路径, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(DebugTools, RunsAsBefore) {
  for (const auto& 像 : {调试, 符号}) {
    auto r = 运行(引(像));
    EXPECT_EQ(r.退出码, 0);
    EXPECT_EQ(r.输出, "12\n");
  }
}

TEST_F(DebugTools, SectionsAsReadelfSeesThem) {
  // The leading empty name is the null section. The --sym image below has the same list without
  // the five .debug_ sections.
  EXPECT_EQ(节名(调试), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab",
                                                 ".debug_abbrev", ".debug_info", ".debug_line", ".debug_ranges",
                                                 ".debug_frame", ".note.gnu.build-id", ".shstrtab"}));
  EXPECT_EQ(节名(符号), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab",
                                                 ".note.gnu.build-id", ".shstrtab"}));
  // Neither tool finds anything to complain about.
  auto r = 运行("readelf --debug-dump=info,abbrev,line,ranges,frames " + 引(调试) + " 2>&1 >/dev/null");
  // The redirection order matters: stderr is sent to the captured output first and stdout is then
  // discarded, so the text holds only the tool's complaints.
  EXPECT_EQ(r.输出, "");
  r = 运行("objdump --dwarf " + 引(调试) + " 2>&1 >/dev/null");
  EXPECT_EQ(r.输出, "");
}

TEST_F(DebugTools, SymbolsName) {
  const std::string nm = 运行("nm " + 引(符号)).输出;
  // In nm output a small t is a local text symbol and a capital T a global one, so only _start is
  // expected to be global here. The closing newline stops a longer name from matching.
  for (const char* 名 : {" t 文件.加\n", " t 文件.乘\n", " t 文件.main\n", " t 工具.倍\n", " T _start\n",
                         " t rt程序入口\n", " t rt分配\n"})
    EXPECT_NE(nm.find(名), std::string::npos) << 名;
  EXPECT_EQ(nm.find('#' + std::string("1")), std::string::npos);  // no generated labels
  // Debug information must not move code: the function has the same address in both images.
  EXPECT_EQ(符号址(调试, "文件.加"), 符号址(符号, "文件.加"));
}

TEST_F(DebugTools, LineTableAndFrames) {
  const std::string 行 = 运行("readelf --debug-dump=decodedline " + 引(调试)).输出;
  // Statement rows (marked x) for each statement of 加 and of 工具.倍.
  for (const char* 式 : {R"(/文件\.tk\s+4\s+0x[0-9a-f]+\s+x)", R"(/文件\.tk\s+5\s+0x[0-9a-f]+\s+x)",
                         R"(/工具\.tk\s+2\s+0x[0-9a-f]+\s+x)", R"(/文件\.tk\s+13\s+0x[0-9a-f]+\s+x)"})
    EXPECT_TRUE(std::regex_search(行, std::regex(式))) << 式;

  // Inside a function the frame is rbp + 16; the entry point and the program
  // entry routine end every unwind.
  const std::string 帧 = 运行("readelf --debug-dump=frames-interp " + 引(调试)).输出;
  const std::string 加 = 符号址(调试, "文件.加");
  const auto p = 帧.find("pc=" + 加);
  ASSERT_NE(p, std::string::npos) << 加;
  // The entry runs from its pc= text to the next blank line. For the last entry find returns npos,
  // and the length then reaches the end of the text.
  const std::string 项 = 帧.substr(p, 帧.find("\n\n", p) - p);
  // Above rbp lie the saved rbp and the return address, 8 bytes each, which gives the 16.
  EXPECT_NE(项.find("rbp+16"), std::string::npos) << 项;
  const std::string 原帧 = 运行("readelf --debug-dump=frames " + 引(调试)).输出;
  for (const char* 名 : {"_start", "rt程序入口"}) {
    const auto q = 原帧.find("pc=" + 符号址(调试, 名));
    ASSERT_NE(q, std::string::npos) << 名;
    // The expected text is exactly 31 characters and must be the first instruction after the
    // entry's header line. An undefined return address tells an unwinder that there is no caller.
    EXPECT_EQ(原帧.substr(原帧.find('\n', q) + 1, 31), "  DW_CFA_undefined: r16 (rip)\n ") << 名;
  }
}

TEST_F(DebugTools, GdbBreaksByLineAndWalksTheStack) {
  if (!映像测试::有程序("gdb")) GTEST_SKIP() << "gdb is not installed";
  // gdb executes the -ex commands in order: both breakpoints are set before run, so they are
  // numbered 1 and 2, and each stop is followed by its own backtrace. The timeout keeps a hanging
  // session from blocking the suite.
  const auto r = 运行("cd " + 引(目录->路径.string()) +
                      " && timeout 120 gdb -nx -batch -ex 'break 工具.tk:2' -ex 'break 文件.tk:5' -ex run -ex bt"
                      " -ex continue -ex bt " + 引(调试) + " 2>&1");
  const std::string& o = r.输出;
  const std::string 式[] = {
      R"(Breakpoint 1, 工具\.倍 \(\) at \S*工具\.tk:2)",
      R"(#1 +0x[0-9a-f]+ in 文件\.乘 \(\) at \S*文件\.tk:8)",
      R"(#2 +0x[0-9a-f]+ in 文件\.main \(\) at \S*文件\.tk:12)",
      R"(#3 +0x[0-9a-f]+ in 文件\.#顶层 \(\))",
      R"(#4 +0x[0-9a-f]+ in rt程序入口 \(\)\n)",
      R"(Breakpoint 2, 文件\.加 \(\) at \S*文件\.tk:5)",
      R"(#1 +0x[0-9a-f]+ in 文件\.乘 \(\) at \S*文件\.tk:8\n#2 )",
  };
  for (const auto& s : 式) EXPECT_TRUE(std::regex_search(o, std::regex(s))) << s << "\n" << o;
  EXPECT_EQ(o.find("#5"), std::string::npos) << o;  // the walk stops at the program entry
}

TEST_F(DebugTools, PyelftoolsAgrees) {
  if (运行("/usr/bin/python3 -c 'import elftools' 2>/dev/null").退出码 != 0)
    GTEST_SKIP() << "python3-pyelftools is not installed";
  const auto r = 运行("/usr/bin/python3 " + 引(TOVIK_SOURCE_DIR "/tests/unit/image_debug_check.py") + " " + 引(调试) +
                      " 文件.tk 加=3 乘=7 main=11 2>&1");
  EXPECT_EQ(r.输出, "ok\n");
  EXPECT_EQ(r.退出码, 0);
}

TEST_F(DebugTools, BuildIdIsStable) {
  // Extracts the 64 hex digits of a 32-byte build id, or an empty string if readelf shows none.
  auto 标识 = [](const std::string& 像) {
    std::smatch m;
    const std::string 文 = 运行("readelf -n " + 引(像)).输出;
    return std::regex_search(文, m, std::regex("Build ID: ([0-9a-f]{64})")) ? m[1].str() : std::string();
  };
  const std::string 再 = 编译("--debug-info", "再");
  ASSERT_FALSE(再.empty()) << 编译输出;
  // The second build has another output name, so equal bytes show that this name does not reach
  // the image.
  EXPECT_EQ(读全(再), 读全(调试));
  // Checked first, because a missing id would also differ from the other image's id.
  EXPECT_FALSE(标识(调试).empty());
  EXPECT_NE(标识(调试), 标识(符号));
}

TEST_F(DebugTools, SourceRootMakesPathsRelative) {
  const std::string 像 = 编译("--debug-info", "根", "TKC_SOURCE_ROOT=" + 引(目录->路径.string()));
  ASSERT_FALSE(像.empty()) << 编译输出;
  const std::string 信息 = 运行("readelf --debug-dump=info " + 引(像)).输出;
  EXPECT_NE(信息.find("DW_AT_name        : ./文件.tk\n"), std::string::npos);
  EXPECT_NE(信息.find("DW_AT_name        : ./工具.tk\n"), std::string::npos);
  EXPECT_NE(信息.find("DW_AT_comp_dir    : .\n"), std::string::npos);
  // With the root set to the temporary directory, its absolute path must not appear anywhere in
  // the dumped .debug_info.
  EXPECT_EQ(信息.find(目录->路径.string()), std::string::npos);
}

}  // namespace
