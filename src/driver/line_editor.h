// The interactive session's line editor and its helpers: session commands
// and help text, the continuation test, syntax colouring, in-place redraw,
// the raw-mode editor and the history file.
//
// Positions in a line are counted in characters (a byte that is not a UTF-8
// continuation byte starts one), positions on the screen in display columns.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.h"

namespace 行编辑 {

// ---- session commands ----
// "" for a line that is no command; ":帮助", ":会话", ":清" or ":退出" for a
// known command word after a leading ":" or "："; "?" for any other line that
// begins with one of them.  The line is trimmed first; the word is not.
std::string 命令名(std::string_view 行);
// The help text: 14 lines, each ending with a line feed.
std::string_view REPL帮助();

// True when the text ends inside a block comment, a string, raw string or
// template literal, or with more brackets opened than closed.
bool 括号未配平(std::string_view 文本);

// ---- character classes ----
// The one-character string ESC (code 27).
std::string 转义符();
// The first byte of the text (0 for the empty text).
int 首字节(std::string_view 字符);
// Non-ASCII, an ASCII letter or digit, or "_" (judged by the first byte).
bool 是词字节(std::string_view 字符);
// One of the words the colouring shows as keywords.
bool 是关键字词(std::string_view 词);

// ---- colouring and redraw ----
// The line with ANSI colours around comments, strings, numbers and keywords;
// removing the escape sequences gives the line back.
std::string 编辑着色(std::string_view 行);
// What 编辑重绘 writes: carriage return, prompt, coloured line, erase to the
// end of the row, and a move back to the cursor.
std::string 重绘文本(std::string_view 提示, std::string_view 行, std::size_t 光标);
void 编辑重绘(std::string_view 提示, std::string_view 行, std::size_t 光标,
              原生驱动::控制台& 端);
// The line without the characters from 起 (inclusive) to 止 (exclusive); the
// line unchanged when 起 >= 止.
std::string 删片段(std::string_view 行, std::size_t 起, std::size_t 止);

// ---- the editor ----
struct 读行结果 {
  std::string 行;
  int 状态 = 0;       // 0 Enter, 1 end of input or Ctrl-D on an empty line, 2 Ctrl-C
  bool 原语 = false;  // false: raw mode was impossible, nothing read or written
};
// Reads one edited line in raw mode, browsing 历史 (oldest first) with Up and
// Down; raw mode is off again on return and the cursor on a fresh row.
读行结果 读行编辑(std::string_view 提示, const std::vector<std::string>& 历史,
                  原生驱动::控制台& 端);

// ---- history ----
// TKC_REPL_HISTORY when not empty, else HOME + "/.tovik_history" when HOME is
// not empty, else "" (no history file).
std::string 历史路径();
// Appends the non-empty lines among the file's last 1000 line-feed-separated
// parts to the list; rewrites the file with the list when it had more parts.
// File errors are ignored.
void 载入历史(const std::string& 路径, std::vector<std::string>& 历史);
// Records the line unless it is empty or repeats the last entry: in the list,
// and at the end of the file when the path is not empty (errors ignored).
void 追加历史(std::vector<std::string>& 历史, const std::string& 行, const std::string& 路径);

}  // namespace 行编辑
