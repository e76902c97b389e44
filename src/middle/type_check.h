// The static type checker, shared by both back ends.  It has no pass of its
// own: the generators call it one node at a time while they generate a
// function, through a 检查环境 that answers name questions exactly as the
// generating back end sees them at that moment.  A check returns or throws a
// 编译错误 whose text begins with "第 N 行:"; a type that cannot be inferred
// never causes an error.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"

namespace 类型检查 {

// Kinds of type.  The first ten are the run-time type names; 无种 is the
// empty kind of 推断描述.
enum class 类型种 : uint8_t { 无种, 整数, 浮点, 布尔, 字符串, 数组, 字典, 函数, 指针, 通道, 空值, 类, 接口 };

std::string_view 种名(类型种 k);

// What the checker reads of a callable declaration: a function record or
// the LAMBDA node of an anonymous function.  The texts refer to storage that
// outlives the compile of the function (records of the back end, the arena).
struct 函数声明 {
  std::string_view 名;
  std::string_view 显示名;  // empty when none
  std::string_view 模块;    // defining module; empty when the declaration has none
  size_t 参数数 = 0;
  bool 变参 = false;
  std::string_view 变参元素类型;
  std::string_view 返回类型;
  const std::vector<std::string>* 类型串 = nullptr;  // parameter annotations of a function record
  const 列<文本>* 类型文 = nullptr;                  // or of a LAMBDA node
  const void* 身份 = nullptr;                        // the record or node itself
  const 函数记录* 记录 = nullptr;                    // the function record, when there is one

  size_t 类型数() const;
  std::string_view 类型(size_t i) const;
};

// A type descriptor.  结构 is set for 类, 接口 for 接口, 模板 for the
// template of a struct or class used as a value (kind 字典), 声明 for a known
// function (kind 函数).
struct 类型描述 {
  类型种 种 = 类型种::无种;
  const 结构体记录* 结构 = nullptr;
  std::string_view 结构模块;
  const 接口记录* 接口 = nullptr;
  std::string_view 接口模块;
  const 结构体记录* 模板 = nullptr;
  std::optional<函数声明> 声明;
  std::string_view 定义模块;
};

// No type is the empty optional.
using 类型 = std::optional<类型描述>;

// What a call calls, as far as it is known before the program runs.
struct 调用目标 {
  enum 形态 : uint8_t { 未知, 描述, 构造 } 形 = 未知;
  类型描述 型;                       // 描述: the callee's type or a builtin's result
  const 结构体记录* 结构 = nullptr;  // 构造: the struct or class named by the call
  std::string_view 结构模块;
};

// The binding of a name in scope, as the checker reads it.
struct 名绑定 {
  bool 逃逸类型 = false;
  std::string_view 标注;  // the parameter annotation, else the declared one, else empty
  bool 常量 = false;
  bool 有静型 = false;
  类型 静型;
  const 节点* 静态节点 = nullptr;  // initialiser of a module-level constant
};

struct 结构引用 {
  const 结构体记录* 记录 = nullptr;
  std::string_view 模块;
};
struct 接口引用 {
  const 接口记录* 记录 = nullptr;
  std::string_view 模块;
};

// The generating back end's view of names.
class 检查环境 {
 public:
  virtual ~检查环境() = default;
  virtual std::string_view 当前模块名() = 0;
  virtual bool 查绑定(std::string_view 名, 名绑定& 出) = 0;
  virtual 结构引用 当前类() = 0;
  // The current module takes the address of 名 with "&" somewhere.
  virtual bool 取址(std::string_view 名) = 0;
  virtual std::optional<函数声明> 找函数(std::string_view 名) = 0;
  virtual 结构引用 找结构体(std::string_view 名) = 0;
  virtual bool 是模块引用(std::string_view 名) = 0;
  virtual std::optional<函数声明> 找限定函数(std::string_view 限定, std::string_view 名, int64_t 行) = 0;
  virtual 结构引用 找限定结构体(std::string_view 限定, std::string_view 名, int64_t 行) = 0;
  // Type names as seen from module 模块.
  virtual 结构引用 找类型结构体(std::string_view 名, std::string_view 模块, int64_t 行) = 0;
  virtual 接口引用 找类型接口(std::string_view 名, std::string_view 模块, int64_t 行) = 0;
};

// ---- descriptors and annotations
std::string_view 内置返回类型(std::string_view 名);
类型 描述(std::string_view 种);
类型描述 函数值(const 函数声明& d, std::string_view 模块);
函数声明 箭头声明(const 箭头节点* n);
函数声明 声明自(const 函数记录* f);
类型 按注(检查环境& e, std::string_view 注, std::string_view 模块, int64_t 行);
类型 返回型(检查环境& e, const 函数声明& d, std::string_view 模块, int64_t 行);

// ---- inference
类型 推断(检查环境& e, const 节点* n, int 深度);
类型 推断名字(检查环境& e, const 字面节点* n, int 深度);
调用目标 求调用目标(检查环境& e, const 节点* n, int 深度);
类型描述 推断描述(检查环境& e, const 节点* n, int 深度);

// ---- compatibility and names
bool 相容(const 类型& 期望, const 类型& 实际);
std::string 名称(const 类型描述& d);
bool 数值型(const 类型& d);
[[noreturn]] void 操作错误(int64_t 行, std::string_view 消息, const 类型描述& d);

// ---- checks
void 检查(检查环境& e, std::string_view 注, const 节点* 值, int64_t 行, std::string_view 名);
void 检查表达式(检查环境& e, const 节点* n);
void 检查索引(检查环境& e, const 节点* n, bool 存);
void 检查二元(检查环境& e, const 二元节点* n);
void 检查可调用(const 节点* n, const 调用目标& 目标);
void 检查内置调用(检查环境& e, const 调用节点* n);
void 检查实参(检查环境& e, const 函数声明& 函数, std::string_view 模块, std::span<节点* const> 实参, int64_t 行,
              bool 带收);

}  // namespace 类型检查
