// Writing finished images and maps to disk.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace 映像 {

// Writes all bytes to a new file beside the path (mode 0644 before the umask,
// 0755 with 可执行) and renames it over the path once complete
// (宿主::替换文件); throws "无法写入文件「路径」(原因)" when it cannot, the
// previous file then left as it was, and "路径/名称含 NUL 字符" for a path
// holding a zero byte.  With 须能运行 (a Linux program) a file written in
// place whose execute bits cannot be added is refused before it changes.
void 写文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行 = false, bool 须能运行 = false);

}  // namespace 映像
