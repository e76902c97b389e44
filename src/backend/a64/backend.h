// The AArch64 back end: the state of one compile (the encoder's buffers,
// labels and fixups, the module tables, the function being generated, the
// reachability queue, the feature flags) and every generator over it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/a64/encoder.h"
#include "driver/backend.h"
#include "frontend/ast.h"
#include "image/debug_record.h"
#include "middle/int_rules.h"
#include "middle/key_hash.h"
#include "middle/type_check.h"
#include "modules/loader.h"

namespace a64 {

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

// The coroutine switching routines rt切换, rt调用协程 and rt协程入口, for
// the output form the encoder is set up for (共享库) and 动态链接.
void 生成协程运行时(a64编码器& e, bool 动态链接);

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
};
// Names of one scope in declaration order.
using 作用域表 = 有序表<绑定*>;

class 原生a64后端 : public a64编码器 {
 public:
  原生a64后端(模块记录 程序, std::string 源路径);

  // ---- class-level operations
  [[noreturn]] static void 报错(int64_t 行, std::string_view 消息);

  // ---- the record
  // The module loader serves both back ends; the program, the module tables,
  // the load order and the current module and class are its own objects.
  int64_t 全局槽 = 0x9000;
  模块载入器 载入器;
  std::shared_ptr<模块记录>& 程序 = 载入器.程序;
  std::string& 源路径 = 载入器.源路径;
  有序表<载入模块*>& 模块表 = 载入器.模块表;
  std::vector<载入模块*>& 模块序 = 载入器.模块序;
  载入模块*& 当前模块 = 载入器.当前模块;
  const 结构体记录*& 当前类 = 载入器.当前类;
  std::unordered_map<std::string, 作用域表> 模块全局;
  std::unordered_map<const 节点*, 绑定*> 全局项;  // module-level VAR statement → its global
  std::string 当前函数名;
  std::string 当前返回类型;
  bool 调试 = false;
  // --sym and --debug-info: the records the symbol table and DWARF are written from
  ELF调试::记录器 调试记{码};
  bool& 调试符号 = 调试记.调试符号;
  bool& 调试信息 = 调试记.调试信息;
  std::string 库名;
  std::optional<::静态检查选项> 静态检查选项;  // absent: lint off
  std::deque<函数记录> 函数存;  // functions the back end makes (initialisers, the top level)
  std::deque<绑定> 绑定存;
  std::vector<函数记录*> 待生成;
  std::vector<函数记录*> 任务队列;
  std::unordered_map<std::string, bool> 已排任务;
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
  bool 动态链接 = false;
  int64_t 缓存数 = 0;
  整规则::整名表 整名;
  常量键::键哈希缓存 键哈希表;
  // Display names that the function literal of a class-method installation
  // is generated with ("类.方法").
  std::unordered_map<const 节点*, std::string> 跟踪显示名;

  // ---- pipeline
  void 生成程序();
  void 扫描输出值(const 节点* n);
  函数记录& 新函数(std::string_view 名, const 载入模块& m);
  int64_t 分配全局8();

  // ---- trimming and the generation queue
  bool 模块过滤(const 载入模块& m) const;
  void 裁剪准备();
  void 裁剪排任务(函数记录* f);
  void 裁剪记录方法(std::string_view 名);
  void 裁剪记引用(标签 L) override;
  void 裁剪生成队列(std::string_view 入口标签);
  void 裁剪生成初始化();
  void 裁剪生成单初始化(载入模块* m, std::string_view 名);
  void 生成并包装(函数记录* f);

  // ---- runtime routines and program entry
  void 生成运行时完整();
  void 分配锁获取码();
  void 分配锁释放码();
  void 生成执行入口(std::string_view 入口标签);
  void 生成协程运行时();

  // ---- globals and scopes
  void 预分配全局();
  void 作用域入() { 作用域.emplace_back(); }
  void 作用域出() { 作用域.pop_back(); }
  void 定义名(std::string_view 名, 绑定* b) { 作用域.back().置(名, b); }
  绑定* 查名(std::string_view 名);
  绑定* 新绑定() { return &绑定存.emplace_back(); }
  int64_t 分配槽() { return -16 * ++槽; }
  函数记录* 找函数(std::string_view 名) const { return 载入器.找函数(名); }
  结构体记录* 找结构体(std::string_view 名) const { return 载入器.找结构体(名); }
  void 生成读名(const 绑定* b);
  void 生成写名(const 绑定* b);

  // ---- value-pair slots and argument staging
  void 槽存值(int64_t 偏) { 入槽(偏, 0); 入槽(偏 + 8, 1); }
  void 槽取值(int64_t 偏) { 出槽(0, 偏); 出槽(1, 偏 + 8); }
  void 入参字(int64_t 偏, int64_t 槽偏);
  void 入参整数(int64_t 偏, int64_t 槽偏);
  void 入参立即(int64_t 偏, int64_t 值);
  void 检查整数();

  // ---- numbers and conditions
  bool 静整(const 节点* n) const { return 整规则::静整(n, 整名); }
  bool 在运行时模块() const;
  void 发整常量(int64_t v);
  void 发整运算(词种 op);
  void 数值到浮点(int n);
  void 浮点结值(int n);
  void 生成浮点二元(std::string_view 运算);
  void 生成浮点比较(词种 op);
  void 发条件叶(const 节点* n, 标签 L, bool 真);
  void 生成条件跳(const 节点* n, 标签 L, bool 真);

  // ---- expressions
  void 生成值(const 节点* n);
  void 生成二元(const 二元节点* n);
  void 发二元值(词种 op, int64_t 行);
  void 生成逻辑(const 二元节点* n, bool 与);
  void 生成加法();
  void 生成相等(词种 op);
  void 生成成员(const 成员节点* n);
  void 生成函数值(函数记录* f);

  // ---- statements
  void 生成语句(const 节点* n);
  void 生成语句们(std::span<节点* const> 语句);
  void 生成语句们(const 列<节点*>& 语句) { 生成语句们(std::span<节点* const>(语句.begin(), 语句.size())); }
  void 生成如果(const 如果节点* n);
  void 生成如果臂(const 节点* 臂);
  void 生成当(const 当节点* n);
  void 生成安全点();
  void 生成退栈到(size_t 深度);
  void 检查标注(int64_t 期望标, std::string_view 名);
  void 检查类型值(std::string_view 名, int64_t 行);
  void 检查结构值(int64_t 模板偏, std::string_view 名);
  void 检查接口值(int64_t 模板偏, std::string_view 名);

  // ---- exceptions: handler chain, try statements, throws
  void 运行异常头取();
  void 运行异常头设();
  void 运行异常值设();
  void 运行异常取标();
  void 运行异常取载();
  void 生成跟踪快照(int64_t 偏, bool 恢复);
  void 生成尝试(const 尝试节点* n);
  void 生成抛出(const 调用节点* n, std::string_view 名);

  // ---- generation-time static checks
  类型检查::检查环境& 检查环境();
  void 静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名);
  函数记录* 静态检查调用(const 节点* n);
  void 静态检查默认(const 函数记录* f);
  void 静态记绑定(绑定* b, const 节点* 值);
  void 静态检查赋值(const 绑定* b, const 赋值节点* n);

  // ---- functions
  void 生成函数(函数记录* f);

  // ---- debug records (--sym, --debug-info); each does nothing without its switch
  void 记函数开(const 函数记录* f);
  void 记函数完();
  void 记语句行(int64_t 行);
  // The call-frame row of a frame instruction just emitted (ELF调试::帧行).
  void 记帧行(std::span<const uint8_t> 指令);
  void 记尾声();

  // ---- calls and builtins
  void 生成调用(const 调用节点* n);
  void 发函数调用(函数记录* f, const 列<节点*>& 参数, int64_t 行, std::string_view 名);
  void 发已绑调用(函数记录* f, std::span<const 节点* const> 参数);
  void 生成限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名);
  void 生成静态调用(const 调用节点* n, const 结构体记录* s, std::string_view 名);
  void 生成运行调用(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名);
  void 生成运行调用标(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名, int 标);
  // Library builtins that are runtime calls or short inline code; false
  // when 名 is none of them or its runtime routine does not exist.
  bool 生成库内置(const 调用节点* n, std::string_view 名);
  bool 有运行时函数(std::string_view 名);
  bool 分派内置(const 调用节点* n);
  void 生成打印(const 调用节点* n);
  void 生成打印错误(const 调用节点* n);
  void 生成长度(const 调用节点* n);
  void 生成类型(const 调用节点* n);
  void 生成转布尔(const 调用节点* n);
  void 生成原系统(const 调用节点* n);
  bool 生成原语(const 调用节点* n, std::string_view 名);
  bool 生成协程原语(const 调用节点* n, std::string_view 名);
  void 生成克隆(const 调用节点* n);

  // ---- templates and conversions
  void 生成模板(const 模板节点* n);
  void 生成模板片(const 节点* 片);
  void 生成转字符串(const 调用节点* n);
  void 发整数转字符串();
  void 发转字符串();
  void 生成转浮点(const 调用节点* n);
  void 生成转整数(const 调用节点* n);
  void 生成字节数组(const 调用节点* n);

  // ---- arrays, indexing, slices; element and member assignment; loops
  void 生成数组(const 列表节点* n);
  void 生成追加(const 调用节点* n);
  void 生成弹出(const 调用节点* n);
  void 生成切片(const 切片节点* n);
  void 生成索引(const 索引节点* n);
  // The typed read of c[i] from the container slot C and the index slot I;
  // without 含串 a string container is a type error.
  void 生成索引槽(const 索引节点* n, int64_t C, int64_t I, bool 含串);
  void 生成子串(const 调用节点* n);
  void 发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢);
  void 生成索引赋值(const 索引赋值节点* n);
  void 生成成员赋值(const 索引赋值节点* n, const 成员节点* 目标);
  void 生成遍历(const 遍历节点* n);
  void 生成区间(const 循环节点* n);
  const 结构体记录* 接收类(const 节点* n);
  void 生成结构值(const 结构体记录* s);

  // ---- dictionary reads and writes by key
  // A constant key: the text of a string-literal key node, else none.
  using 常量键值 = std::optional<std::string_view>;
  // The offset of a fresh inline-cache slot pair in the global area.
  int64_t 新缓存槽();
  void 发右移5(int d, int n);
  void 发缓存回写(标签 缺, int64_t 缓存槽, 标签 结);
  // Leaves in x1 the address of the value pair held for the key in slot
  // 键槽 by the dictionary in slot 对象槽 or its prototype chain, else 0.
  void 调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键);
  void 调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键);
  // Raises "字典键不存在:" with the key held in the slot.
  void 发缺键错(int64_t 键槽);

  // ---- dictionary literals and builtins
  void 生成字典(const 列表节点* n);
  void 生成取值(const 调用节点* n);
  void 生成键值(const 调用节点* n, bool 取键);
  void 生成删除(const 调用节点* n);
  void 生成包含(const 调用节点* n);

  // the node pool that synthesised nodes are allocated from
  节点池& 池();

  // ---- release: the program and the compile-time tables are dropped
  void 释放表();

 private:
  std::unique_ptr<类型检查::检查环境> 检查环境_;
};

}  // namespace a64
