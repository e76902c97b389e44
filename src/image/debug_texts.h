// Message texts of the symbol-table and DWARF writers.
#pragma once
#include <string_view>

namespace ELF调试::文案 {

inline constexpr std::string_view 仅限ELF = "--sym/--debug-info 仅支持 Linux ELF64 目标";
inline constexpr std::string_view 节表项数超限 = "ELF 调试信息:节表项数超限";
inline constexpr std::string_view 地址不在加载段 = "ELF 调试信息:动态表地址不在文件加载段内";
inline constexpr std::string_view 映像头越界 = "ELF 调试信息:映像头指向文件之外";
inline constexpr std::string_view 缺键 = "字典键不存在:";
inline constexpr std::string_view 生产者 = "tovik native; DWARF v4 function and line information";

}  // namespace ELF调试::文案
