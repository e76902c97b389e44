/*
 * Measures, trims and builds UTF-8 text without rejecting malformed input. 显示宽度 decodes each
 * sequence and asks 字符宽, which looks the code point up in two range tables. The code-point
 * functions do not decode; they only tell continuation bytes from the others, so the two views can
 * differ on broken text: a lone 0x80 has width 1 but counts as no code point. Trimming returns a
 * view into the caller's text, which must outlive it, while lower-casing returns a copy.
 */
#include "support/utf8.h"

namespace {
struct 区间 {
  char32_t 起, 止;
};

constexpr 区间 零宽[] = {
    {0x200B, 0x200B}, {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x0730, 0x074A}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF},
};

constexpr 区间 双宽[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F}, {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F}, {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1FAFF}, {0x20000, 0x3FFFD},
};

// Both ends of a range belong to it. The scan is linear, so the tables need no particular order.
bool 在内(const auto& 表, char32_t c) {
  for (const 区间& r : 表)
    if (c >= r.起 && c <= r.止) return true;
  return false;
}

inline bool 是续字节(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

int 字符宽(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return 0;
  // Neither table has an entry below 0x300, so such characters skip both scans.
  if (c < 0x300) return 1;
  if (在内(零宽, c)) return 0;
  if (在内(双宽, c)) return 2;
  return 1;
}

long long 显示宽度(std::string_view s) {
  long long w = 0;
  const std::size_t len = s.size();
  std::size_t i = 0;
  while (i < len) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      w += 字符宽(b);
      ++i;
      continue;
    }
    char32_t cp;
    std::size_t n;
    if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, n = 4;
    } else {
      ++w, ++i;
      continue;
    }
    // When the sequence would run past the end, the loop below is not entered and no byte beyond
    // the text is read.
    bool 完整 = i + n <= len;
    for (std::size_t k = 1; 完整 && k < n; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if (!是续字节(c)) 完整 = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // Only the lead byte is consumed: E4 B8 followed by "A" has width 3, one each for E4, the
    // stray B8 and the letter.
    if (!完整) {
      ++w, ++i;
      continue;
    }
    i += n;
    w += 字符宽(cp);
  }
  return w;
}

void 追加UTF8(std::string& o, char32_t c) {
  if (c < 0x80) {
    o += static_cast<char>(c);
  } else if (c < 0x800) {
    o += static_cast<char>(0xC0 | (c >> 6));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+4E2D becomes E4 B8 AD: its top 4 bits, middle 6 and low 6.
    o += static_cast<char>(0xE0 | (c >> 12));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    o += static_cast<char>(0xF0 | (c >> 18));
    o += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    o += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    o += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t 码点数(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char b : s) n += !是续字节(b);
  return n;
}

std::size_t 码点偏移(std::string_view s, std::size_t 序) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (是续字节(static_cast<unsigned char>(s[i]))) continue;
    // In "a中b", 序 2 gives offset 4, since 中 takes bytes 1 to 3.
    if (seen == 序) return i;
    ++seen;
  }
  return s.size();
}

namespace {
constexpr std::string_view 全角空格 = "\xE3\x80\x80";
inline bool 是窄空白(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string_view 去空白(std::string_view s) {
  // Each round removes one blank of either kind, so a run mixing narrow blanks and U+3000 goes
  // completely; a text of blanks alone ends up empty.
  for (;;) {
    if (!s.empty() && 是窄空白(s.front())) s.remove_prefix(1);
    else if (s.starts_with(全角空格)) s.remove_prefix(全角空格.size());
    else break;
  }
  for (;;) {
    if (!s.empty() && 是窄空白(s.back())) s.remove_suffix(1);
    else if (s.ends_with(全角空格)) s.remove_suffix(全角空格.size());
    else break;
  }
  return s;
}

std::string 转小写(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}
