#include "support/windows/text.h"

#include <cerrno>

#include "support/host.h"

namespace 窗 {

std::wstring 宽(std::string_view s) {
  if (s.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring w(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string 窄(std::wstring_view w) {
  if (w.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

namespace {
bool 是UNC(const std::string& t) { return t.size() >= 2 && t[0] == '\\' && t[1] == '\\'; }
bool 是盘符路径(const std::string& t) { return t.size() >= 3 && t[1] == ':' && t[2] == '\\'; }
}  // namespace

std::string 路径文本(std::string_view 路径) {
  std::string t(路径);
  for (char& c : t)
    if (c == '/') c = '\\';
  if (t.size() >= 240 && !是UNC(t) && !是盘符路径(t)) {
    const std::wstring w = 宽(t);
    if (!w.empty()) {
      std::wstring 缓(16384, L'\0');
      const DWORD m = ::GetFullPathNameW(w.c_str(), 16384, 缓.data(), nullptr);
      if (m > 0 && m < 16380) {
        缓.resize(m);
        const std::string 全 = 窄(缓);
        if (!全.empty()) t = 全;
      }
    }
  }
  if (t.size() < 240) return t;
  if (是UNC(t)) return "\\\\?\\UNC\\" + t.substr(2);
  if (是盘符路径(t)) return "\\\\?\\" + t;
  return t;
}

std::wstring 宽路径(std::string_view 路径) { return 宽(路径文本(路径)); }

void 设错误号(DWORD 码) { errno = 宿主::Win32错误号(码); }

std::string 读满(HANDLE h, size_t 大小) {
  std::string 内容(大小, '\0');
  size_t 已读 = 0;
  while (已读 < 内容.size()) {
    DWORD n = 0;
    const DWORD 块 = static_cast<DWORD>(std::min<size_t>(内容.size() - 已读, 1u << 24));
    if (!::ReadFile(h, 内容.data() + 已读, 块, &n, nullptr) || n == 0) break;
    已读 += n;
  }
  内容.resize(已读);
  return 内容;
}

int 写满(HANDLE h, std::string_view 字节) {
  while (!字节.empty()) {
    DWORD n = 0;
    const DWORD 块 = static_cast<DWORD>(std::min<size_t>(字节.size(), 1u << 20));
    if (!::WriteFile(h, 字节.data(), 块, &n, nullptr)) {
      设错误号();
      return errno;
    }
    if (n == 0) return ENOSPC;
    字节.remove_prefix(n);
  }
  return 0;
}

// One argument as the Windows split of a command line reads it back.
std::string 引号(const std::string& s) {
  if (s.empty()) return "\"\"";
  if (s.find_first_of(" \t\"") == std::string::npos) return s;
  std::string r = "\"";
  size_t 斜 = 0;
  for (const char c : s) {
    if (c == '\\') {
      ++斜;
      continue;
    }
    if (c == '"') r.append(2 * 斜 + 1, '\\');
    else r.append(斜, '\\');
    斜 = 0;
    r += c;
  }
  r.append(2 * 斜, '\\');
  r += '"';
  return r;
}

void* kernel32函数(const char* 名) {
  HMODULE k = ::LoadLibraryA("kernel32.dll");
  return k ? reinterpret_cast<void*>(::GetProcAddress(k, 名)) : nullptr;
}

}  // namespace 窗
