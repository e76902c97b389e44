/*
 * Names token kinds, copies text into blocks that stay put, and finds a float literal's written
 * form by binary search on its source position.
 */
#include "frontend/token.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::string_view 名表[] = {
#define TOVIK_X(k) #k,
    TOVIK_TOKEN_KINDS(TOVIK_X)
#undef TOVIK_X
};
static_assert(sizeof(名表) / sizeof(名表[0]) == 词种数);
}  // namespace

std::string_view 种名(词种 k) {
  if (k == 词种::EOF_) return "EOF";
  return 名表[static_cast<int>(k)];
}

std::string_view 文本仓::存(std::string_view s) {
  if (s.empty()) return {};
  // A text that does not fit opens a new block and abandons the rest of the current one. Texts
  // over 16384 bytes get a block of exactly their size.
  if (s.size() > 余_) {
    size_t 长 = s.size() > 16384 ? s.size() : 65536;
    块_.push_back(std::make_unique<char[]>(长));
    尾_ = 块_.back().get();
    余_ = 长;
  }
  char* p = 尾_;
  std::memcpy(p, s.data(), s.size());
  尾_ += s.size();
  余_ -= s.size();
  return {p, s.size()};
}

std::string_view 词元表::原文(const 词元& t) const {
  if (t.种 != 词种::FLT) return {};
  auto it = std::lower_bound(原文表.begin(), 原文表.end(), t.位,
                             [](const auto& e, uint32_t 位) { return e.first < 位; });
  return it != 原文表.end() && it->first == t.位 ? it->second : std::string_view{};
}
