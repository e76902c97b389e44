// fs.h on a Windows host: kernel32 calls on UTF-16 paths.
#include <io.h>

#include <cerrno>

#include "support/fs.h"
#include "support/host.h"
#include "support/windows/text.h"

namespace {

// The Windows calls here take zero-terminated paths, so an embedded zero byte would cut the path
// short and name a different file.
bool 含零(const std::string& s) { return s.find('\0') != std::string::npos; }

std::string 正斜杠(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Opens for writing with the disposition; false (errno set) when it fails.
bool 写入(const std::string& 路径, std::string_view 内容, DWORD 方式, DWORD 处置) {
  if (含零(路径)) return false;
  const std::wstring w = 窗::宽路径(路径);
  HANDLE h = ::CreateFileW(w.c_str(), 方式, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, 处置, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    窗::设错误号();
    return false;
  }
  const int 错 = 窗::写满(h, 内容);
  ::CloseHandle(h);
  // errno is set after CloseHandle so that closing cannot disturb it; after a complete write it
  // becomes 0.
  errno = 错;
  return 错 == 0;
}

}  // namespace

std::optional<std::string> 真实路径(const std::string& 路径) {
  if (路径.empty() || 含零(路径)) return std::nullopt;
  const std::wstring w = 窗::宽路径(路径);
  // Asking for a name needs no access rights, hence the 0. FILE_FLAG_BACKUP_SEMANTICS is what lets
  // CreateFileW open a directory, and links are followed to their target.
  HANDLE h = ::CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    窗::设错误号();
    return std::nullopt;
  }
  std::wstring 缓(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(h, 缓.data(), 32768, 0);
  // Read before CloseHandle, which may replace the last error.
  const DWORD 码 = ::GetLastError();
  ::CloseHandle(h);
  // On success n leaves out the terminating zero; when the buffer is too small, n is the size
  // needed, so a value of 32768 or more is a failure too.
  if (n == 0 || n >= 32768) {
    窗::设错误号(n == 0 ? 码 : 206);
    return std::nullopt;
  }
  缓.resize(n);
  std::string r = 窗::窄(缓);
  // Removes the extended-length prefix: \\?\C:\a ends as C:/a, and \\?\UNC\srv\share as
  // //srv/share.
  if (r.starts_with("\\\\?\\UNC\\")) r = "\\\\" + r.substr(8);
  else if (r.starts_with("\\\\?\\")) r = r.substr(4);
  r = 正斜杠(std::move(r));
  // No trailing separator except on a drive root ("C:/").
  while (r.size() > 1 && r.back() == '/' && !(r.size() == 3 && r[1] == ':')) r.pop_back();
  return r;
}

文件信息 取文件信息(const std::string& 路径) {
  文件信息 r;
  if (含零(路径) || 路径.empty()) return r;
  WIN32_FILE_ATTRIBUTE_DATA d;
  const std::wstring w = 窗::宽路径(路径);
  if (w.empty() || !::GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, &d)) return r;
  const DWORD a = d.dwFileAttributes;
  const bool 只读 = a & FILE_ATTRIBUTE_READONLY;
  // The reparse point is tested first because a link to a directory carries the directory
  // attribute as well.
  if (a & FILE_ATTRIBUTE_REPARSE_POINT) r.种 = 文件信息::链接;
  else if (a & FILE_ATTRIBUTE_DIRECTORY) r.种 = 文件信息::目录;
  else r.种 = 文件信息::普通;
  r.属主 = 0;
  if (a & FILE_ATTRIBUTE_DIRECTORY) r.模式 = 只读 ? 0555 : 0755;
  else r.模式 = 只读 ? 0444 : 0644;
  r.大小 = static_cast<int64_t>((static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow);
  return r;
}

bool 文件存在(const std::string& 路径) {
  if (含零(路径) || 路径.empty()) return false;
  const std::wstring w = 窗::宽路径(路径);
  return !w.empty() && ::GetFileAttributesW(w.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool 写满并关闭(int fd, std::string_view 内容) {
  size_t 已写 = 0;
  while (已写 < 内容.size()) {
    // _write takes an unsigned count and returns an int, so a large text goes out in pieces of at
    // most 1 MiB.
    const int w = ::_write(fd, 内容.data() + 已写, static_cast<unsigned>(std::min<size_t>(内容.size() - 已写, 1u << 20)));
    if (w <= 0) break;
    已写 += static_cast<size_t>(w);
  }
  // _close stands first in the condition so that the descriptor is closed even when the writing
  // stopped early.
  return ::_close(fd) == 0 && 已写 == 内容.size();
}

bool 写文件(const std::string& 路径, std::string_view 内容) {
  return 写入(路径, 内容, GENERIC_WRITE, CREATE_ALWAYS);
}

bool 追加文件(const std::string& 路径, std::string_view 内容) {
  // With FILE_APPEND_DATA alone, writes land at the end of the file. OPEN_ALWAYS keeps existing
  // content, where the CREATE_ALWAYS of 写文件 empties it.
  return 写入(路径, 内容, FILE_APPEND_DATA, OPEN_ALWAYS);
}

bool 删除文件(const std::string& 路径) {
  if (含零(路径) || 路径.empty()) return false;
  const std::wstring w = 窗::宽路径(路径);
  if (::DeleteFileW(w.c_str())) return true;
  // Kept before the later calls can replace it; if the retry fails as well, the error of this
  // first attempt is the one reported.
  const DWORD 码 = ::GetLastError();
  const DWORD a = ::GetFileAttributesW(w.c_str());
  // DeleteFileW refuses a read-only file with access denied, so the attribute is cleared and the
  // deletion tried once more.
  if (码 == ERROR_ACCESS_DENIED && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) &&
      ::SetFileAttributesW(w.c_str(), a & ~FILE_ATTRIBUTE_READONLY) && ::DeleteFileW(w.c_str()))
    return true;
  窗::设错误号(码);
  return false;
}

bool 重命名(const std::string& 旧, const std::string& 新) {
  if (含零(旧) || 含零(新)) return false;
  const std::wstring a = 窗::宽路径(旧), b = 窗::宽路径(新);
  if (a.empty() || b.empty()) return false;
  // MOVEFILE_COPY_ALLOWED lets a file move to another volume, where the system copies it and
  // deletes the source.
  if (::MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return true;
  窗::设错误号();
  return false;
}

bool 设置权限(const std::string& 路径, int 模式) {
  // Only the read-only attribute stands for the mode here.
  if (含零(路径)) return false;
  const std::wstring w = 窗::宽路径(路径);
  const DWORD a = ::GetFileAttributesW(w.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  // 0200 is the owner's write bit: mode 0644 clears the read-only attribute and 0444 sets it.
  const DWORD 新 = (模式 & 0200) ? (a & ~FILE_ATTRIBUTE_READONLY) : (a | FILE_ATTRIBUTE_READONLY);
  // An unchanged attribute needs no call. When no bits remain, FILE_ATTRIBUTE_NORMAL is passed,
  // the value Windows uses for a file without other attributes.
  return 新 == a || ::SetFileAttributesW(w.c_str(), 新 ? 新 : FILE_ATTRIBUTE_NORMAL);
}

int64_t 取有效用户() { return 0; }

std::optional<int64_t> 文件大小(const std::string& 路径) {
  const 文件信息 信 = 取文件信息(路径);
  if (信.种 == 文件信息::缺失) return std::nullopt;
  return 信.大小;
}

const std::string& 程序路径() {
  // Worked out once, on the first call. It is the first word of the command line, so it is
  // whatever the starting process wrote there, not a resolved path.
  static const std::string 路径 = [] {
    const std::vector<std::string> 片 = 宿主::分命令行(窗::窄(::GetCommandLineW()));
    return 片.empty() ? std::string() : 片[0];
  }();
  return 路径;
}

std::optional<std::string> 环境变量(const char* 名) {
  const std::wstring w = 窗::宽(名);
  if (w.empty()) return std::nullopt;
  std::wstring 值(4096, L'\0');
  for (;;) {
    ::SetLastError(0);
    const DWORD n = ::GetEnvironmentVariableW(w.c_str(), 值.data(), static_cast<DWORD>(值.size()));
    if (n == 0) {
      // A length of 0 means either an unset or an empty variable; only the last error, reset
      // before the call, tells them apart.
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < 值.size()) {
      值.resize(n);
      return 窗::窄(值);
    }
    // Here n is the size needed including the terminating zero. The loop asks again because the
    // variable may have grown in between.
    值.assign(n, L'\0');
  }
}

std::string 环境值(const char* 名) { return 环境变量(名).value_or(std::string()); }
