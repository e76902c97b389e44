#include "frontend/token.h"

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
