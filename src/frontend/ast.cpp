#include "frontend/ast.h"

#include <cstring>

namespace {
constexpr std::string_view 种名表[] = {
#define TOVIK_X(k) #k,
    TOVIK_NODE_KINDS(TOVIK_X)
#undef TOVIK_X
};

constexpr size_t 块大小 = 64 * 1024;
}  // namespace

std::string_view 种名(节点种 k) { return 种名表[static_cast<int>(k)]; }

void* 节点池::分配(size_t n, size_t 对齐) {
  size_t 补 = (对齐 - reinterpret_cast<uintptr_t>(游标_) % 对齐) % 对齐;
  if (游标_ == nullptr || 补 + n > 余_) {
    // Large requests get a chunk of their own so that the current chunk's
    // remainder is not wasted.
    if (n > 块大小 / 4) {
      块_.emplace_back(new std::byte[n + 对齐]);
      std::byte* p = 块_.back().get();
      size_t 前 = (对齐 - reinterpret_cast<uintptr_t>(p) % 对齐) % 对齐;
      已用_ += n;
      return p + 前;
    }
    块_.emplace_back(new std::byte[块大小]);
    游标_ = 块_.back().get();
    余_ = 块大小;
    补 = (对齐 - reinterpret_cast<uintptr_t>(游标_) % 对齐) % 对齐;
  }
  std::byte* p = 游标_ + 补;
  游标_ = p + n;
  余_ -= 补 + n;
  已用_ += n;
  return p;
}

文本 节点池::存(std::string_view s) {
  if (s.empty()) return {};
  char* p = static_cast<char*>(分配(s.size(), 1));
  std::memcpy(p, s.data(), s.size());
  return {p, s.size()};
}
