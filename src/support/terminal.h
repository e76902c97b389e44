// The terminal on standard input: raw mode, single keys and the interrupt
// signal, as the line editor needs them.
#pragma once

// Codes above the Unicode range for the editing keys terminals send as
// escape sequences.
namespace 键码 {
inline constexpr int 上 = 0x110001;
inline constexpr int 下 = 0x110002;
inline constexpr int 左 = 0x110003;
inline constexpr int 右 = 0x110004;
inline constexpr int 首 = 0x110005;
inline constexpr int 尾 = 0x110006;
inline constexpr int 删除 = 0x110007;
inline constexpr int 替换符 = 0xFFFD;
}  // namespace 键码

// True: switches the terminal on standard input to raw mode (no line
// buffering, echo, signal keys or extended input processing; reads return
// after one byte) and answers true, at once when it is already on; false when
// the settings cannot be read or applied.  False: restores the settings saved
// when raw mode was switched on; always true.
bool 终端原始模式(bool 开);

// A source of single bytes.  读(毫秒) answers the next byte (0..255), or -1
// at the end of input, on an error, or when 毫秒 >= 0 and nothing came within
// that time (毫秒 < 0 waits without limit).
class 字节源 {
 public:
  virtual ~字节源() = default;
  virtual int 读(int 毫秒) = 0;
};

// One key from the source: -1 at the end of input; a byte below 128 other
// than Esc unchanged; an escape sequence of an arrow, Home, End or Delete as
// its code above, any other (or a lone Esc) as 27; a UTF-8 sequence as its
// code point; a malformed or cut-off one as U+FFFD.  Bytes after the first
// are awaited at most 40 ms each.
int 解码键(字节源& 源);

// One key from standard input.
int 读键();

// True: the interrupt signal (SIGINT) is ignored from now on; false: back to
// its default action.  Only the session program (执行捕获 with 默认中断,
// system.h) does not inherit the ignoring.
void 忽略中断(bool 忽略);

// While raw mode is on: true lets the terminal's interrupt key (Ctrl-C) send
// its signal again, as when a program started from here is to be stoppable
// (the quit and suspend keys stay off); false puts back the raw settings
// applied when raw mode was switched on.  Nothing otherwise.  On Windows,
// where the console sends Ctrl-C to every process attached to it, true
// swaps the ignoring of 忽略中断 for a routine that notes the key, and false
// puts the ignoring back and returns whether the key was pressed meanwhile;
// elsewhere the result is false.
bool 终端中断键(bool 开);
