// terminal.h on a Windows host.  Raw mode only asks whether standard output
// is a console and changes no console mode; the timed waits of a key's
// further bytes look at the pipe or console for pending input.
#include "support/terminal.h"
#include "support/windows/text.h"

namespace {

class 标准输入源 : public 字节源 {
 public:
  int 读(int 毫秒) override {
    HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    if (毫秒 >= 0 && !等待(h, 毫秒)) return -1;
    unsigned char c;
    DWORD n = 0;
    if (!::ReadFile(h, &c, 1, &n, nullptr) || n != 1) return -1;
    return c;
  }

 private:
  static bool 等待(HANDLE h, int 毫秒) {
    switch (::GetFileType(h)) {
      case FILE_TYPE_PIPE:
        for (int 已 = 0;; ++已) {
          DWORD 有 = 0;
          if (!::PeekNamedPipe(h, nullptr, 0, nullptr, &有, nullptr)) return true;  // the read tells
          if (有 > 0) return true;
          if (已 >= 毫秒) return false;
          ::Sleep(1);
        }
      case FILE_TYPE_CHAR:
        return ::WaitForSingleObject(h, static_cast<DWORD>(毫秒)) == WAIT_OBJECT_0;
      default:
        return true;
    }
  }
};

}  // namespace

bool 终端原始模式(bool 开) {
  if (!开) return true;
  DWORD 模式;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &模式) != 0;
}

int 读键() {
  标准输入源 源;
  return 解码键(源);
}

void 忽略中断(bool 忽略) { ::SetConsoleCtrlHandler(nullptr, 忽略 ? TRUE : FALSE); }
