// The process's console: standard streams, the terminal test and line input.
#pragma once
#include <string>
#include <string_view>

// Writes the bytes to standard output / standard error, all of them unless a
// write fails.
void 写标准输出(std::string_view 文本);
void 写标准错误(std::string_view 文本);
// The text and one line feed on standard error.
void 写标准错误行(std::string_view 文本);

// True when the program talks to an interactive terminal: on Windows when
// standard output is a console, elsewhere when standard input is a terminal.
bool 是终端();

// One line of standard input without its trailing line feeds and carriage
// returns; what was read so far (possibly empty) when the input ends.
std::string 读入();

// True once 读入 has met the end of standard input (or a read error); the
// mark is never cleared.
bool 输入结束();
