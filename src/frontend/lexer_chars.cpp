// Character-level operations of the lexer that look at whole lines: display
// width for the caret, the line-start test and the C-block end search.
#include "frontend/lexer_impl.h"

namespace 词法器 {

std::string 十六(uint8_t b) {
  static constexpr char 位[] = "0123456789ABCDEF";
  return std::string{位[b >> 4], 位[b & 15]};
}

// The ranges are inclusive, and any code point outside them takes one column, so 0x303F between
// two of them gives 1.
int 宽(int32_t c) {
  if (c < 0x80) return 1;
  struct 段 {
    int32_t 起, 止;
  };
  static constexpr 段 宽段[] = {
      {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
      {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
  };
  for (const 段& r : 宽段)
    if (c >= r.起 && c <= r.止) return 2;
  return 1;
}

namespace {
bool 空白(uint8_t b) { return b == 0x20 || b == 0x09 || b == 0x0D; }
}  // namespace

bool 是行首(std::string_view s, size_t i) {
  long long j = static_cast<long long>(i) - 1;
  while (j >= 0 && s[j] != '\n') {
    if (空白(static_cast<uint8_t>(s[j]))) {
      --j;
      continue;
    }
    // The first non-blank byte going backwards may only be the last byte of a byte-order mark,
    // which sits at offset 2.
    return j == 2 && s.substr(0, 3) == "\xEF\xBB\xBF";
  }
  return true;
}

// Returns the start of the line, not of the marker, so the marker's indentation stays out of the
// body. A block with no body gives p0 itself.
long long 找C块结束(std::string_view s, size_t n, size_t p0) {
  static constexpr std::string_view 标记 = "@C结束";  // 8 bytes
  size_t p = p0;
  while (p <= n) {
    size_t j = p;
    while (j < n && 空白(static_cast<uint8_t>(s[j]))) ++j;
    if (j + 标记.size() <= n && s.substr(j, 标记.size()) == 标记) {
      size_t k = j + 标记.size();
      while (k < n && 空白(static_cast<uint8_t>(s[k]))) ++k;
      // Other text after the marker disqualifies the line, and the search moves on to the next
      // one.
      if (k >= n || s[k] == '\n') return static_cast<long long>(p);
    }
    while (p < n && s[p] != '\n') ++p;
    ++p;
  }
  return -1;
}

}  // namespace 词法器
