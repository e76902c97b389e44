/*
 * Sends text to the standard streams without leaving it in a buffer, and reads standard input one
 * byte at a time. Output goes through one helper that hides the platform difference. Line input
 * builds on a byte reader that returns -1 at the end or on an error, which sets a process-wide
 * flag that callers can query afterwards.
 */
#include "support/console.h"

#ifdef _WIN32
#include "support/windows/text.h"
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace {
bool 已到结束 = false;

#ifdef _WIN32
// A console gets the text as UTF-16, in one WriteConsoleW call; a file or a
// pipe gets the UTF-8 bytes unchanged.
void 写句柄(DWORD 哪, std::string_view s) {
  HANDLE h = ::GetStdHandle(哪);
  if (h == nullptr || h == INVALID_HANDLE_VALUE || s.empty()) return;
  DWORD 模式, n;
  // This query succeeds only for a console handle, so its failure selects the plain byte path.
  if (::GetConsoleMode(h, &模式)) {
    const std::wstring w = 窗::宽(s);
    if (!w.empty()) {
      ::WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &n, nullptr);
      return;
    }
  }
  窗::写满(h, s);
}
#endif

void 写全(std::FILE* f, std::string_view s) {
#ifdef _WIN32
  // Text already buffered by stdio must go out first, because the handle write below bypasses that
  // buffer.
  std::fflush(f);
  写句柄(f == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, s);
#else
  std::fwrite(s.data(), 1, s.size(), f);
  std::fflush(f);
#endif
}

int 读字节() {
#ifdef _WIN32
  return 窗::标准输入字节(-1);
#else
  char c;
  if (::read(0, &c, 1) != 1) return -1;
  // Without the unsigned cast a 0xFF byte could become -1 and be taken for the end of input.
  return static_cast<unsigned char>(c);
#endif
}
}  // namespace

void 写标准输出(std::string_view s) { 写全(stdout, s); }
void 写标准错误(std::string_view s) { 写全(stderr, s); }
void 写标准错误行(std::string_view s) { 写全(stderr, std::string(s) + "\n"); }

bool 是终端() {
#ifdef _WIN32
  DWORD 模式;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &模式) != 0;
#else
  return ::isatty(0) == 1;
#endif
}

std::string 读入() {
  std::string 行;
  for (;;) {
    const int c = 读字节();
    if (c < 0) {
      已到结束 = true;
      break;
    }
    行.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  while (!行.empty() && (行.back() == '\n' || 行.back() == '\r')) 行.pop_back();
  return 行;
}

bool 输入结束() { return 已到结束; }
