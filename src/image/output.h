// Writing finished images and maps to disk.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace 映像 {

// Creates or truncates the file (mode 0644 before the umask) and writes all
// bytes; throws "无法写入文件「路径」(原因)" when it cannot, and
// "路径/名称含 NUL 字符" for a path holding a zero byte.
void 写文件(const std::string& 路径, std::span<const uint8_t> 字节);

// Adds the execute bits that `chmod +x` adds (all three, less the umask);
// a failure is ignored.
void 标记可执行(const std::string& 路径);

}  // namespace 映像
