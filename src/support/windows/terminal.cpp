// terminal.h on a Windows host.  Raw mode asks whether standard output is a
// console and changes no console mode, only the input code page (UTF-8 while
// it is on); the timed waits of a key's further bytes look at a pipe for
// pending input and take the rest of a console's line at once.
#include "support/terminal.h"
#include "support/windows/text.h"

#include <atomic>
#include <utility>

namespace {

// Standard input is read in whole pieces: a console in UTF-8 hands out the
// bytes of a character only to a read that can take them all.
char 缓[4096];
DWORD 缓长 = 0, 缓位 = 0;

bool 等待(HANDLE h, int 毫秒) {
  if (::GetFileType(h) != FILE_TYPE_PIPE) return true;  // a console's line is there already
  for (int 已 = 0;; ++已) {
    DWORD 有 = 0;
    if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &有, nullptr) || 有 > 0) return true;  // the read tells
    if (已 >= 毫秒) return false;
    ::Sleep(1);
  }
}

class 标准输入源 : public 字节源 {
 public:
  int 读(int 毫秒) override { return 窗::标准输入字节(毫秒); }
};

}  // namespace

int 窗::标准输入字节(int 毫秒) {
  if (缓位 == 缓长) {
    HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    if (毫秒 >= 0 && !等待(h, 毫秒)) return -1;
    缓位 = 缓长 = 0;
    if (!::ReadFile(h, 缓, sizeof 缓, &缓长, nullptr) || 缓长 == 0) {
      缓长 = 0;
      return -1;
    }
  }
  return static_cast<unsigned char>(缓[缓位++]);
}

// The console's input code page while raw mode is on: keys arrive as UTF-8.
UINT 旧输入码页 = 0;

bool 终端原始模式(bool 开) {
  if (!开) {
    if (旧输入码页) ::SetConsoleCP(std::exchange(旧输入码页, 0));
    return true;
  }
  DWORD 模式;
  if (!::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &模式)) return false;
  if (!旧输入码页 && ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &模式)) {
    const UINT 页 = ::GetConsoleCP();
    if (页 != CP_UTF8 && ::SetConsoleCP(CP_UTF8)) 旧输入码页 = 页;
  }
  return true;
}

int 读键() {
  标准输入源 源;
  const int k = 解码键(源);
  // A console in line mode ends every line with "\r\n": one Enter, not two.
  if (k == 13 && 缓位 < 缓长 && 缓[缓位] == '\n') ++缓位;
  return k;
}

namespace {
// The ignore flag of SetConsoleCtrlHandler(nullptr, TRUE) is inherited by
// every process created while it is set, so 终端中断键 lifts it while the
// session program runs; meanwhile a handler routine takes Ctrl-C and notes
// it (routines are not inherited).  Both run on the session's thread; the
// routine runs on a thread of its own and only sets 中断来过.
bool 中断已忽略 = false;
bool 终端放开 = false;  // 终端中断键 holds the flag lifted
std::atomic<bool> 中断来过{false};

BOOL WINAPI 记中断(DWORD 事件) {
  if (事件 != CTRL_C_EVENT) return FALSE;
  中断来过 = true;
  return TRUE;
}

// The ignoring lifted, 记中断 taking Ctrl-C instead, and put back.
void 放开忽略() {
  ::SetConsoleCtrlHandler(记中断, TRUE);
  ::SetConsoleCtrlHandler(nullptr, FALSE);
}
void 恢复忽略() {
  ::SetConsoleCtrlHandler(nullptr, TRUE);
  ::SetConsoleCtrlHandler(记中断, FALSE);
}

// Under wine the console's default action ends a program with exit code 0,
// and the routine here may note the key a moment after that program ended.
bool 在wine下() {
  static const bool 是 = [] {
    HMODULE n = ::GetModuleHandleA("ntdll.dll");
    return n && ::GetProcAddress(n, "wine_get_version");
  }();
  return 是;
}
}  // namespace

void 忽略中断(bool 忽略) {
  ::SetConsoleCtrlHandler(nullptr, 忽略 ? TRUE : FALSE);
  中断已忽略 = 忽略;
}

bool 终端中断键(bool 开) {
  if (开) {
    中断来过 = false;
    if (中断已忽略 && !终端放开) {
      放开忽略();
      终端放开 = true;
    }
    return false;
  }
  if (终端放开) {
    // wine: give a routine already on its way up to 100 ms to note the key
    for (int 毫秒 = 0; 毫秒 < 100 && !中断来过 && 在wine下(); ++毫秒) ::Sleep(1);
    恢复忽略();
    终端放开 = false;
  }
  return 中断来过.exchange(false);
}

