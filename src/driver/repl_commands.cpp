// Session commands, the help text and the continuation test.
#include <array>

#include "driver/line_editor.h"
#include "support/utf8.h"

namespace 行编辑 {

namespace {

// Maps the words accepted after the colon to one result name; slots left over hold empty views.
struct 命令行 {
  std::string_view 结果;
  std::array<std::string_view, 4> 词;
};

constexpr std::array<命令行, 4> 命令表 = {{
    {":帮助", {"帮助", "help", "?", {}}},
    {":会话", {"会话", "session", {}, {}}},
    {":清", {"清", "重置", "reset", "clear"}},
    {":退出", {"退出", "quit", "exit", {}}},
}};

constexpr std::string_view 全角冒号 = "\xEF\xBC\x9A";  // U+FF1A

constexpr std::string_view 帮助文本 =
    "可用命令(整行以 : 开头,全角「：」同义):\n"
    "  :帮助            显示本帮助\n"
    "  :会话            打印本会话累计的源码\n"
    "  :清 / :重置      清空会话(变量/函数/输出记忆一并重置,弃掉未完成输入)\n"
    "  :退出            退出(Ctrl-D 同效)\n"
    "用法提示:\n"
    "  - 终端下支持行编辑:方向键/Home/End/Delete,上下键翻历史,Tab 缩进,\n"
    "    Ctrl-C 取消当前行,Ctrl-D 退出;输入按语法着色(关键字/字符串/数字/注释);\n"
    "  - 输入「语句」直接执行:变量 x = 1 / 打印(x) / 函数 f() 换行后按缩进写块;\n"
    "  - 输入「表达式」会自动打印其值:1 + 2 → 3;\n"
    "  - 多行块/未闭合的字面量会自动续行(提示符变为 ...);续行中单独回一个空行即放弃该段;\n"
    "  - 本 REPL 采用**整段会话重跑**:每轮把此前的代码重新执行一次,只显示新增输出;\n"
    "    因此副作用(写文件、发请求、打印)会随每轮重放;\n"
    "  - 报错的那一行不计入会话(可直接改完重输)。\n";

}  // namespace

// An empty result means the line is no command, "?" means an unknown one, and anything else is a
// name from 命令表. The trim covers outer blanks only and the comparison is exact: " :reset" gives
// ":清", while ": reset" and ":RESET" give "?".
std::string 命令名(std::string_view 行) {
  const std::string_view t = 去空白(行);
  std::string_view 名;
  if (t.starts_with(':')) 名 = t.substr(1);
  else if (t.starts_with(全角冒号)) 名 = t.substr(全角冒号.size());
  else return {};
  // A lone colon leaves 名 empty; without the empty test it would equal the spare slot of the first
  // row and return ":帮助" instead of "?".
  for (const 命令行& 行项 : 命令表)
    for (const std::string_view 词 : 行项.词)
      if (!词.empty() && 词 == 名) return std::string(行项.结果);
  return "?";
}

std::string_view REPL帮助() { return 帮助文本; }

bool 括号未配平(std::string_view s) {
  enum class 态 { 代码, 行注释, 块注释, 串, 原串, 模板 };
  态 m = 态::代码;
  // Shared by the three bracket kinds and kept from going below zero, so a surplus closer cannot
  // cancel a later opener: ")(" ends at 1 and counts as unfinished.
  long long 深 = 0;
  // Every construct opens and closes at ASCII characters, so the scan can
  // step over bytes: a multi-byte character never matches any of them.
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    const char d = i + 1 < n ? s[i + 1] : '\0';
    switch (m) {
      case 态::行注释:
        if (c == '\n') m = 态::代码;
        ++i;
        break;
      case 态::块注释:
        if (c == '*' && d == '/') m = 态::代码, i += 2;
        else ++i;
        break;
      case 态::串:
        if (c == '\\') {
          // The backslash takes the whole next character with it.
          ++i;
          // A backslash as the last byte has nothing to take; the string stays open and the result
          // is true.
          if (i < n) ++i;
          while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        } else {
          if (c == '"') m = 态::代码;
          ++i;
        }
        break;
      // A backslash is an ordinary byte here: r"\" is closed, while "\" without the r is still
      // open.
      case 态::原串:
        if (c == '"') m = 态::代码;
        ++i;
        break;
      case 态::模板:
        if (c == '`') m = 态::代码;
        ++i;
        break;
      case 态::代码:
        if (c == '/' && d == '/') {
          m = 态::行注释, i += 2;
        } else if (c == '/' && d == '*') {
          m = 态::块注释, i += 2;
        } else {
          if (c == '"') m = i > 0 && s[i - 1] == 'r' ? 态::原串 : 态::串;
          else if (c == '`') m = 态::模板;
          else if (c == '(' || c == '[' || c == '{') ++深;
          else if ((c == ')' || c == ']' || c == '}') && 深 > 0) --深;
          ++i;
        }
        break;
    }
  }
  // A line comment needs no closer, so input may end inside one; an open string, template or block
  // comment is unfinished even at depth 0.
  return 深 > 0 || (m != 态::代码 && m != 态::行注释);
}

}  // namespace 行编辑
