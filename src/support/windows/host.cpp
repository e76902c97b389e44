// The host layer on Windows.
#include <cerrno>
#include <cstdio>
#include <utility>

#include "support/fs.h"
#include "support/host.h"
#include "support/windows/text.h"

namespace 宿主 {

std::string 完整路径(const std::string& 路径) {
  const std::wstring w = 窗::宽(路径);
  if (w.empty()) return {};
  std::wstring 缓(32768, L'\0');
  const DWORD n = ::GetFullPathNameW(w.c_str(), 32768, 缓.data(), nullptr);
  if (n == 0 || n >= 32768) return {};
  缓.resize(n);
  return 窗::窄(缓);
}

std::vector<std::string> 命令行参数(int, char**) { return 分命令行(窗::窄(::GetCommandLineW())); }

namespace {

std::string_view 耗尽文本;

LONG WINAPI 异常(EXCEPTION_POINTERS* 信息) {
  if (信息->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
    DWORD n;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), 耗尽文本.data(), static_cast<DWORD>(耗尽文本.size()), &n,
                nullptr);
    ::ExitProcess(1);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

struct 任务 {
  int (*主)(void*);
  void* 参;
  int 码 = 0;
};

DWORD WINAPI 跑(void* p) {
  // Room for the handler once the guard page is spent.
  ULONG 保留 = 64 * 1024;
  ::SetThreadStackGuarantee(&保留);
  auto* t = static_cast<任务*>(p);
  t->码 = t->主(t->参);
  return 0;
}

struct 入口包 {
  void* (*入口)(void*);
  void* 参;
};

DWORD WINAPI 转入口(void* p) {
  入口包 包 = *static_cast<入口包*>(p);
  delete static_cast<入口包*>(p);
  包.入口(包.参);
  return 0;
}

bool 含零(const std::string& s) { return s.find('\0') != std::string::npos; }

DWORD 属性(const std::string& 路径) {
  if (含零(路径) || 路径.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(窗::宽路径(路径).c_str());
}

// A directory that is no reparse point, its read-only attribute cleared.
bool 私有目录(const std::string& 路径) {
  const DWORD a = 属性(路径);
  if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  if (a & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesW(窗::宽路径(路径).c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  return true;
}

}  // namespace

int 大栈运行(int (*主)(void*), void* 参, std::string_view 栈耗尽) {
  耗尽文本 = 栈耗尽;
  ::AddVectoredExceptionHandler(1, 异常);
  任务 t{主, 参};
  for (const SIZE_T 长 : {SIZE_T{2} << 30, SIZE_T{512} << 20}) {
    HANDLE h = ::CreateThread(nullptr, 长, 跑, &t, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h) continue;
    ::WaitForSingleObject(h, INFINITE);
    ::CloseHandle(h);
    return t.码;
  }
  跑(&t);
  return t.码;
}

bool 线程启动(线程& t, size_t 栈长, void* (*入口)(void*), void* 参) {
  auto* 包 = new 入口包{入口, 参};
  HANDLE h = ::CreateThread(nullptr, 栈长, 转入口, 包, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!h) {
    delete 包;
    return false;
  }
  t.柄 = reinterpret_cast<uintptr_t>(h);
  t.在 = true;
  return true;
}

void 线程汇合(线程& t, size_t) {
  if (!t.在) return;
  HANDLE h = reinterpret_cast<HANDLE>(t.柄);
  ::WaitForSingleObject(h, INFINITE);
  ::CloseHandle(h);
  t = {};
}

uint32_t 进程号() { return ::GetCurrentProcessId(); }

bool 进程在跑(uint32_t 号) {
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 号);
  if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD 码 = 0;
  const bool 跑 = !::GetExitCodeProcess(h, &码) || 码 == STILL_ACTIVE;
  ::CloseHandle(h);
  return 跑;
}

void 设环境变量(const char* 名, const std::string& 值) {
  ::_wputenv_s(窗::宽(名).c_str(), 窗::宽(值).c_str());
}

std::optional<int64_t> 启动并等待(const std::string& 程序, const std::vector<std::string>& 参数) {
  std::string 行;
  for (const std::string& a : 参数) 行 += (行.empty() ? "" : " ") + 窗::引号(a);
  std::wstring w = 窗::宽(行);
  const std::wstring 应用 = 窗::宽路径(程序);
  STARTUPINFOW 启{};
  启.cb = sizeof 启;
  启.dwFlags = STARTF_USESTDHANDLES;
  启.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  启.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  启.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION 进{};
  std::fflush(nullptr);
  if (!::CreateProcessW(应用.c_str(), w.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &启, &进)) {
    窗::设错误号();
    return std::nullopt;
  }
  ::WaitForSingleObject(进.hProcess, INFINITE);
  DWORD 码 = 0;
  ::GetExitCodeProcess(进.hProcess, &码);
  ::CloseHandle(进.hThread);
  ::CloseHandle(进.hProcess);
  return 码;
}

std::string 执行文件路径() {
  std::wstring 缓(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, 缓.data(), 32768);
  if (n == 0 || n >= 32768) return {};
  缓.resize(n);
  return 窗::窄(缓);
}

bool 建目录独占(const std::string& 路径) {
  if (含零(路径) || 路径.empty()) return false;
  return ::CreateDirectoryW(窗::宽路径(路径).c_str(), nullptr) != 0;
}

void 删除会话文件(const std::string&, const std::vector<std::string>& 文件) {
  for (const std::string& f : 文件) 删除文件(f);
}

bool 删除目录(const std::string& 路径) {
  if (含零(路径) || 路径.empty()) return false;
  return ::RemoveDirectoryW(窗::宽路径(路径).c_str()) != 0;
}

std::optional<std::vector<std::string>> 列目录(const std::string& 目录) {
  if (含零(目录) || 目录.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  std::string 式 = 窗::路径文本(目录);
  if (式.back() != '\\') 式 += '\\';
  式 += '*';
  WIN32_FIND_DATAW d;
  HANDLE h = ::FindFirstFileW(窗::宽(式).c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) {
    窗::设错误号();
    return std::nullopt;
  }
  std::vector<std::string> 名;
  do {
    std::string n = 窗::窄(d.cFileName);
    if (n != "." && n != "..") 名.push_back(std::move(n));
  } while (::FindNextFileW(h, &d));
  ::FindClose(h);
  return 名;
}

// The owner test always holds here (owner and effective user are 0).
bool 设为私有目录(const std::string& 路径) { return 私有目录(路径); }
bool 可信缓存目录(const std::string& 路径) { return 私有目录(路径); }

bool 新建私有文件(const std::string& 路径, std::string_view 内容) {
  if (含零(路径)) return false;
  const std::wstring w = 窗::宽路径(路径);
  HANDLE h = ::CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool 写好 = 窗::写满(h, 内容) == 0;
  const bool 好 = ::CloseHandle(h) && 写好;
  if (!好) ::DeleteFileW(w.c_str());
  return 好;
}

std::optional<std::string> 读可信文件(const std::string& 路径, int64_t 上限) {
  if (含零(路径)) return std::nullopt;
  HANDLE h = ::CreateFileW(窗::宽路径(路径).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION 信;
  std::optional<std::string> r;
  if (::GetFileInformationByHandle(h, &信) &&
      !(信.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    const int64_t 大小 = static_cast<int64_t>((static_cast<uint64_t>(信.nFileSizeHigh) << 32) | 信.nFileSizeLow);
    if (大小 <= 上限) r = 窗::读满(h, static_cast<size_t>(大小));
  }
  ::CloseHandle(h);
  return r;
}

namespace {
// True when an output at the path is written beside it and renamed over it:
// nothing is there yet, or a file on disk (not a directory or a device).
bool 可替换(const std::string& 路径) {
  HANDLE h = ::CreateFileW(窗::宽路径(路径).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  BY_HANDLE_FILE_INFORMATION 信;
  const bool 文件 = ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &信) &&
                    !(信.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  ::CloseHandle(h);
  return 文件;
}

// The directory part of the path with its last separator (or a drive's
// "X:"); empty for a bare name.
std::string 目录部(const std::string& 路径) {
  const size_t i = 路径.find_last_of("/\\");
  if (i != std::string::npos) return 路径.substr(0, i + 1);
  return 路径.size() >= 2 && 路径[1] == ':' ? 路径.substr(0, 2) : std::string();
}

HANDLE 柄(intptr_t v) { return reinterpret_cast<HANDLE>(v); }
}  // namespace

替换文件::~替换文件() {
  if (柄_ != -1) ::CloseHandle(柄(柄_));
  if (!新_.empty()) {
    ::DeleteFileW(窗::宽路径(新_).c_str());
    放下输出临时(新_);
  }
}

int 替换文件::开(const std::string& 目标, bool 可执行) {
  可执行_ = 可执行;
  终_ = 目标;
  if (可替换(目标)) {
    HANDLE h = INVALID_HANDLE_VALUE;
    const int e = 新建输出临时(目录部(目标), 新_, [&](const std::string& 名) {
      h = ::CreateFileW(窗::宽路径(名).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
      if (h != INVALID_HANDLE_VALUE) return 0;
      窗::设错误号();
      return errno;
    });
    if (e == 0) {
      柄_ = reinterpret_cast<intptr_t>(h);
      return 0;
    }
    if (e != EACCES) return e;
  }
  HANDLE h = ::CreateFileW(窗::宽路径(目标).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    窗::设错误号();
    return errno;
  }
  柄_ = reinterpret_cast<intptr_t>(h);
  return 0;
}

int 替换文件::写(std::span<const uint8_t> 字节) {
  if (柄_ == -1) return EBADF;
  return 窗::写满(柄(柄_), {reinterpret_cast<const char*>(字节.data()), 字节.size()});
}

int 替换文件::完成() {
  if (柄_ == -1) return EBADF;
  int e = 0;
  if (!::CloseHandle(柄(std::exchange(柄_, -1)))) {
    窗::设错误号();
    e = errno;
  }
  if (新_.empty()) return e;
  const std::wstring 新 = 窗::宽路径(新_);
  if (!e && !::MoveFileExW(新.c_str(), 窗::宽路径(终_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    窗::设错误号();
    e = errno;
  }
  if (e) ::DeleteFileW(新.c_str());
  放下输出临时(新_);
  新_.clear();
  return e;
}

void 标记可执行(const std::string&) {}

}  // namespace 宿主
