// Texts of the repository carried inside the compiler (runtime text,
// standard library, CA bundle).  Paths are relative to the repository root,
// e.g. "runtime/00_值.tk" or "标准库/文本处理/字符串.tk".
#pragma once
#include <span>
#include <string_view>

struct 嵌入文本 {
  std::string_view 路径;
  std::string_view 内容;
};

// Every embedded file, sorted by path.
std::span<const 嵌入文本> 嵌入文本列表();

// The file with exactly this path, or nullptr.
const 嵌入文本* 找嵌入文本(std::string_view 路径);
