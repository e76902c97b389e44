/*
 * These tests cover the driver's pure text functions: output names, the program name, the usage
 * text and the Windows version-information option. They compare returned strings and need neither
 * files nor a console. The version parser is the one with a second result: it returns an empty
 * string on success or a message on failure, and fills a record passed by the caller.
 */
#include <gtest/gtest.h>

#include "driver/driver.h"

using namespace 原生驱动;

// One trailing ".tk" is dropped, matched by case, and the target's extension is appended. The
// suffix stays when nothing would remain of the file name: "app.tk.tk" gives "app.tk.exe", but
// "dir/.tk" gives "dir/.tk.exe".
TEST(OutputNaming, DefaultOutput) {
  const 目标记录 窗 = *目标表::解析("windows");
  const 目标记录 林 = *目标表::解析("linux/amd64");
  目标记录 共享 = 林;
  // A Linux record with another extension shows that the ending comes from the record, not from
  // the system name.
  共享.扩展 = ".so";
  struct {
    const char* 源;
    const 目标记录* 目标;
    const char* 出;
  } 例[] = {
      {"hello.tk", &窗, "hello.exe"},
      {"hello.tk", &林, "hello"},
      {"src/app.tk", &窗, "src/app.exe"},
      {"src\\app.tk", &窗, "src\\app.exe"},
      {"C:\\work\\src/app.tk", &窗, "C:\\work\\src/app.exe"},
      {"my.dir/app", &窗, "my.dir/app.exe"},
      {"app.TK", &窗, "app.TK.exe"},
      {"app.txt", &窗, "app.txt.exe"},
      {"app.tk.tk", &窗, "app.tk.exe"},
      {"a.tk", &窗, "a.exe"},
      {".tk", &窗, ".tk.exe"},
      {"dir/.tk", &窗, "dir/.tk.exe"},
      {"目录/程序.tk", &窗, "目录/程序.exe"},
      {"", &窗, ".exe"},
      {"dir/", &窗, "dir/.exe"},
      {"lib/core.tk", &共享, "lib/core.so"},
      {"prog", &林, "prog"},  // equals the source: the compile request refuses it
  };
  for (const auto& e : 例) EXPECT_EQ(默认输出(e.源, *e.目标), e.出) << e.源;
}

// Only a dot after the last slash or backslash counts, so "build.d\out" has no extension, while a
// leading or trailing dot is enough for one.
TEST(OutputNaming, HasExtension) {
  for (const char* p : {"out", "build.d/out", "build.d\\out", "dir/", "", "rel1.2\\out"})
    EXPECT_FALSE(有扩展(p)) << p;
  for (const char* p : {"out.bin", ".hidden", "out.", "a/b.c/d.e", "目录/程序.exe"})
    EXPECT_TRUE(有扩展(p)) << p;
}

// The name is what follows the last separator of either kind, less one ".exe". Unlike ".tk", this
// suffix matches in upper case too ("编译器.EXE"); a name that is nothing but ".exe" is kept.
TEST(Usage, ProgramName) {
  struct {
    const char* 路径;
    const char* 名;
  } 例[] = {
      {"./out/tovik-windows-x86_64.exe", "tovik-windows-x86_64"},
      {"C:/work\\编译器.EXE", "编译器"},
      {"/usr/bin/tovik", "tovik"},
      {"tovik", "tovik"},
      {"a.exe.exe", "a.exe"},
      {".exe", ".exe"},
      {"dir/.exe", ".exe"},
      {"x.exe ", "x.exe "},
      {"中.exe", "中"},
      {"dir/", ""},
      {"dir\\", ""},
      {"", ""},
  };
  for (const auto& e : 例) EXPECT_EQ(程序名(e.路径), e.名) << e.路径;
}

TEST(Usage, Padding) {
  EXPECT_EQ(用法空格(0), "");
  EXPECT_EQ(用法空格(-3), "");
  EXPECT_EQ(用法空格(2), "  ");
  // At least one blank follows even when the text already fills the width.
  EXPECT_EQ(用法补齐("abc", 3), "abc ");
  // Chinese characters take two columns, so "中文" is 4 wide: one blank reaches 5, three reach 7.
  EXPECT_EQ(用法补齐("中文", 5), "中文 ");
  EXPECT_EQ(用法补齐("中文", 7), "中文   ");
  EXPECT_EQ(用法补齐("", 4), "    ");
}

TEST(Usage, WorkedExampleText) {
  // The raw string ends in a line break that the usage text itself does not have, hence the added
  // one.
  EXPECT_EQ(用法文本("tovik-windows-x86_64") + "\n",
            R"(用法:
  tovik-windows-x86_64 <源.tk> [-o|--输出 <输出>] [--target <系统/架构>] [-d|--调试]
  tovik-windows-x86_64 文档 <源.tk> [源2.tk …] [-o|--输出 文档.html]
      从文档注释生成自包含 HTML(内置,无需外部工具)
      选项:--布局 自动|桌面|移动 / --含私有 / --仅文档
  tovik-windows-x86_64 --交互                 交互式会话(整段会话重跑;--repl / -i)
  tovik-windows-x86_64 --目标列表             列出支持的目标与能力(--targets)
  tovik-windows-x86_64 安装 <包名>[@版本]     从仓库下载并安装包(get)
  tovik-windows-x86_64 --版本                 版本信息(--version / -v)

选项:
  -h, --帮助, --help          显示帮助
  -o, --输出 <文件>           指定输出文件
  --target <系统/架构>        指定编译目标(--目标)
  --共享库, --shared          直接生成 DLL/SO,用 @导出 声明外部接口
  --符号, --sym               Linux ELF 内写入函数符号和 build-id
  --调试信息, --debug-info    Linux ELF 内写入 DWARF 行表和回溯信息(含符号)
  --检查, --lint              提示未使用变量、未使用引入和不可达代码(默认关闭)
  --严格检查, --lint-error    启用检查,出现警告时编译失败
  --忽略检查, --lint-ignore <类别> 忽略类别,逗号分隔;_ 开头的变量不报未使用
  -d, --调试, --debug         调试运行:编译到临时文件并直接执行;
                              加 -o/--输出 则产出带断点的调试二进制
  --图标 <文件.ico>           Windows 产物内嵌图标
  --版本信息 "键=值;…"        Windows 版本信息:
                              产品名/说明/公司/版权/版本(a.b.c.d)

目标:
  linux/amd64 / windows/amd64 / linux/arm64
  例如:tovik-windows-x86_64 你好.tk --target windows/amd64 -o 你好.exe
  兼容旧三元组与短名
默认:--目标/--target > TKC_TARGET > TKC_GOOS+TKC_GOARCH > 当前宿主
省略 -o/--输出 时产物放在源文件旁边(Windows 目标加 .exe)
)");
}

TEST(Usage, CommandColumnFollowsWideNames) {
  // Skips five line breaks and returns the sixth line, the one for --交互, without its own line
  // break.
  auto 第六行 = [](const std::string& 名) {
    const std::string t = 用法文本(名);
    std::size_t p = 0;
    for (int i = 0; i < 5; ++i) p = t.find('\n', p) + 1;
    return t.substr(p, t.find('\n', p) - p);
  };
  std::string 十二, 十一;
  for (int i = 0; i < 12; ++i) 十二 += "编";
  for (int i = 0; i < 11; ++i) 十一 += "编";
  // The description starts at the command column: 48 for width 24, 46 for width 22.
  EXPECT_EQ(第六行(十二), "  " + 十二 + " --交互" + std::string(48 - 2 - 24 - 7, ' ') +
                              "交互式会话(整段会话重跑;--repl / -i)");
  EXPECT_EQ(第六行(十一), "  " + 十一 + " --交互" + std::string(46 - 2 - 22 - 7, ' ') +
                              "交互式会话(整段会话重跑;--repl / -i)");
  // An empty name still prints; line 2 begins with three blanks.
  const std::string 空 = 用法文本("");
  EXPECT_TRUE(空.starts_with("用法:\n   <源.tk> ")) << 空;
  // An empty name keeps column 46, the same as width 22; three blanks and the six columns of
  // "--交互" make up the 9.
  EXPECT_EQ(第六行(""), "   --交互" + std::string(46 - 9, ' ') + "交互式会话(整段会话重跑;--repl / -i)");
}

TEST(VersionInfo, ParsesItemsIntoTheRecord) {
  {
    资源记录 r;
    EXPECT_EQ(解析版本信息("", r), "");
    // Items that hold only blanks are skipped, and the ideographic space (E3 80 80) counts as a
    // blank.
    EXPECT_EQ(解析版本信息(" ; ;;\xE3\x80\x80", r), "");
    EXPECT_FALSE(r.产品名 || r.说明 || r.公司 || r.版权 || r.版本);
  }
  {
    资源记录 r;
    // Blanks around key and value are trimmed, and English keys fill the same fields as the
    // Chinese ones.
    EXPECT_EQ(解析版本信息("产品名 = 计算器 ;version=1.2", r), "");
    EXPECT_EQ(r.产品名, "计算器");
    EXPECT_EQ(r.版本, "1.2");
  }
  {
    资源记录 r;
    // The last item for a field wins, even across the two spellings: 乙 replaces 甲, and D replaces
    // "a=b".
    EXPECT_EQ(解析版本信息("product=甲;产品名=乙;说明=a=b;公司=;copyright=C;description=D", r), "");
    EXPECT_EQ(r.产品名, "乙");
    EXPECT_EQ(r.说明, "D");
    EXPECT_EQ(r.公司, "");  // present, empty
    EXPECT_EQ(r.版权, "C");
  }
  {
    资源记录 r;
    // Only the first "=" splits an item; later ones belong to the value.
    EXPECT_EQ(解析版本信息("说明=a=b", r), "");
    EXPECT_EQ(r.说明, "a=b");
  }
}

// Messages quote a malformed item with its blanks untrimmed. An "=" in first position is a format
// error, whereas "  =x" gets past that check and fails later as an unknown key that trims to
// nothing. Keys are compared by case.
TEST(VersionInfo, RejectsTheFirstBadItem) {
  struct {
    const char* 文本;
    const char* 消息;
  } 例[] = {
      {"abc", "格式应为 键=值(用 ; 分隔):「abc」"},
      {" abc ", "格式应为 键=值(用 ; 分隔):「 abc 」"},
      {"=x", "格式应为 键=值(用 ; 分隔):「=x」"},
      {"产品名\xEF\xBC\x9D甲", "格式应为 键=值(用 ; 分隔):「产品名\xEF\xBC\x9D甲」"},
      {"  =x", "未知键「」(可用:产品名/说明/公司/版权/版本)"},
      {"Product=x", "未知键「Product」(可用:产品名/说明/公司/版权/版本)"},
      {"VERSION=1", "未知键「VERSION」(可用:产品名/说明/公司/版权/版本)"},
      {"公司=A\xEF\xBC\x9B版权=B", ""},  // full-width semicolon is no separator
  };
  for (const auto& e : 例) {
    资源记录 r;
    EXPECT_EQ(解析版本信息(e.文本, r), e.消息) << e.文本;
  }
  资源记录 r;
  EXPECT_EQ(解析版本信息("公司=A;bad;版权=B", r), "格式应为 键=值(用 ; 分隔):「bad」");
  // Parsing stops at the bad item: what came before it is already stored, and 版权 after it is never
  // reached.
  EXPECT_EQ(r.公司, "A");
  EXPECT_FALSE(r.版权);
}
