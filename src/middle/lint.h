// The lint: unused variables, unused imports and unreachable code in the
// modules of a program that are not standard-library modules.  It is off
// unless the command line asks for it; in strict mode a warning fails the
// compile.  Both back ends call 检查 after loading the module tree.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/ast.h"
#include "middle/lint_options.h"
#include "modules/loader.h"

namespace 静态检查 {

struct 警告记录 {
  std::string_view 类别;  // one of 检查消息::类别
  int 行 = 0;
  std::string 消息;
  std::string 路径;
};

// Checks the text of one --lint-ignore argument: the empty string when every
// comma-separated piece is a category, else the message to show.
std::string 验证忽略(std::string_view 列表);

// 路径:行: 警告[类别]: 消息, ending in a line feed.
std::string 警告文本(const 警告记录& 警告);

// One module's analysis.  The module entry and the ignore list are borrowed
// for the analyser's life.
class 静态分析器 {
 public:
  静态分析器(const 载入模块& 模块, const std::vector<std::string>& 忽略);
  静态分析器(const 静态分析器&) = delete;
  静态分析器& operator=(const 静态分析器&) = delete;

  // Analyses the module once and returns its warnings in recording order.
  std::vector<警告记录>& 分析();

 private:
  struct 绑定记录 {
    std::string_view 名;
    int 行 = 0;
    std::string_view 类别;
    bool 使用 = false;
  };
  using 域 = std::unordered_map<std::string_view, 绑定记录*>;

  void 提示(std::string_view 类别, int 行, std::string 消息);
  void 声明(std::string_view 名, int 行, std::string_view 类别);
  void 使用(std::string_view 名);
  void 使用类型(std::string_view 类型);
  void 推域();
  void 闭域();
  void 参数(const 函数记录& f);
  void 参数(const 箭头节点& f);
  void 参数表(const 列<文本>& 名, const 列<文本>& 类型, int 行, std::string_view 返回类型,
              std::string_view 变参元素类型);
  void 表达式(const 节点* n);
  int 列表(std::span<节点* const> 语句, bool 顶层);
  int 语句(const 节点* n, bool 顶层);

  const 载入模块& 模块_;
  std::vector<域> 作用域_;
  std::deque<绑定记录> 绑定_;
  std::vector<警告记录> 警告_;
  const std::vector<std::string>& 忽略_;
};

// Writes one text to standard error followed by a line feed.
using 写错误 = std::function<void(std::string_view)>;

// The lint entry: nothing when 选项 is absent; otherwise every module of the
// order that is not a standard-library module is analysed, then all warnings
// are written, and in strict mode at least one warning throws 编译错误.
void 检查(const std::vector<载入模块*>& 模块序, const std::optional<静态检查选项>& 选项,
          const 写错误& 写 = {});

}  // namespace 静态检查
