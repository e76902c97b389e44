// The state one generator run keeps, shared by both back ends: the node
// kinds only the back end makes, the name bindings and scopes, the loop and
// try stacks, and 生成状态 with the module tables, the function being
// generated, the generation queues and the output flags.  The back-end
// classes derive from it (through 生成器) and keep their own names for
// these types with using-declarations.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "middle/exports.h"
#include "backend/parallel_log.h"
#include "image/labels.h"
#include "backend/request.h"
#include "frontend/ast.h"
#include "middle/captures.h"
#include "middle/int_infer.h"
#include "middle/int_rules.h"
#include "support/key_hash.h"
#include "middle/type_check.h"
#include "modules/loader.h"

namespace 生成 {

// Kinds of node that only the back end makes; they stand beside the
// parser's kinds in 节点::种.
inline constexpr 节点种 种_直调 = static_cast<节点种>(200);  // DIRECTCALL
inline constexpr 节点种 种_槽值 = static_cast<节点种>(201);  // SLOTVAL

// DIRECTCALL: a call of the function 名 of module 模块, without arguments.
struct 直调节点 : 节点 {
  文本 模块;
  文本 名;
  using 节点::节点;
};
// SLOTVAL: the value pair held in the frame slot at 槽.
struct 槽值节点 : 节点 {
  int64_t 槽 = 0;
  using 节点::节点;
};

// The kind's text, the back end's own kinds included.
std::string_view 种文本(const 节点* n);

// Where the value pair of a name lives: a global-area word pair, a frame
// slot, a cell whose address a frame slot holds, or a parameter.
enum class 绑定类 : uint8_t { 全局, 槽, 引用, 参 };
struct 绑定 {
  绑定类 类 = 绑定类::槽;
  int64_t 偏 = 0;
  int 位 = 0;
  bool 常量 = false;
  int64_t 标注 = 0;
  std::string 标注名;
  int64_t 结构 = -1;
  std::string 结构名;
  int64_t 接口 = -1;
  std::string 接口名;
  int 行 = 0;
  std::string 参数标注;
  bool 逃逸类型 = false;
  // the static type of a constant's initial value, once its declaration is generated
  bool 有静型 = false;
  类型检查::类型 静型;
  const 节点* 静态节点 = nullptr;  // a module-level constant's initial value
  // a local or parameter kept in a heap cell (类 is 引用): lambdas capture
  // it as they would the variable itself, by value unless they assign it
  bool 装箱 = false;
};
// Names of one scope in declaration order (suggestions list them so).
using 作用域表 = 有序表<绑定*>;

// The fields and plain helpers both back ends have; no code is emitted here.
struct 生成状态 {
  生成状态(后端目标 目标, std::string 源路径, 模块记录 程序, int64_t& 全局槽)
      : 载入器(目标, std::move(源路径), std::make_shared<模块记录>(std::move(程序)), 全局槽) {}
  // A parallel worker: the main instance's program, module tables and the
  // state set up before the generation queue; its own buffers, counters,
  // node arena and record of what it generated.
  生成状态(后端目标 目标, const 生成状态& 主, int64_t& 全局槽);
  生成状态(const 生成状态&) = delete;
  生成状态& operator=(const 生成状态&) = delete;

  [[noreturn]] static void 报错(int64_t 行, std::string_view 消息);

  // The module loader serves both back ends; the program, the module tables,
  // the load order, the current module and class are its own objects.
  模块载入器 载入器;
  std::shared_ptr<模块记录>& 程序 = 载入器.程序;
  std::string& 源路径 = 载入器.源路径;
  有序表<载入模块*>& 模块表 = 载入器.模块表;
  std::vector<载入模块*>& 模块序 = 载入器.模块序;
  有序表<std::string>& 已载 = 载入器.已载;
  std::vector<std::string>& 隐式模块 = 载入器.隐式模块;
  载入模块*& 当前模块 = 载入器.当前模块;
  const 结构体记录*& 当前类 = 载入器.当前类;
  std::unordered_map<std::string, 作用域表> 模块全局;
  std::unordered_map<const 节点*, 绑定*> 全局项;  // module-level VAR statement → its global
  std::string 当前函数名;
  std::string 当前返回类型;
  bool 调试 = false;
  std::string 库名;
  std::vector<导出::导出项> 导出表;  // shared library: the exports, tk_last_error last
  std::optional<::静态检查选项> 静态检查选项;  // absent: lint off
  std::deque<函数记录> 函数存;  // functions the back end makes (initialisers, the top level)
  std::deque<绑定> 绑定存;
  std::vector<函数记录*> 待生成;
  int64_t 匿名号 = 0;
  std::vector<函数记录*> 任务队列;
  std::unordered_map<std::string, bool> 已排任务;
  std::vector<bool> 已记标;  // labels whose reference is settled (裁剪::记引用)
  std::unordered_map<std::string, std::vector<函数记录*>> 挂载索引;
  std::unordered_map<std::string, std::vector<函数记录*>> 挂载表;
  std::unordered_map<std::string, bool> 引用方法;
  std::unordered_map<std::string, bool> 是过滤模块;
  std::vector<作用域表> 作用域;
  int64_t 槽 = 0;
  标签 返回标 = 无标签;
  struct 循环项 {
    标签 跳出;
    标签 继续;
    size_t 尝试层数;
  };
  std::vector<循环项> 循环栈;
  // A try statement whose body is being generated: where its handler record
  // lies, its finally block, and how many scopes and loops enclosed it.
  struct 尝试项 {
    int64_t 槽;
    const 节点* 最终;
    size_t 作用域层数;
    size_t 循环层数;
  };
  std::vector<尝试项> 尝试栈;
  bool 需要HTTPS = false;
  bool 需要输出值 = false;
  bool 需要调度 = false;
  整规则::整名表 整名;
  // the local names of the function being generated that only hold floats
  整规则::整名表 浮名;
  常量键::键哈希缓存 键哈希表;
  // Display names that the function literal of a class-method installation
  // is generated with ("类.方法").
  std::unordered_map<const 节点*, std::string> 跟踪显示名;
  // Names of the function being generated whose variables live in heap
  // cells, because a lambda in it assigns them.
  捕获分析::名单 装箱名;
  // Decorated functions: the global offset of each one's decorator slot,
  // once the DECORATE statement or the forwarding body asks for it.
  std::unordered_map<const 函数记录*, std::optional<int64_t>> 装饰槽表;
  // Generation timings of TKC_PROFILE (seconds).
  bool 剖开 = false;
  double 剖前 = 0.0, 剖体 = 0.0, 剖尾 = 0.0;
  int64_t 剖函数数 = 0;
  // ---- integer inference and constant folding: the compile's seen-set of
  // literal-tree folding, and whether the module declarations are folded
  整推::折叠已见 折叠已见;
  bool 声明已折叠 = false;
  // The slow paths of the function being generated, emitted after its body
  // so that the fast paths fall through; 冷开 while a body is generated.
  std::vector<std::function<void()>> 冷块;
  bool 冷开 = false;

  // ---- scopes and names
  void 作用域入() { 作用域.emplace_back(); }
  void 作用域出() { 作用域.pop_back(); }
  void 定义名(std::string_view 名, 绑定* b) { 作用域.back().置(名, b); }
  绑定* 查名(std::string_view 名);
  // ---- program generation (state.cpp)
  函数记录& 新函数(std::string_view 名, const 载入模块& m);
  void 扫描输出值(const 节点* n);
  void 释放表();
  // Did-you-mean hints for an unknown function or variable name.
  std::string 建议名(std::string_view 名);
  std::string 建议变量名(std::string_view 名);
  绑定* 新绑定() { return &绑定存.emplace_back(); }
  int64_t 分配槽() { return -16 * ++槽; }
  函数记录* 找函数(std::string_view 名) const { return 载入器.找函数(名); }
  结构体记录* 找结构体(std::string_view 名) const { return 载入器.找结构体(名); }
  bool 静整(const 节点* n) const { return 整规则::静整(n, 整名); }
  bool 静浮(const 节点* n) const { return 整推::静浮(n, 浮名, 整名); }
  // Whether the function being generated belongs to the runtime text.
  bool 运行时模块中() const { return 当前模块 && 当前模块->名 == "#原生运行时"; }

  // ---- parallel generation: set only in a worker instance
  std::unique_ptr<并行::工作记录> 工作;
  std::unique_ptr<节点池> 工作池;
  bool 主桥已落 = false;  // the main instance had placed "rt绑定调用" when the wave began
  // the flags a worker starts each wave with (the main instance's)
  void 取主标志(const 生成状态& 主) {
    需要输出值 = 主.需要输出值;
    需要调度 = 主.需要调度;
  }

  // the node pool that synthesised nodes are allocated from
  节点池& 池() { return 工作池 ? *工作池 : *程序->池; }
};

}  // namespace 生成
