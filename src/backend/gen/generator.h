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
//   target decisions       记语句行(行) 报不支持语句(n) 全局声明占槽
//   platform predicates    是PE() 是ARM64()
// and the encoder's label and data operations (新标号, 落标, 写跟踪行, 加串).
// An emitter op may expand to any instruction sequence of its target; the
// x86 hand-tuned sequences stay where they were.
#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "backend/gen/state.h"

namespace 生成 {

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

  // ---- templates and conversions (conversions.tpp)
  // Emitter: 值置标(标) 值置串(串偏) 入参值(偏) 入参整载(偏) 入参值整(偏, v)
  // 发整载调用(L) 载零跳(L) 数值转浮点值() 载整转浮点值() 浮点截整().
  void 生成模板(const 模板节点* n);
  void 生成模板片(const 节点* 片);
  void 生成转字符串(const 调用节点* n);
  void 发整数转字符串();
  void 发转字符串();
  void 生成字节数组(const 调用节点* n);
  void 发串解析(std::string_view 例程);
  void 生成转浮点(const 调用节点* n);
  void 生成转整数(const 调用节点* n);

  // ---- dictionary literals and builtins, 类型 (dict_builtins.tpp)
  // Emitter: 入参个数(偏, n) 值取载址() 载非零跳(L) 槽取标(偏) 标非零跳(L)
  // 槽字不小于载跳(偏, L) 槽字加一(偏) 载非零为布尔().
  void 生成字典(const 列表节点* n);
  void 生成取值(const 调用节点* n);
  void 生成键值(const 调用节点* n, bool 取键);
  void 生成删除(const 调用节点* n);
  void 生成包含(const 调用节点* n);
  void 生成类型(const 调用节点* n);

  // ---- dictionary reads and writes by key (dict_access.tpp)
  // Emitter: 新缓存槽() and the inline-cache paths 发缓存探查(对象槽, 缓存槽,
  // 哈希, 键串, 慢, 结) and 发缓存回填(对象槽, 缓存槽, 结).
  // A constant key: the text of a string-literal key node, else none.
  using 常量键值 = std::optional<std::string_view>;
  // Leaves in the payload register the address of the value pair held for
  // the key in slot 键槽 by the dictionary in slot 对象槽 or its prototype
  // chain, else 0.
  void 调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键);
  void 调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键);
  // Raises "字典键不存在:" with the key held in the slot.
  void 发缺键错(int64_t 键槽);

  // ---- arrays, indexing, slices, 子串 and 转布尔 (arrays.tpp)
  // Emitter: 发数组元素快路(容器, 下标, 慢), the 追加 paths 发追加检查(A),
  // 发追加快路(A, V, 慢) and 发追加调用(A, V), 值取载址清零() 真值作布尔().
  void 生成数组(const 列表节点* n);
  void 生成追加(const 调用节点* n);
  void 生成弹出(const 调用节点* n);
  void 生成切片(const 切片节点* n);
  void 生成索引(const 索引节点* n);
  // The typed read of c[i] from the container slot C and the index slot I;
  // without 含串 a string container is a type error.
  void 生成索引槽(const 索引节点* n, int64_t C, int64_t I, bool 含串);
  void 生成子串(const 调用节点* n);
  void 生成转布尔(const 调用节点* n);
};

}  // namespace 生成
