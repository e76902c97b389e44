// Compile-error texts of the code generators, shared by both back ends.
// Texts that `报错` throws carry no line prefix here; it adds
// "第 N 行: " itself.
#pragma once
#include <string>
#include <string_view>

namespace 生成消息 {

inline std::string 括(std::string_view 前, std::string_view 名, std::string_view 后) {
  return std::string(前).append(名).append(后);
}

inline std::string 不支持表达式(std::string_view 种) { return 括("原生后端暂不支持表达式「", 种, "」"); }
inline std::string 不支持语句(std::string_view 种) { return 括("原生后端暂不支持语句「", 种, "」"); }
inline std::string 不支持运算符(std::string_view op) { return 括("原生后端暂不支持运算符「", op, "」"); }
// The AArch64 back end names itself in these three.
inline std::string a64不支持表达式(std::string_view 种) { return 括("原生后端(a64)暂不支持表达式「", 种, "」"); }
inline std::string a64不支持语句(std::string_view 种) { return 括("原生后端(a64)暂不支持语句「", 种, "」"); }
inline std::string a64不支持运算符(std::string_view op) { return 括("原生后端(a64)暂不支持运算符「", op, "」"); }
// A builtin whose runtime routine does not exist or cannot be generated on the target.
inline std::string 不支持内置(std::string_view 名) { return 括("原生后端暂不支持内置函数「", 名, "」"); }
inline std::string a64不支持内置(std::string_view 名) { return 括("原生后端(a64)暂不支持内置函数「", 名, "」"); }
inline std::string 不支持复合赋值(std::string_view op) { return 括("原生后端不支持复合赋值「", op, "」"); }
inline std::string 未定义名(std::string_view n) { return 括("未定义的变量/结构体/函数「", n, "」"); }
inline std::string 未定义变量(std::string_view n) { return 括("未定义的变量「", n, "」"); }
inline std::string 未定义函数(std::string_view n) { return 括("未定义的函数或结构体「", n, "」"); }
inline std::string 常量取址(std::string_view n) { return 括("不能对常量「", n, "」取地址"); }
inline std::string 重复声明(std::string_view n) { return 括("变量「", n, "」在当前作用域重复声明"); }
inline constexpr std::string_view 全局区满 = "模块级变量过多:全局区容量不足";
inline std::string 复合赋值未声明(std::string_view n) {
  return 括("赋值给未声明的变量「", n, "」；复合赋值前请先用「变量 ").append(n).append(" = 初始值」声明");
}
inline std::string 赋值未声明(std::string_view n) {
  return 括("赋值给未声明的变量「", n, "」；首次赋值请写「变量 ")
      .append(n).append(" = …」或「常量 ").append(n).append(" = …」");
}
inline std::string 常量赋值(std::string_view n) { return 括("常量「", n, "」不可赋值(如需修改,请声明为「变量」)"); }
inline constexpr std::string_view 空返回 = "声明了返回值类型的函数不能空返回";
inline constexpr std::string_view 不在循环内 = "「跳出/继续」不在循环内";
inline std::string 未知类型名(std::string_view n) { return 括("未知类型名「", n, "」"); }
inline std::string 模块未引入(std::string_view m) { return 括("模块「", m, "」不存在或未引入"); }
inline std::string 模块无类(std::string_view m, std::string_view c) {
  return 括("模块「", m, "」中没有类或结构体「").append(c).append("」");
}
inline std::string 模块无函数或结构体(std::string_view m, std::string_view f) {
  return 括("模块「", m, "」中没有函数或结构体「").append(f).append("」");
}
inline std::string 参数个数不符(std::string_view n) { return 括("「", n, "」参数个数不符"); }
inline std::string 不需要参数(std::string_view n) { return 括("「", n, "」不需要参数"); }
inline std::string 需要参数(std::string_view n, int k) {
  return std::string(n).append(" 需要 ").append(std::to_string(k)).append(" 个参数");
}
// "「名」需要 k 个参数"
inline std::string 需要个参数(std::string_view n, int k) {
  return 括("「", n, "」需要 ").append(std::to_string(k)).append(" 个参数");
}
inline constexpr std::string_view 不支持编译C = "原生后端不支持「编译C」(纯 tovik 机器码后端不内置 C 编译器)";
inline constexpr std::string_view 追加参数数 = "「追加」至少需要 2 个参数";
inline constexpr std::string_view 类方法目标未解析 = "类方法挂载目标未解析";
inline constexpr std::string_view 类方法跨模块 = "只有 @公共 类 才能从其他模块添加 @类函数/@类方法";
// Raised by generated code (a constant string of the data area).
inline constexpr std::string_view 空数组弹出 = "空数组弹出";
inline constexpr std::string_view 打印参数数 = "「打印」需要 1..64 个参数";
inline constexpr std::string_view 打印错误参数数 = "「打印错误」需要 1..64 个参数";
inline constexpr std::string_view 长度参数数 = "「长度」需要 1 个参数";
inline constexpr std::string_view 类型参数数 = "「类型」需要 1 个参数";
inline constexpr std::string_view 环境变量参数数 = "「环境变量」需要 1..2 个参数";
inline constexpr std::string_view 取参数数 = "「取」需要 2 或 3 个参数";
inline constexpr std::string_view 键值参数数 = "「键/值」需要 1 个参数";
inline constexpr std::string_view 删除参数数 = "「删除」需要 2 个参数";
inline constexpr std::string_view 包含参数数 = "「包含」需要 2 个参数";
// The run-time error of a member read whose key is absent.
inline std::string 成员不存在(std::string_view 名) { return std::string("字段或键不存在:").append(名); }
inline constexpr std::string_view 函数参数过多 = "函数参数过多(含隐式 本 最多 64 个)";
inline constexpr std::string_view 读未定义变量 = "原生后端:内部错误(读未定义变量)";

// Exceptions.
inline std::string 需要一个参数(std::string_view n) { return 括("「", n, "」需要 1 个参数"); }
inline constexpr std::string_view 尝试结构无效 = "原生后端内部错误:尝试语句须恰有 捕捉 或 最终 之一";
// The run-time error of a struct annotation, raised as a string constant.
inline std::string 要求结构体(std::string_view n) { return 括("类型标注不符:要求结构体「", n, "」"); }

}  // namespace 生成消息

// Windows import-slot calls.
namespace 生成消息 {
inline constexpr std::string_view Win参数数 = "原Win 需要 1 个导入号 + 最多 10 个参数";
inline constexpr std::string_view Win导入号非字面 = "原Win 的导入号必须是整数字面量";
inline constexpr std::string_view Win导入号越界 = "原Win 导入号超出范围(0..63)";
inline constexpr std::string_view 调用参数数 = "原调用 需要 1 个地址 + 最多 15 个整数参数";
}  // namespace 生成消息

// Coroutines, channels and select.
namespace 生成消息 {
inline std::string 启动非命名函数(std::string_view n) {
  return 括("「启动」仅支持命名函数(「", n, "」不是本模块或选择性引入的自定义函数;函数值/内置函数不能启动)");
}
inline constexpr std::string_view 克隆首参非函数名 = "原克隆 的第一个参数必须是函数名";
// Raised by generated code (a constant string of the data area).
inline constexpr std::string_view 通道容量为负 = "通道容量需要是非负整数(收到 负数)";
}  // namespace 生成消息

// Decorators.
namespace 生成消息 {
inline constexpr std::string_view 装饰找不到函数 = "内部错误:装饰器初始化找不到函数";
inline std::string 未定义装饰器(std::string_view n) { return 括("未定义的装饰器「", n, "」"); }
}  // namespace 生成消息
