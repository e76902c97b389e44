// One generator for both CPUs: 生成器<后端> holds the generation code that
// is the same on x86-64 and AArch64 and calls the target through 后(), the
// back-end class that derives from it (CRTP, no virtual call per
// instruction).  Its member definitions live in gen/<family>.tpp, each
// family instantiated for each target by one small TU (x86/gen_<family>.cpp,
// a64/gen_<family>.cpp).
//
// What a back end provides, under "emitter" in its backend.h, with the same
// name and signature on both:
//   value pair and slots   槽存值(偏) 槽取值(偏) 压值() 弹值() 值置立即(标, 载)
//                          值入副对() (the second pair := the pair)
//   runtime-call arguments 留参区(n) 还参区(n) 入参字(偏, 槽偏) 入参整数(偏, 槽偏)
//                          入参立即(偏, 值) 入参串(偏, 串偏)
//   control                发跳(L) 发调用(L) 标等跳(标, L) 标不等跳(标, L)
//                          全局字零跳(全局偏, L); labels also by name
//   exception state        载出槽(偏) 载入槽(偏) (the payload word), 运行异常头取()
//                          运行异常头设() 运行异常取标() 运行异常取载()
//                          生成跟踪快照(偏, 恢复) 发处理记录(R, 捕获) 记当前行(行)
//                          检查结构值(模板偏, 名) 检查接口值(模板偏, 名)
//   assignment and loops   发复合旧元素(t, 容器槽, 下标槽) 值取自载址() 槽值存到载址(偏)
//                          载址非零跳(L) 值置串(串偏) 标置立即(标) 载置立即(载)
//                          标取自槽(偏) 入参值(偏, 槽偏) 槽字比载跳(偏, 比, L)
//                          槽字比较跳(左, 比, 右, L) 槽字负跳(偏, L) 槽字加一(偏)
//                          槽字加槽字溢出跳(偏, 加偏, L)
//   functions              帧补位 (the prologue's fixups) 开函数记录(f) 发序言()
//                          发栈检查(f) 发清帧(补, f) 发帧记录(魔数, 说明, 名串, 行)
//                          发尾声(补)
//   closures               需装箱(名) 发装箱(槽) 生成捕获入口(f) 装箱参数(f)
//   decorators, pointers  取装饰槽(槽) (a decorated function's global pair)
//                          槽值存全局(偏, 全局偏) 值取自全局(全局偏)
//                          值存到槽址(偏) (the pair to the cell slot 偏 points at)
//                          有函数值 (whether function values are generated)
//   target decisions       记语句行(行) 报不支持语句(n) 全局声明占槽
//   platform predicates    是PE() 是ARM64()
// and the encoder's label and data operations (新标号, 落标, 写跟踪行, 加串).
// An emitter op may expand to any instruction sequence of its target; the
// x86 hand-tuned sequences stay where they were.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "backend/gen/state.h"

namespace 生成 {

// A signed comparison of two words, for the emitter's compare-and-branch
// operations.
enum class 比较条件 : uint8_t { 等, 不等, 小于, 不小于, 大于, 不大于 };

template <class 后端>
class 生成器 : public 生成状态 {
 public:
  using 生成状态::生成状态;

  后端& 后() { return static_cast<后端&>(*this); }
  const 后端& 后() const { return static_cast<const 后端&>(*this); }

  // ---- statements (stmt.tpp)
  void 生成语句(const 节点* n);
  void 生成语句们(std::span<节点* const> 语句);
  void 生成语句们(const 列<节点*>& 语句) { 生成语句们(std::span<节点* const>(语句.begin(), 语句.size())); }
  void 生成如果(const 如果节点* n);
  void 生成如果臂(const 节点* 臂);
  void 生成当(const 当节点* n);
  void 生成安全点();
  void 检查标注(int64_t 期望标, std::string_view 名);
  void 检查类型值(std::string_view 名, int64_t 行);

  // ---- exceptions (exceptions.tpp)
  void 生成退栈到(size_t 深度);
  void 生成尝试(const 尝试节点* n);
  void 生成抛出(const 调用节点* n, std::string_view 名);

  // ---- assignment and loops (assign_loops.tpp)
  void 生成索引赋值(const 索引赋值节点* n);
  void 生成成员赋值(const 索引赋值节点* n, const 成员节点* 目标);
  void 发复合值(词种 二, const 索引赋值节点* n, int64_t 值槽);
  void 生成遍历(const 遍历节点* n);
  void 生成区间(const 循环节点* n);
  const 结构体记录* 接收类(const 节点* n);

  // ---- functions (func.tpp)
  void 生成函数(函数记录* f);

  // ---- decorators (decorators.tpp)
  int64_t 装饰槽偏(const 节点* n, std::string_view 函数名);
  void 生成装饰(const 装饰节点* n);
  void 生成装饰槽值(const 槽节点* n);

  // ---- pointer stores (pointers.tpp)
  void 生成指针存(const 解引用赋值节点* n);
};

}  // namespace 生成
