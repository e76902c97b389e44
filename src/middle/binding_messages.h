// Compile-error texts of class lowering, argument binding and overload
// grouping, shared by both back ends.  They are thrown as they stand: the
// ones with a line begin "第 N 行:" (no blank after the colon), the ones with
// a module begin "模块「path」第 N 行:".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace 绑定消息 {

inline std::string 行(int64_t 行号) { return "第 " + std::to_string(行号) + " 行:"; }
inline std::string 模块行(std::string_view 路径, int64_t 行号) {
  return "模块「" + std::string(路径) + "」第 " + std::to_string(行号) + " 行:";
}

// ---- class lowering
inline std::string 内部函数重名(std::string_view 路径, int64_t 行号, std::string_view 名) {
  return 模块行(路径, 行号) + "内部函数重名「" + std::string(名) + "」";
}
inline std::string 初始化缺父参数(std::string_view 路径, int64_t 行号, std::string_view 类, std::string_view 父,
                                  std::string_view 参) {
  return 模块行(路径, 行号) + "类「" + std::string(类) + "」的初始化缺少父类「" + std::string(父) + "」所需的参数「" +
         std::string(参) + "」";
}
inline std::string 没有构造参数(int64_t 行号, std::string_view 类, std::string_view 名) {
  return 行(行号) + "「" + std::string(类) + "」没有构造参数「" + std::string(名) + "」";
}
inline std::string 构造缺少参数(int64_t 行号, std::string_view 类, std::string_view 名) {
  return 行(行号) + "类「" + std::string(类) + "」的构造缺少参数「" + std::string(名) + "」";
}

// ---- argument binding
inline std::string 缺少参数(int64_t 行号, std::string_view f, std::string_view p) {
  return 行(行号) + "函数「" + std::string(f) + "」缺少参数「" + std::string(p) + "」";
}
inline std::string 参数过多(int64_t 行号, std::string_view f, int64_t 需, int64_t 给) {
  return 行(行号) + "函数「" + std::string(f) + "」需要 " + std::to_string(需) + " 个参数(给了 " +
         std::to_string(给) + ")";
}
inline std::string 没有匹配数量(int64_t 行号, std::string_view f, int64_t 给, std::string_view 范围) {
  return 行(行号) + "函数「" + std::string(f) + "」没有匹配的参数数量(给了 " + std::to_string(给) + "；支持 " +
         std::string(范围) + ")";
}
inline std::string 内置不支持展开(int64_t 行号, std::string_view n) {
  return 行(行号) + "内置「" + std::string(n) + "」不支持展开参数";
}

// ---- overload grouping (behind "模块「path」第 N 行: ")
inline std::string 重载外部装饰(std::string_view n) {
  return "同名函数重载暂不支持 @外部 或装饰器「" + std::string(n) + "」";
}
inline std::string 重载可见性(std::string_view n) { return "函数「" + std::string(n) + "」的重载声明必须使用相同可见性"; }
inline std::string 重载重叠(std::string_view n, int64_t 前行, std::string_view 前, int64_t 后行, std::string_view 后) {
  return "函数「" + std::string(n) + "」重复定义:重载参数数量范围重叠(第 " + std::to_string(前行) + " 行接受 " +
         std::string(前) + "，第 " + std::to_string(后行) + " 行接受 " + std::string(后) +
         ")；重载按数量选择，不按类型选择";
}
// The dispatcher's run-time error, in two pieces around the count.
inline std::string 分派无匹配前(std::string_view n) { return "函数「" + std::string(n) + "」没有匹配的参数数量(给了 "; }
inline std::string 分派无匹配后(std::string_view 范围) { return "；支持 " + std::string(范围) + ")"; }

}  // namespace 绑定消息
