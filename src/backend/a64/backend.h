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
#include "backend/gen/generator.h"
#include "driver/backend.h"
#include "frontend/ast.h"
#include "middle/int_rules.h"
#include "middle/key_hash.h"
#include "middle/type_check.h"
#include "modules/loader.h"

namespace a64 {

// The AArch64 number of the Linux x86-64 system call 号, when there is one;
// whether 原系统 rewrites 号 into a call of another shape instead.
std::optional<int64_t> 系统调用号(int64_t 号);
bool 系统调用改写(int64_t 号);

// The shared generator's types, under their back-end names.
using 生成::种_直调;
using 生成::种_槽值;
using 生成::直调节点;
using 生成::槽值节点;
using 生成::种文本;
using 生成::绑定类;
using 生成::绑定;
using 生成::作用域表;

class 原生a64后端 : public a64编码器, public 生成::生成器<原生a64后端> {
 public:
  原生a64后端(模块记录 程序, std::string 源路径);

  // ---- fields of the record beside the shared state
  // The loader (in the shared state, built first) keeps a reference to this
  // counter and reads it only once generation runs.
  int64_t 全局槽 = 0x9000;
  bool 调试符号 = false;
  bool 调试信息 = false;
  bool 动态链接 = false;
  int64_t 缓存数 = 0;

  // ---- emitter: the operations the shared generator calls (gen/generator.h)
  void 值置立即(int64_t 值标, int64_t 载) { 移64(0, 值标); 移64(1, 载); }
  void 值入副对() { 移寄存器(2, 0); 移寄存器(3, 1); }
  void 留参区(int64_t n) { 减栈(n); }
  void 还参区(int64_t n) { 加栈(n); }
  void 入参串(int64_t 偏, int64_t 串偏);
  void 发跳(标签 L) { 跳(L); }
  void 发跳(std::string_view 名) { 跳(名); }
  void 发调用(标签 L) { 调用(L); }
  void 发调用(std::string_view 名) { 调用(名); }
  void 标等跳(int64_t 值标, 标签 L);
  void 标等跳(int64_t 值标, std::string_view 名) { 标等跳(值标, 标.取(名)); }
  void 标不等跳(int64_t 值标, 标签 L);
  void 标不等跳(int64_t 值标, std::string_view 名) { 标不等跳(值标, 标.取(名)); }
  void 全局字零跳(int64_t 全局偏, 标签 L);
  void 记语句行(int64_t) {}  // no debug line table on this target yet
  [[noreturn]] void 报不支持语句(const 节点* n);
  // exception state: the payload register (x1) to and from a frame slot,
  // the runtime's handler-chain and pending-exception routines, the handler
  // record's words, the frame's current line
  void 载出槽(int64_t 偏) { 出槽(1, 偏); }
  void 载入槽(int64_t 偏) { 入槽(偏, 1); }
  void 运行异常头取();
  void 运行异常头设();
  void 运行异常值设();
  void 运行异常取标();
  void 运行异常取载();
  void 生成跟踪快照(int64_t 偏, bool 恢复);
  void 发处理记录(int64_t R, 标签 捕获);
  void 记当前行(int64_t 行);
  // assignment and loops: the old element of c[i] op= v into the pair; the
  // pair to and from the address in the payload register; the payload
  // register, tag register and frame-slot words; the pair from a slot as a
  // runtime-call argument
  void 发复合旧元素(const 索引节点* t, int64_t 容器槽, int64_t 下标槽);
  void 值取自载址();
  void 槽值存到载址(int64_t 偏);
  void 载址非零跳(标签 L);
  void 值置串(int64_t 串偏);
  void 标置立即(int64_t 值标) { 移64(0, 值标); }
  void 载置立即(int64_t 载) { 移64(1, 载); }
  void 标取自槽(int64_t 偏) { 出槽(0, 偏); }
  void 入参值(int64_t 偏, int64_t 槽偏);
  void 槽字比载跳(int64_t 偏, 生成::比较条件 c, 标签 L);
  void 槽字比较跳(int64_t 左, 生成::比较条件 c, int64_t 右, 标签 L);
  void 槽字负跳(int64_t 偏, 标签 L);
  void 槽字加一(int64_t 偏);
  void 槽字加槽字溢出跳(int64_t 偏, int64_t 加偏, 标签 L);
  // functions: prologue (its fixup in 帧补位), stack-limit check, frame
  // clearing, frame record words, epilogue
  struct 帧补位 {
    size_t 帧补 = 0;  // the fixup of the frame size moved into x9
  };
  void 开函数记录(const 函数记录*) {}  // no debug records on this target yet
  帧补位 发序言();
  void 发栈检查(const 函数记录* f);
  void 发清帧(帧补位& 补, const 函数记录* f);
  void 发帧记录(int 魔数, int64_t 说明, int64_t 名串, int64_t 行);
  void 发尾声(const 帧补位& 补);
  // run-time checks of a struct or interface annotation on the value pair
  void 检查结构值(int64_t 模板偏, std::string_view 名);
  void 检查接口值(int64_t 模板偏, std::string_view 名);
  // A module-level declaration takes a frame slot too, which it leaves unused.
  static constexpr bool 全局声明占槽 = true;
  // No closures on this target: nothing is boxed.
  bool 需装箱(std::string_view) const { return false; }
  void 发装箱(int64_t) {}
  void 生成捕获入口(const 函数记录*) {}
  void 装箱参数(const 函数记录*) {}
  // Coroutine statements are not generated on this target.
  void 生成启动(const 启动节点* n) { 报不支持语句(n); }
  void 生成选择(const 选择节点* n) { 报不支持语句(n); }
  // ---- emitter: decorators and pointer stores
  // Function values are not generated on this target yet, so a decorated
  // function is refused at its DECORATE statement.
  static constexpr bool 有函数值 = false;
  int64_t 取装饰槽(std::optional<int64_t>& 装饰槽);
  void 槽值存全局(int64_t 偏, int64_t 全局偏);
  void 值取自全局(int64_t 全局偏) { 取全局(0, 全局偏); 取全局(1, 全局偏 + 8); }
  void 值存到槽址(int64_t 偏);

  // ---- platform predicates
  bool 是PE() const { return false; }
  bool 是ARM64() const { return true; }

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

  // ---- globals and scopes
  void 预分配全局();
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


  // ---- generation-time static checks
  类型检查::检查环境& 检查环境();
  void 静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名);
  函数记录* 静态检查调用(const 节点* n);
  void 静态检查默认(const 函数记录* f);
  void 静态记绑定(绑定* b, const 节点* 值);
  void 静态检查赋值(const 绑定* b, const 赋值节点* n);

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

  // ---- release: the program and the compile-time tables are dropped
  void 释放表();

 private:
  std::unique_ptr<类型检查::检查环境> 检查环境_;
};

}  // namespace a64
