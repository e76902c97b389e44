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
  // A module-level declaration takes a frame slot too, which it leaves unused.
  static constexpr bool 全局声明占槽 = true;
  // No closures on this target: nothing is boxed.
  bool 需装箱(std::string_view) const { return false; }
  void 发装箱(int64_t) {}
  // Coroutine statements are not generated on this target.
  void 生成启动(const 启动节点* n) { 报不支持语句(n); }
  void 生成选择(const 选择节点* n) { 报不支持语句(n); }
  // ---- platform predicates
  bool 是PE() const { return false; }
  bool 是ARM64() const { return true; }

  // ---- emitter: templates and conversions (gen/conversions.tpp)
  void 值置标(int64_t 值标) { 移64(0, 值标); }
  void 值置串(int64_t 串偏) { 移64(0, 3); 移数据绝对(1, 串偏); }
  void 入参值(int64_t 偏) { 入栈槽(偏, 0); 入栈槽(偏 + 8, 1); }
  // The payload as an integer argument; the value pair stays.
  void 入参整载(int64_t 偏) { 移64(9, 1); 入栈槽(偏, 9); 入栈槽(偏 + 8, 1); }
  // The value pair at 偏 and the integer v after it; the value pair is lost.
  void 入参值整(int64_t 偏, int64_t v) {
    入参值(偏);
    移64(9, 1);
    入栈槽(偏 + 16, 9);
    移64(1, v);
    入栈槽(偏 + 24, 1);
  }
  // A runtime call whose one argument is the payload as an integer.
  void 发整载调用(std::string_view 例程) { 减栈(16); 入参整载(0); 调用(例程); 加栈(16); }
  void 载零跳(标签 L) { 测试(1); 条件跳(EQ, L); }
  // An integer or float value becomes the float value; a payload read as
  // an integer becomes one.
  void 数值转浮点值() { 数值到浮点(0); 浮点结值(0); }
  void 载整转浮点值() { 整数转浮点(0, 1); 浮点结值(0); }
  // The float payload truncated toward zero (FCVTZS): out-of-range values
  // saturate and NaN gives 0.
  void 浮点截整() { 浮点入(0, 1); 浮点转整数(1, 0); }

  // ---- emitter: dictionary literals and builtins (gen/dict_builtins.tpp)
  // An integer argument from a count known while compiling; the payload is lost.
  void 入参个数(int64_t 偏, int64_t n) {
    移64(9, 1);
    入栈槽(偏, 9);
    移64(1, n);
    入栈槽(偏 + 8, 1);
  }
  // The value pair at the address in the payload.
  void 值取载址() { 出内存(0, 1, 0); 出内存(1, 1, 8); }
  void 载非零跳(标签 L) { 测试(1); 条件跳(NE, L); }
  void 槽取标(int64_t 偏) { 出槽(0, 偏); }
  // A jump when the tag word (rt真值's truth) is not 0.
  void 标非零跳(标签 L) { 测试(0); 条件跳(NE, L); }
  // A jump when the word in slot 偏 is not below the payload (signed).
  void 槽字不小于载跳(int64_t 偏, 标签 L) { 出槽(2, 偏); 比较(2, 1); 条件跳(GE, L); }
  void 槽字加一(int64_t 偏) { 出槽(1, 偏); 加立即(1, 1, 1); 入槽(偏, 1); }
  // The bool value of "the payload is not 0".
  void 载非零为布尔() { 测试(1); 条件设(1, NE); 移64(0, 2); }

  // ---- emitter: dictionary reads by key (gen/dict_access.tpp)
  // The offset of a fresh inline-cache slot pair in the global area.
  int64_t 新缓存槽();
  // The inline-cache probe of a constant-key read: x1 = the value pair's
  // address on a hit (jump to 结), else a jump to 慢.
  void 发缓存探查(int64_t 对象槽, int64_t 缓存槽, int64_t 哈希, int64_t 键串, 标签 慢, 标签 结);
  // After the slow lookup left a found pair's address in x1: the cache
  // takes its entry of the dictionary or of its direct prototype.
  void 发缓存回填(int64_t 对象槽, int64_t 缓存槽, 标签 结);
  void 发右移5(int d, int n);
  void 发缓存回写(标签 缺, int64_t 缓存槽, 标签 结);

  // ---- emitter: arrays (gen/arrays.tpp)
  // The inline address of an array element: x1 = buffer + 16 × index when
  // 0 <= index < length, else a jump to 慢.
  void 发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢);
  // 追加: a type error unless slot A holds an array; the inline store of the
  // pair in slot V while the buffer has room, else a jump to 慢; the
  // runtime append, which grows the buffer.
  void 发追加检查(int64_t A);
  void 发追加快路(int64_t A, int64_t V, 标签 慢);
  void 发追加调用(int64_t A, int64_t V);
  // The value pair at the address in the payload, which is then cleared.
  void 值取载址清零() {
    移寄存器(9, 1);
    出内存(0, 9, 0);
    出内存(1, 9, 8);
    入内存(XZR, 9, 0);
    入内存(XZR, 9, 8);
  }
  // rt真值's truth word becomes a bool value.
  void 真值作布尔() { 移寄存器(1, 0); 移64(0, 2); }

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


  // ---- exceptions: handler chain, try statements, throws, struct and interface checks
  void 生成退栈到(size_t 深度);
  void 检查结构值(int64_t 模板偏, std::string_view 名);
  void 检查接口值(int64_t 模板偏, std::string_view 名);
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
  void 生成原系统(const 调用节点* n);
  bool 生成原语(const 调用节点* n, std::string_view 名);

  // ---- element and member assignment; loops
  void 生成索引赋值(const 索引赋值节点* n);
  void 生成成员赋值(const 索引赋值节点* n, const 成员节点* 目标);
  void 生成遍历(const 遍历节点* n);
  void 生成区间(const 循环节点* n);
  const 结构体记录* 接收类(const 节点* n);
  void 生成结构值(const 结构体记录* s);

  // ---- release: the program and the compile-time tables are dropped
  void 释放表();

 private:
  std::unique_ptr<类型检查::检查环境> 检查环境_;
};

}  // namespace a64
