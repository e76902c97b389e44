// File-system and process services of the module loader and the parse
// cache, with the runtime's meanings: real paths, file information without
// following a final link, permissions, renames, the effective user, the
// program path and environment variables.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The canonical absolute path of an existing file or directory, or nothing
// when it cannot be resolved.
std::optional<std::string> 真实路径(const std::string& 路径);

// File information without following a final symbolic link.
struct 文件信息 {
  enum 种类 : int { 缺失 = 0, 普通 = 1, 目录 = 2, 链接 = 3, 其他 = 4 };
  int 种 = 缺失;
  int64_t 属主 = 0;
  int 模式 = 0;  // the low 12 permission bits
  int64_t 大小 = 0;
};
文件信息 取文件信息(const std::string& 路径);

// True when the path names an existing file or directory.
bool 文件存在(const std::string& 路径);

// Writes all of the bytes to the open descriptor and closes it; false when
// either failed.
bool 写满并关闭(int fd, std::string_view 内容);

// Writes the content (creating or truncating, bits 0644 before the umask).
// False when the file cannot be opened or the write stops early.
bool 写文件(const std::string& 路径, std::string_view 内容);

// Appends the content at the end of the file, creating it when missing
// (bits 0644 before the umask).  False when it cannot be opened or the write
// stops early.
bool 追加文件(const std::string& 路径, std::string_view 内容);

bool 删除文件(const std::string& 路径);
bool 重命名(const std::string& 旧, const std::string& 新);
bool 设置权限(const std::string& 路径, int 模式);
int64_t 取有效用户();

// The size of the file in bytes, or nothing when it cannot be queried.
std::optional<int64_t> 文件大小(const std::string& 路径);

// The path the running program was started under: the first element of its
// command line, unchanged; empty when there is none.
const std::string& 程序路径();

// The environment variable's value (also when set to the empty string), or
// nothing when it is not set.
std::optional<std::string> 环境变量(const char* 名);
// The value, or the empty string when the variable is not set.
std::string 环境值(const char* 名);
