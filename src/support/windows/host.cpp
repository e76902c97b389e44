// The host layer on Windows.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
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

namespace {
// Whether a process with the id runs; false only when the system says there
// is none.
bool 进程在跑(uint32_t 号) {
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 号);
  if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
  DWORD 码 = 0;
  const bool 跑 = !::GetExitCodeProcess(h, &码) || 码 == STILL_ACTIVE;
  ::CloseHandle(h);
  return 跑;
}
}  // namespace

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

// The names of this process's open new output files: by name alone, since
// the random part tells them apart however their directory is spelled.
std::mutex 自己的锁;
std::set<std::string> 自己的;

std::string 文件名部(const std::string& 路径) {
  const size_t i = 路径.find_last_of("/\\:");
  return i == std::string::npos ? 路径 : 路径.substr(i + 1);
}

void 记下自己的(const std::string& 名, bool 开着) {
  std::lock_guard<std::mutex> 锁(自己的锁);
  if (开着) 自己的.insert(文件名部(名));
  else 自己的.erase(文件名部(名));
}

bool 是自己的(const std::string& 名) {
  std::lock_guard<std::mutex> 锁(自己的锁);
  return 自己的.contains(名);
}

int 错误号() {
  窗::设错误号();
  return errno;
}

int64_t 文件长(HANDLE h) {
  LARGE_INTEGER n;
  return ::GetFileSizeEx(h, &n) ? n.QuadPart : -1;
}

// Moves the file's position to 位; 0, or the errno.
int 移到(HANDLE h, int64_t 位) {
  LARGE_INTEGER p;
  p.QuadPart = 位;
  return ::SetFilePointerEx(h, p, nullptr, FILE_BEGIN) ? 0 : 错误号();
}

// Sets the end of the file at 长; 0, or the errno.
int 设文件长(HANDLE h, int64_t 长) {
  if (const int e = 移到(h, 长)) return e;
  return ::SetEndOfFile(h) ? 0 : 错误号();
}

// Reserves the blocks of a file written in place from 从 (at least its old
// end) up to 长 before any of its bytes is overwritten.  Where the file
// system takes no allocation size (wine has none), the part from 从 on is
// written with zeros instead.  On a failure the file keeps its old length
// (旧长): 0, or the errno.
int 就地预留(HANDLE h, int64_t 从, int64_t 长, int64_t 旧长) {
  FILE_ALLOCATION_INFO 备{};
  备.AllocationSize.QuadPart = 长;
  if (::SetFileInformationByHandle(h, FileAllocationInfo, &备, sizeof 备)) return 0;
  const DWORD 码 = ::GetLastError();
  int e = 宿主::Win32错误号(码);
  if (码 == ERROR_CALL_NOT_IMPLEMENTED || 码 == ERROR_NOT_SUPPORTED || 码 == ERROR_INVALID_FUNCTION ||
      码 == ERROR_INVALID_PARAMETER) {
    static const char 零[1 << 16] = {};
    e = 移到(h, 从);
    for (int64_t 位 = 从; !e && 位 < 长; 位 += static_cast<int64_t>(sizeof 零))
      e = 窗::写满(h, {零, static_cast<size_t>(std::min<int64_t>(sizeof 零, 长 - 位))});
  }
  if (e && 文件长(h) != 旧长) 设文件长(h, 旧长);
  return e;
}
}  // namespace

void 清理遗留输出(const std::string& 目录部) {
  const std::string 目录 = 目录部.empty() ? "." : 目录部;
  {
    static std::mutex 锁;
    static std::set<std::string> 已清理;
    const std::string 全 = 完整路径(目录);
    std::lock_guard<std::mutex> 守(锁);
    if (!已清理.insert(全.empty() ? 目录 : 全).second) return;
  }
  const std::optional<std::vector<std::string>> 有 = 列目录(目录);
  if (!有) return;
  const uint32_t 自己 = 进程号();
  for (const std::string& n : *有) {
    const uint32_t 号 = 输出临时进程号(n);
    // A compile still running keeps its file; so does this process its own
    // open ones.  Those with this process's id that it has not open are an
    // earlier process's (wine reuses ids).  A file still open anywhere
    // cannot be deleted: it was opened without sharing.
    if (号 == 0 || (号 == 自己 ? 是自己的(n) : 进程在跑(号))) continue;
    ::DeleteFileW(窗::宽路径(目录部 + n).c_str());
  }
}

替换文件::~替换文件() {
  if (柄_ != -1) ::CloseHandle(柄(柄_));
  if (!新_.empty()) {
    ::DeleteFileW(窗::宽路径(新_).c_str());
    记下自己的(新_, false);
  }
}

// No execute bits here, so 须能运行 asks nothing.
int 替换文件::开(const std::string& 目标, bool 可执行, bool) {
  可执行_ = 可执行;
  终_ = 目标;
  if (可替换(目标)) {
    HANDLE h = INVALID_HANDLE_VALUE;
    const int e = 新建输出临时(目录部(目标), 新_, [&](const std::string& 名) {
      h = ::CreateFileW(窗::宽路径(名).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
      return h != INVALID_HANDLE_VALUE ? 0 : 错误号();
    });
    if (e == 0) {
      记下自己的(新_, true);
      柄_ = reinterpret_cast<intptr_t>(h);
      return 0;
    }
    if (e != EACCES) return e;
  }
  // Not truncated now: the old file stays whole until the new length has
  // been reserved.
  HANDLE h = ::CreateFileW(窗::宽路径(目标).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 错误号();
  柄_ = reinterpret_cast<intptr_t>(h);
  if (::GetFileType(h) != FILE_TYPE_DISK) return 0;  // a device or a pipe takes the bytes as they come
  就地_ = true;
  旧长_ = 已备_ = 文件长(h);  // an allocation below the end would cut the file
  return 旧长_ < 0 ? 错误号() : 0;
}

int 替换文件::写(std::span<const uint8_t> 字节) {
  if (柄_ == -1) return EBADF;
  if (!就地_) return 窗::写满(柄(柄_), {reinterpret_cast<const char*>(字节.data()), 字节.size()});
  待写_.insert(待写_.end(), 字节.begin(), 字节.end());
  const int64_t 长 = static_cast<int64_t>(待写_.size());
  if (长 <= 已备_) return 0;
  const int e = 就地预留(柄(柄_), 已备_, 长, 旧长_);
  if (e) ::CloseHandle(柄(std::exchange(柄_, -1)));  // the old file stays as it was
  else 已备_ = 长;
  return e;
}

int 替换文件::完成() {
  if (柄_ == -1) return EBADF;
  HANDLE h = 柄(std::exchange(柄_, -1));
  int e = 0;
  if (就地_) {
    // Over the old bytes from the start, then the end where the new ones end.
    e = 移到(h, 0);
    if (!e) e = 窗::写满(h, {reinterpret_cast<const char*>(待写_.data()), 待写_.size()});
    if (!e) e = 设文件长(h, static_cast<int64_t>(待写_.size()));
    待写_ = {};
  }
  if (!::CloseHandle(h) && !e) e = 错误号();
  if (新_.empty()) return e;
  const std::wstring 新 = 窗::宽路径(新_);
  if (!e && !::MoveFileExW(新.c_str(), 窗::宽路径(终_).c_str(), MOVEFILE_REPLACE_EXISTING)) e = 错误号();
  if (e) ::DeleteFileW(新.c_str());
  记下自己的(新_, false);
  新_.clear();
  return e;
}

void 标记可执行(const std::string&) {}

}  // namespace 宿主
