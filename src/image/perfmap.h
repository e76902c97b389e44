// Symbol map of the generated functions in the text format of the Linux
// perf profiler: "address size name" per line, hexadecimal.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace 映像 {

struct 符号项 {
  std::string_view 名;
  int64_t 偏移;  // code offset
};

// Lowercase hexadecimal without prefix or padding.
std::string 映射十六进制(int64_t n);

// The map's text for labels in insertion order; only "fn:" labels are listed.
std::string 符号表文本(std::span<const 符号项> 标, int64_t 码长, int64_t 代码绝对基);

// Writes the map to `路径`, creating or truncating it.
void 写符号表(const std::string& 路径, std::span<const 符号项> 标, int64_t 码长, int64_t 代码绝对基);

}  // namespace 映像
