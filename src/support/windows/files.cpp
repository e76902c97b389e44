// files.h on a Windows host.
#include <cerrno>

#include "support/compile_error.h"
#include "support/files.h"
#include "support/windows/text.h"

std::string 读文件(const std::string& 路径) {
  if (路径.find('\0') != std::string::npos) throw 编译错误("路径/名称含 NUL 字符");
  auto 失败 = [&](int n) {
    return 编译错误("无法读取文件「" + 路径 + "」(" + 错误原因(n) + ")");
  };
  const std::wstring w = 窗::宽路径(路径);
  if (w.empty()) throw 失败(ENOENT);
  HANDLE h = ::CreateFileW(w.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD 码 = ::GetLastError();
    const DWORD a = ::GetFileAttributesW(w.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) throw 失败(EISDIR);
    窗::设错误号(码);
    throw 失败(errno);
  }
  LARGE_INTEGER 大小;
  if (!::GetFileSizeEx(h, &大小)) {
    窗::设错误号();
    const int e = errno;
    ::CloseHandle(h);
    throw 失败(e);
  }
  // Only the size found above is read; a failed or short read keeps what came.
  std::string 内容 = 窗::读满(h, static_cast<size_t>(大小.QuadPart));
  ::CloseHandle(h);
  return 内容;
}

bool 建目录(const std::string& 路径) {
  if (路径.find('\0') != std::string::npos) throw 编译错误("无法创建目录「" + 路径 + "」");
  auto 分隔 = [](char c) { return c == '/' || c == '\\'; };
  // Each prefix that ends before a separator, then the whole path; a drive
  // ("C:") is no directory to create.
  for (std::size_t i = 1; i <= 路径.size(); ++i) {
    if (i < 路径.size() && !分隔(路径[i])) continue;
    if (分隔(路径[i - 1])) continue;
    const std::string 前缀 = 路径.substr(0, i);
    if (前缀.size() == 2 && 前缀[1] == ':') continue;
    const std::wstring w = 窗::宽(窗::路径文本(前缀));
    if (!::CreateDirectoryW(w.c_str(), nullptr) && ::GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES)
      throw 编译错误("无法创建目录「" + 路径 + "」");
  }
  const DWORD a = ::GetFileAttributesW(窗::宽路径(路径).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
