// The export table of a shared-library build: one entry per @导出
// function, in module load order and declaration order, closed by the
// last-error export tk_last_error.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "middle/c_signature.h"

struct 函数记录;
struct 载入模块;

namespace 导出 {

inline constexpr std::string_view 末错名 = "tk_last_error";
inline constexpr std::string_view 末错标 = "lib:last_error";
inline constexpr std::string_view 导出标前 = "lib:export:";

struct 导出项 {
  std::string 名;
  std::optional<C签名::签名> 签;  // absent for the last-error entry
  const 函数记录* 函 = nullptr;
  std::string 标;
};

// Builds the table from the loaded modules.  Throws the compile error of
// the first faulty export; an empty table for a build that is not a shared
// library.
std::vector<导出项> 收集导出(const std::vector<载入模块*>& 模块序, bool 共享库);

// Throws unless the name is an ASCII identifier of 1 to 127 bytes.
void 检查导出名(std::string_view 名, int 行);

// The last component of a path after either separator.
std::string 文件名(std::string_view 路径);

// Rounds up to a multiple of the power of two 对; throws "整数溢出".
int64_t 对齐(int64_t 值, int64_t 对);

}  // namespace 导出
