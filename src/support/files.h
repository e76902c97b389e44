// Whole-file reading as the compiler does it, with the runtime's messages.
#pragma once
#include <string>
#include <string_view>

// Reason text of an errno value ("文件或目录不存在", ..., "错误 N").
std::string 错误原因(int 错误号);

// The whole file, bytes unchanged.  Throws 编译错误 with
// "无法读取文件「路径」(原因)" when it cannot be opened or sized or is a
// directory, and with
// "路径/名称含 NUL 字符" for a path holding a zero byte.
std::string 读文件(const std::string& 路径);

// Creates every missing directory along the path, each with permission bits
// 0755; a component that already exists counts as done.  Throws 编译错误 with
// "无法创建目录「路径」" when a component can neither be created nor found.
// True when the path ends as a directory.
bool 建目录(const std::string& 路径);
