#include "support/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace {
bool 已到结束 = false;

void 写全(std::FILE* f, std::string_view s) {
  std::fwrite(s.data(), 1, s.size(), f);
  std::fflush(f);
}
}  // namespace

void 写标准输出(std::string_view s) { 写全(stdout, s); }
void 写标准错误(std::string_view s) { 写全(stderr, s); }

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
    char c;
#ifdef _WIN32
    const int r = ::_read(0, &c, 1);
#else
    const ssize_t r = ::read(0, &c, 1);
#endif
    if (r <= 0) {
      已到结束 = true;
      break;
    }
    行.push_back(c);
    if (c == '\n') break;
  }
  while (!行.empty() && (行.back() == '\n' || 行.back() == '\r')) 行.pop_back();
  return 行;
}

bool 输入结束() { return 已到结束; }
