// Texts of the code generators for structs, classes, interfaces, function
// values and calls through them, shared by both back ends.  Texts thrown
// through `报错` carry no line prefix here; it adds "第 N 行: " itself.
#pragma once
#include <string>
#include <string_view>

namespace 类消息 {

inline std::string 字段数不符(std::string_view 名, size_t 需, size_t 给) {
  return "结构体「" + std::string(名) + "」需要 " + std::to_string(需) + " 个字段(给了 " + std::to_string(给) + ")";
}
inline std::string 父类未解析(std::string_view 类, std::string_view 父) {
  return "原生后端:类「" + std::string(类) + "」的父类「" + std::string(父) + "」未解析";
}
inline constexpr std::string_view 展开构造过多 = "展开构造最多支持 64 个字段";
inline std::string 初始化过多(std::string_view 类, int64_t 需, int64_t 给) {
  return "类「" + std::string(类) + "」的初始化需要 " + std::to_string(需) + " 个参数(实际 " + std::to_string(给) + " 个)";
}
inline std::string 初始化缺少(std::string_view 类, std::string_view 参) {
  return "类「" + std::string(类) + "」的初始化缺少参数「" + std::string(参) + "」";
}
inline std::string 工厂不存在(std::string_view 工厂) { return "内部错误:构造工厂「" + std::string(工厂) + "」不存在"; }

inline constexpr std::string_view 是参数数 = "「是」需要 2 个参数";
inline constexpr std::string_view 是第二参数 = "「是」的第二个参数须为结构体名";
inline std::string 未定义结构或接口(std::string_view n) { return "未定义的结构体或接口「" + std::string(n) + "」"; }

inline constexpr std::string_view 显式初始化 = "不能显式调用初始化方法「初始化」;请用 类名(参数) 构造";
inline constexpr std::string_view 匿名参数过多 = "函数参数过多(含隐式 本 最多 64 个)";

// Raised by generated code (constant strings of the data area).
inline std::string 字典键不存在(std::string_view 名) { return "字典键不存在:" + std::string(名); }
inline std::string 匿名显示名(int64_t 行) { return "匿名(第 " + std::to_string(行) + " 行)"; }

}  // namespace 类消息
