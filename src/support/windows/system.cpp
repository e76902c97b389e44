// system.h on a Windows host: bcrypt's random source, cmd.exe and
// CreateProcessW.
#include <cstdio>
#include <stdexcept>

#include "support/system.h"
#include "support/windows/text.h"

namespace {

using 随机函数 = LONG(WINAPI*)(void*, unsigned char*, ULONG, ULONG);

bool 是UTF8(const std::string& s) {
  return s.empty() || ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(),
                                            static_cast<int>(s.size()), nullptr, 0) > 0;
}

// Bytes in the code page as UTF-8; bytes that are UTF-8 already stay.
std::string 码页转串(const std::string& s, UINT 页) {
  if (s.empty() || 页 == 0 || 页 == CP_UTF8 || 是UTF8(s)) return s;
  const int w = ::MultiByteToWideChar(页, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (w <= 0) return s;
  std::wstring t(static_cast<size_t>(w), L'\0');
  if (::MultiByteToWideChar(页, 0, s.data(), static_cast<int>(s.size()), t.data(), w) <= 0) return s;
  const std::string r = 窗::窄(t);
  return r.empty() ? s : r;
}

// Runs the wide command line with standard output (and, unless 仅出,
// standard error) into one pipe, reads it to its end and waits.
执行结果 核心(std::wstring 行, const std::string& 显示名, bool 仅出) {
  auto 失败 = [&](const char* 步) {
    return std::runtime_error("无法执行「" + 显示名 + "」(" + 步 + " 失败)");
  };
  SECURITY_ATTRIBUTES 安全{sizeof 安全, nullptr, TRUE};
  HANDLE 读端, 写端;
  if (!::CreatePipe(&读端, &写端, &安全, 0)) throw 失败("CreatePipe");
  ::SetHandleInformation(读端, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW 启{};
  启.cb = sizeof 启;
  启.dwFlags = STARTF_USESTDHANDLES;
  启.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  启.hStdOutput = 写端;
  启.hStdError = 仅出 ? ::GetStdHandle(STD_ERROR_HANDLE) : 写端;
  PROCESS_INFORMATION 进{};
  std::fflush(nullptr);
  if (!::CreateProcessW(nullptr, 行.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &启, &进)) {
    ::CloseHandle(读端);
    ::CloseHandle(写端);
    throw 失败("CreateProcess");
  }
  ::CloseHandle(写端);
  执行结果 结果;
  char 块[4096];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(读端, 块, sizeof 块, &n, nullptr) || n == 0) break;
    结果.输出.append(块, n);
  }
  ::CloseHandle(读端);
  ::WaitForSingleObject(进.hProcess, INFINITE);
  DWORD 码 = 0;
  ::GetExitCodeProcess(进.hProcess, &码);
  ::CloseHandle(进.hThread);
  ::CloseHandle(进.hProcess);
  结果.退出码 = 码;
  return 结果;
}

// What a text-mode read on Windows gives: a carriage return before a line
// feed dropped; then the ANSI code page's bytes in UTF-8.
std::string 整理输出(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) r += s[i];
  UINT 页 = ::GetACP();
  if (页 == 0) 页 = ::GetConsoleOutputCP();
  if (页 == 0) 页 = ::GetOEMCP();
  return 码页转串(r, 页);
}

}  // namespace

std::string 安全随机32() {
  HMODULE b = ::LoadLibraryA("bcrypt.dll");
  auto f = b ? reinterpret_cast<随机函数>(reinterpret_cast<void*>(::GetProcAddress(b, "BCryptGenRandom"))) : nullptr;
  if (!f) return {};
  std::string 字节(32, '\0');
  // BCRYPT_USE_SYSTEM_PREFERRED_RNG
  if (f(nullptr, reinterpret_cast<unsigned char*>(字节.data()), 32, 2) != 0) return {};
  return 字节;
}

执行结果 执行(const std::string& 命令) {
  if (命令.find('\0') != std::string::npos) throw std::runtime_error("无法执行:命令含 NUL 字符");
  const std::wstring 行 = 窗::宽("cmd.exe /c " + 命令);
  if (行.empty()) throw std::runtime_error("无法执行「" + 命令 + "」(命令行转换失败)");
  执行结果 r = 核心(行, 命令, true);
  r.输出 = 整理输出(r.输出);
  return r;
}

执行结果 执行捕获(const std::string& 程序, const std::vector<std::string>& 参数, bool) {
  if (程序.find('\0') != std::string::npos) throw std::runtime_error("无法执行:程序路径含 NUL 字符");
  for (const std::string& a : 参数)
    if (a.find('\0') != std::string::npos) throw std::runtime_error("无法执行:参数含 NUL 字符");
  std::string 行 = 窗::引号(程序);
  for (const std::string& a : 参数) 行 += " " + 窗::引号(a);
  const std::wstring w = 窗::宽(行);
  if (w.empty()) throw std::runtime_error("无法执行「" + 程序 + "」(命令行转换失败)");
  执行结果 r = 核心(w, 程序, false);
  r.输出 = 整理输出(r.输出);
  return r;
}
