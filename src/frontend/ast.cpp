/*
 * Provides the kind names and the arena's slower paths: opening a new chunk and copying texts in.
 */
#include "frontend/ast.h"

#include <algorithm>
#include <cstring>

namespace {
// Expands the same list as the enum, so each name sits at its kind's index.
constexpr std::string_view 种名表[] = {
#define TOVIK_X(k) #k,
    TOVIK_NODE_KINDS(TOVIK_X)
#undef TOVIK_X
};

}  // namespace

std::string_view 种名(节点种 k) { return 种名表[static_cast<int>(k)]; }

// Reserving 对齐 extra bytes guarantees that the repeated 分配 fits, so it cannot recurse again. The
// old chunk's remaining space is given up, but its contents stay valid.
void* 节点池::新块分配(size_t n, size_t 对齐) {
  size_t 需 = n + 对齐;
  size_t 大小 = std::max(下块_, 需);
  下块_ = std::min<size_t>(下块_ * 2, 1 << 20);
  块_.emplace_back(new std::byte[大小]);
  游标_ = 块_.back().get();
  余_ = 大小;
  return 分配(n, 对齐);
}

文本 节点池::存(std::string_view s) {
  if (s.empty()) return {};
  char* p = static_cast<char*>(分配(s.size(), 1));
  std::memcpy(p, s.data(), s.size());
  return {p, s.size()};
}

文本 节点池::存(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return {};
  char* p = static_cast<char*>(分配(a.size() + b.size(), 1));
  std::memcpy(p, a.data(), a.size());
  std::memcpy(p + a.size(), b.data(), b.size());
  return {p, a.size() + b.size()};
}
