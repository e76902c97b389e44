// The texts of the lint and of the field check.
#pragma once
#include <string>
#include <string_view>

namespace 检查消息 {
using sv = std::string_view;

// ---- lint categories
inline constexpr sv 未用变量类 = "unused-variable";
inline constexpr sv 未用引入类 = "unused-import";
inline constexpr sv 不可达类 = "unreachable";
inline constexpr sv 类别[] = {未用变量类, 未用引入类, 不可达类};

// ---- ignore lists
inline constexpr sv 忽略为空 = "忽略列表不能为空";
inline std::string 未知类别(sv 片) {
  return "未知检查类别「" + std::string(片) + "」(可用 unused-variable,unused-import,unreachable)";
}

// ---- warnings
inline constexpr sv 不可达 = "此处代码不可达";
inline std::string 未用变量(sv 名) { return "未使用变量「" + std::string(名) + "」"; }
inline std::string 未用引入(sv 名) { return "未使用引入「" + std::string(名) + "」"; }
// 路径:行: 警告[类别]: 消息, and the line feed that ends the warning's line.
inline std::string 警告行(sv 路径, int 行, sv 类别, sv 消息) {
  return std::string(路径) + ":" + std::to_string(行) + ": 警告[" + std::string(类别) + "]: " +
         std::string(消息) + "\n";
}
inline std::string 严格失败(size_t 数) { return "静态检查:发现 " + std::to_string(数) + " 条警告"; }

// ---- field-check reports
inline std::string 报告前缀(sv 路径, int 行) {
  return "模块「" + std::string(路径) + "」第 " + std::to_string(行) + " 行:";
}
inline constexpr sv 空字典 = "(空字典)";
inline constexpr sv 字段分隔 = "、";
inline std::string 缺字段(sv 路径, int 行, sv 键, sv 已知) {
  return 报告前缀(路径, 行) + "字典不存在字段「" + std::string(键) + "」(已知字段:" + std::string(已知) + ")";
}
inline std::string 缺成员(sv 路径, int 行, sv 键) {
  return 报告前缀(路径, 行) + "对象不存在成员「" + std::string(键) + "」";
}

}  // namespace 检查消息
