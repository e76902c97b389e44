// Dictionary access as the indexing and assignment generators use it: the
// constant-key test, the read of a value's address,
// the store, and the missing-key error.
#include "backend/x86/backend.h"

namespace x86 {

// Until the runtime text carries its dictionary functions no dictionary
// value can arise, and a dictionary path raises "类型不支持" instead of
// calling a function that does not exist.
bool 原生x86后端::有字典运行时(std::string_view 名) {
  载入模块* const* m = 模块表.找("#原生运行时");
  if (m && (*m)->函数表.找(名)) return true;
  指令_跳("rt类型错");
  return false;
}

std::optional<std::string_view> 原生x86后端::常量串键(const 节点* n) {
  if (n && n->种 == 节点种::STR) return std::string_view(n->as<字面节点>()->值);
  return std::nullopt;
}

// Leaves in rdx the address of the value pair stored under the key (the
// dictionary's own entries first, then its prototype chain), or 0.  Every
// key, constant or not, goes through the runtime's lookup here; the
// per-site inline cache of constant keys is not generated yet.
void 原生x86后端::调字典取值(int64_t 容器, int64_t 键, std::optional<std::string_view> 常键) {
  (void)常键;
  if (!有字典运行时("原生_字典取值")) return;
  指令_减栈(48);
  入参整数(0, 容器);
  入参字(16, 键);
  入参字(32, 键 + 8);
  指令_调用(运行时标("原生_字典取值"));
  指令_加栈(48);
}

// d[k] = v into the dictionary's own entries.  The key is hashed by the
// runtime until compile-time key hashes exist; the call then becomes
// 原生_字典设H with the hash for constant keys.
void 原生x86后端::调字典设(int64_t 容器, int64_t 键, int64_t 值, std::optional<std::string_view> 常键) {
  (void)常键;
  if (!有字典运行时("原生_字典设")) return;
  指令_减栈(80);
  入参整数(0, 容器);
  入参字(16, 键);
  入参字(32, 键 + 8);
  入参字(48, 值);
  入参字(64, 值 + 8);
  指令_调用(运行时标("原生_字典设"));
  指令_加栈(80);
}

// Raises "字典键不存在:" with the key of the slot, passed with its own tag.
void 原生x86后端::发缺键错(int64_t 键) {
  if (!有字典运行时("原生_字典缺键错")) return;
  指令_减栈(16);
  指令_出槽(rax, 键);
  指令_出槽(rdx, 键 + 8);
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_字典缺键错"));
  指令_加栈(16);
}

}  // namespace x86
