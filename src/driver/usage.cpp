// The program name and the usage text.
#include <algorithm>

#include "driver/driver.h"
#include "support/utf8.h"

namespace 原生驱动 {

// Strips the directory part and a final ".exe" in any case: "C:\bin\TKC.EXE" gives "TKC". A name
// that is only ".exe" is kept, so the result does not become empty.
std::string 程序名(std::string_view 路径) {
  const std::size_t 分 = 路径.find_last_of("/\\");
  std::string_view 名 = 分 == std::string_view::npos ? 路径 : 路径.substr(分 + 1);
  // ".exe" is ASCII, so its four code points are the last four bytes.
  if (名.size() >= 4 && 码点数(名) > 4 && 转小写(名.substr(名.size() - 4)) == ".exe")
    名.remove_suffix(4);
  return std::string(名);
}

// The clamp matters because a negative count would convert to a huge unsigned length.
std::string 用法空格(long long 数) { return std::string(数 > 0 ? 数 : 0, ' '); }

// Pads by display width, not bytes, so wide characters line up. At least one space is added: for
// column 30, width 28 gets 2 spaces and width 34 gets 1.
std::string 用法补齐(std::string_view 文本, long long 列) {
  const long long 补 = std::max(1LL, 列 - 显示宽度(文本));
  return std::string(文本) + 用法空格(补);
}

std::string 用法文本(std::string_view 名) {
  const std::string n(名);
  // Column 46 holds for names up to 22 columns wide (22 + 24 = 46); a name of 30 moves the
  // descriptions to column 54.
  const long long 命令列 = std::max(46LL, 显示宽度(名) + 24);
  constexpr long long 选项列 = 30;
  std::string t;
  auto 行 = [&](std::string_view s) {
    t += s;
    t += '\n';
  };
  auto 命令 = [&](std::string_view 起, std::string_view 述) {
    行(用法补齐("  " + n + std::string(起), 命令列) + std::string(述));
  };
  auto 选项 = [&](std::string_view 起, std::string_view 述) {
    行(用法补齐(起, 选项列) + std::string(述));
  };
  // Indents to 选项列, so the text continues under the description of the option above it.
  auto 续行 = [&](std::string_view 述) { 行(用法空格(选项列) + std::string(述)); };

  行("用法:");
  行("  " + n + " <源.tk> [-o|--输出 <输出>] [--target <系统/架构>] [-d|--调试]");
  行("  " + n + " 文档 <源.tk> [源2.tk …] [-o|--输出 文档.html]");
  行("      从文档注释生成自包含 HTML(内置,无需外部工具)");
  行("      选项:--布局 自动|桌面|移动 / --含私有 / --仅文档");
  命令(" --交互", "交互式会话(整段会话重跑;--repl / -i)");
  命令(" --目标列表", "列出支持的目标与能力(--targets)");
  命令(" 安装 <包名>[@版本]", "从仓库下载并安装包(get)");
  命令(" --版本", "版本信息(--version / -v)");
  行("");
  行("选项:");
  选项("  -h, --帮助, --help", "显示帮助");
  选项("  -o, --输出 <文件>", "指定输出文件");
  选项("  --target <系统/架构>", "指定编译目标(--目标)");
  选项("  --共享库, --shared", "直接生成 DLL/SO,用 @导出 声明外部接口");
  选项("  --符号, --sym", "Linux ELF 内写入函数符号和 build-id");
  选项("  --调试信息, --debug-info", "Linux ELF 内写入 DWARF 行表和回溯信息(含符号)");
  选项("  --检查, --lint", "提示未使用变量、未使用引入和不可达代码(默认关闭)");
  选项("  --严格检查, --lint-error", "启用检查,出现警告时编译失败");
  选项("  --忽略检查, --lint-ignore <类别>", "忽略类别,逗号分隔;_ 开头的变量不报未使用");
  选项("  -d, --调试, --debug", "调试运行:编译到临时文件并直接执行;");
  续行("加 -o/--输出 则产出带断点的调试二进制");
  选项("  --图标 <文件.ico>", "Windows 产物内嵌图标");
  选项("  --版本信息 \"键=值;…\"", "Windows 版本信息:");
  续行("产品名/说明/公司/版权/版本(a.b.c.d)");
  行("");
  行("目标:");
  行("  linux/amd64 / windows/amd64 / linux/arm64");
  行("  例如:" + n + " 你好.tk --target windows/amd64 -o 你好.exe");
  行("  兼容旧三元组与短名");
  行("默认:--目标/--target > TKC_TARGET > TKC_GOOS+TKC_GOARCH > 当前宿主");
  // Appended directly instead of through 行, so the text ends without a line feed.
  t += "省略 -o/--输出 时产物放在源文件旁边(Windows 目标加 .exe)";
  return t;
}

void 用法(环境& 环境) { 环境.端.打印(用法文本(环境.程序名)); }

}  // namespace 原生驱动
