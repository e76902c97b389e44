// Dictionary access as the indexing and assignment generators use it: the
// constant-key test, immediate arguments, the read of a value's address,
// the store, and the missing-key error.
#include "backend/x86/backend.h"
#include "middle/key_hash.h"

namespace x86 {

std::optional<std::string_view> 原生x86后端::常量串键(const 节点* n) {
  if (n && n->种 == 节点种::STR) return std::string_view(n->as<字面节点>()->值);
  return std::nullopt;
}

// An integer argument pair whose payload is known while generating.
void 原生x86后端::入参立即(int64_t 位, int64_t 值) {
  指令_移32(rax, 1);
  指令_入栈槽(位, rax);
  指令_移64(rdx, 值);
  指令_入栈槽(位 + 8, rdx);
}

// Leaves in rdx the address of the value pair stored under the key (the
// dictionary's own entries first, then its prototype chain), or 0.  A
// constant key passes its hash computed here; the per-site inline cache in
// front of that call is not generated yet.
void 原生x86后端::调字典取值(int64_t 容器, int64_t 键, std::optional<std::string_view> 常键) {
  指令_减栈(常键 ? 64 : 48);
  入参整数(0, 容器);
  入参字(16, 键);
  入参字(32, 键 + 8);
  if (常键) 入参立即(48, 常量键::缓存键哈希(*常键, 键哈希表));
  指令_调用(运行时标(常键 ? "原生_字典取值H" : "原生_字典取值"));
  指令_加栈(常键 ? 64 : 48);
}

// d[k] = v into the dictionary's own entries; a constant key passes its
// hash computed here, so the running program does not hash it.
void 原生x86后端::调字典设(int64_t 容器, int64_t 键, int64_t 值, std::optional<std::string_view> 常键) {
  指令_减栈(常键 ? 96 : 80);
  入参整数(0, 容器);
  入参字(16, 键);
  入参字(32, 键 + 8);
  入参字(48, 值);
  入参字(64, 值 + 8);
  if (常键) 入参立即(80, 常量键::缓存键哈希(*常键, 键哈希表));
  指令_调用(运行时标(常键 ? "原生_字典设H" : "原生_字典设"));
  指令_加栈(常键 ? 96 : 80);
}

// Raises "字典键不存在:" with the key of the slot, passed with its own tag.
void 原生x86后端::发缺键错(int64_t 键) {
  指令_减栈(16);
  指令_出槽(rax, 键);
  指令_出槽(rdx, 键 + 8);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_字典缺键错"));
  指令_加栈(16);
}

}  // namespace x86
