// The field check: every compile follows by abstract interpretation what the
// dictionaries, instances, arrays and modules of the user's modules may hold,
// and stops at the first constant-key read of a dictionary field or object
// member that cannot exist.  Both back ends call 检查 after the lint.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/ast.h"
#include "middle/field_shapes.h"
#include "modules/loader.h"

namespace 字段检查 {

// One module of the table, keyed by its name.
struct 模块项 {
  std::string 名;
  std::string 路径;
  const 载入模块* 源 = nullptr;
  std::unordered_map<std::string_view, const 函数记录*> 函数;
  std::unordered_map<std::string_view, const 结构体记录*> 类;
  std::unordered_map<std::string_view, const 变量节点*> 全局;  // top-level VARs
  std::unordered_map<std::string_view, 形状*> 缓存;  // shapes of constant globals
  std::unordered_set<std::string_view> 逃逸;  // written through an index or member, or address-taken
  const 有序表<bool>* 取址名 = nullptr;
  有序表<bool> 自算取址名;  // when the module entry carries none
  有序表<std::string> 别名;    // import alias -> module name
  有序表<std::string> 默认引用;  // base name of an unaliased import -> module name
  有序表<std::string> 只;      // selectively imported name -> module name
  std::unordered_map<std::string, 形状*> 方法;  // "类.方法" -> function shape
  std::unordered_map<std::string_view, 形状*> 类值;  // class name -> its one class shape
  std::unordered_set<std::string> 动态字段;  // "类.字段"
};

// The module name of an import path: its last segment without ".tk".
std::string 模块名(std::string_view 路径);

class 字段分析器 {
 public:
  explicit 字段分析器(const std::vector<载入模块*>& 模块序);
  字段分析器(const 字段分析器&) = delete;
  字段分析器& operator=(const 字段分析器&) = delete;

  // Checks every module that is not a standard-library module; throws
  // 编译错误 at the first report.
  void 检查();

  const 有序表<模块项*>& 模块表() const { return 模块表_; }
  long 推断数() const { return 推断数_; }
  形状池& 池() { return 池_; }

  // ---- registration (run while the analyser is built)
  void 登记方法(模块项& m);
  void 登记动态字段(模块项& m, std::string_view 类名, const 箭头节点* 函);
  void 全局写入(模块项& m);

  // ---- names, fields, expressions
  模块项* 引用模块(模块项& m, std::string_view 名);
  形状* 声明值(模块项& m, std::string_view 名);
  形状* 名字(模块项& m, 域& d, std::string_view 名, int 深度);
  形状* 字段(模块项& m, 形状* s, std::string_view 成员名, int 行, bool 报告);
  形状* 表达式(模块项& m, 域& d, const 节点* n, int 深度, bool 报告);

  // ---- conditions, calls, construction, writes, statements
  void 条件字段(模块项& m, 域& d, const 节点* 条件, bool 成立, int 深度);
  形状* 构造实例(形状* 类形, bool 原始构造, const std::vector<形状*>& 实参, int 深度, bool 报告);
  形状* 调用表达式(模块项& m, 域& d, const 节点* n, int 深度, bool 报告);
  形状* 调用函数(形状* 函形, const std::vector<形状*>& 实参, bool 报告);
  void 写字段(模块项& m, 域& d, const 节点* 目标, 形状* 值, bool 报告);
  void 合并域(域& 目标, const 域& 一, const 域& 二);
  bool 语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层);
  bool 语句列(模块项& m, 域& d, std::span<节点* const> 表, std::vector<形状*>& 返回, bool 报告, int 层);

 private:
  形状* 新函数形(const 函数记录* f, 模块项* m);
  bool 内置效果(std::string_view 名, const std::vector<形状*>& 实参, 形状*& 结果);
  bool 循环语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层);
  bool 尝试语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层);
  bool 选择语句(模块项& m, 域& d, const 节点* n, std::vector<形状*>& 返回, bool 报告, int 层);

  形状池 池_;
  std::deque<模块项> 项存_;
  有序表<模块项*> 模块表_;
  std::unordered_map<std::string, 形状*> 函缓存_;
  std::unordered_set<std::string> 进行_;
  std::unordered_set<std::string> 绑定中_;  // functions whose parameters are being bound
  int 调用深_ = 0;
  int 循环深_ = 0;  // loops being analysed around the current statement
  long 推断数_ = 0;
};

// The entry: builds an analyser over the module order and checks it.
void 检查(const std::vector<载入模块*>& 模块序);

}  // namespace 字段检查
