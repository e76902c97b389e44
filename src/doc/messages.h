// Texts of the documentation command.  Texts ending in "\n" are written
// with one more line feed, so an empty line follows them.
#pragma once
#include <string>
#include <string_view>

namespace 文档生成::消息 {
inline std::string 用法(std::string_view 名) {
  return "用法:" + std::string(名) +
         " 文档 <源.tk> [源2.tk …] [-o|--输出 文档.html] "
         "[--布局 自动|桌面|移动] [--含私有] [--仅文档]\n"
         "  -h / --帮助 / --help 显示帮助\n";
}
inline std::string 布局无效(std::string_view 名) {
  return std::string(名) + " 文档: 布局只能是 自动/桌面/移动\n";
}
inline std::string 未知选项(std::string_view 名, std::string_view 词) {
  return std::string(名) + " 文档: 未知选项「" + std::string(词) + "」\n";
}
inline std::string 找不到源(std::string_view 名, std::string_view 路径) {
  return std::string(名) + " 文档: 找不到源文件「" + std::string(路径) + "」\n";
}
inline std::string 摘要(std::string_view 输出, std::size_t 文件数, long long 符号数,
                        std::string_view 布局) {
  return "已生成 " + std::string(输出) + "(" + std::to_string(文件数) + " 个文件," +
         std::to_string(符号数) + " 个符号,布局:" + std::string(布局) + ")";
}
inline constexpr std::string_view 文档类型 = "<!DOCTYPE html>\n";
inline constexpr std::string_view 默认输出 = "文档.html";
inline constexpr std::string_view 时间格式 = "%Y-%m-%d %H:%M:%S";
}  // namespace 文档生成::消息
