// Internals of the lexer shared by its source files: character classes,
// fixed tables, the message texts, the layout filter and the raw scanner.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/lexer.h"
#include "frontend/token.h"

namespace 词法器 {

// ---- message texts -------------------------------------------------------
namespace 消息 {
inline constexpr std::string_view 插值内花括号 = "模板插值内出现「{」(插值内只能是表达式)";
inline constexpr std::string_view 块注释未闭合 = "块注释未闭合";
inline constexpr std::string_view 单引号 = "字符串请使用双引号 \"...\"";
inline constexpr std::string_view C块未闭合 = "C 块未闭合(缺少 @C结束)";
inline constexpr std::string_view 前导小数点 = "非法字符「.」——以小数点开头的数字请写作 0.";  // + the digit
inline constexpr std::string_view 非法字符前 = "非法字符「";                                    // + char + 」
inline constexpr std::string_view 非法字符后 = "」";
inline constexpr std::string_view 非法字节前 = "非法字符(字节 0x";  // + two hex digits + )
inline constexpr std::string_view 非法字节后 = ")";
inline constexpr std::string_view 模板未闭合 = "模板字符串未闭合";
inline constexpr std::string_view 缩进过深 = "缩进层级过深";
inline constexpr std::string_view 缩进不匹配 = "缩进与之前的层级都不匹配";
inline constexpr std::string_view 未知转义前 = "未知转义「\\";  // + escaped char
inline constexpr std::string_view 未知转义后 = "」(可用:\\n \\t \\r \\\" \\\\)";
inline constexpr std::string_view 原始字符串未闭合 = "原始字符串未闭合";
inline constexpr std::string_view 字符串未闭合 = "字符串未闭合";
inline constexpr std::string_view 数字过长 = "数字字面量过长(超过 4096 个字符)";
inline constexpr std::string_view 分隔符位置 = "数字分隔符「_」须位于两个数字之间";
inline constexpr std::string_view 整数太大 = "整数太大(超出 64 位范围)";
inline constexpr std::string_view 缺少数字前 = "「0";  // + prefix letter
inline constexpr std::string_view 缺少数字后 = "」后缺少数字";
inline constexpr std::string_view 数字后字符前 = "数字后意外字符「";  // + char + 」
inline constexpr std::string_view 缺少小数位 = "浮点数缺少小数位(「1.」应写作「1.0」)";
inline constexpr std::string_view 缺少指数 = "指数部分缺少数字";
inline constexpr std::string_view 浮点超范围 = "浮点数超出范围";
}  // namespace 消息

// ---- character classes (all class-level, no state) -----------------------
inline bool 是数字(uint8_t b) { return b >= 0x30 && b <= 0x39; }
inline bool 是字母(uint8_t b) {
  return (b >= 0x61 && b <= 0x7A) || (b >= 0x41 && b <= 0x5A) || b == 0x5F;
}
// Digit value 0..15 of a hexadecimal digit byte, -1 for any other byte.
inline int 数字值(uint8_t c) {
  if (c >= 0x30 && c <= 0x39) return c - 0x30;
  if (c >= 0x61 && c <= 0x66) return c - 0x57;
  if (c >= 0x41 && c <= 0x46) return c - 0x37;
  return -1;
}

struct 解码结果 {
  int32_t 码点 = 0;
  int 长 = 0;  // 0: no valid UTF-8 character starts here
};

// Validating UTF-8 decode of the character at offset i, reading nothing at
// or past the limit.  Accepts exactly the well-formed sequences.
inline 解码结果 解码验(std::string_view s, size_t 限, size_t i) {
  if (i >= 限) return {};
  uint8_t b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  int 长;
  int32_t v;
  if (b0 >= 0xC0 && b0 <= 0xDF) {
    长 = 2, v = b0 - 0xC0;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    长 = 3, v = b0 - 0xE0;
  } else if (b0 >= 0xF0 && b0 <= 0xF7) {
    长 = 4, v = b0 - 0xF0;
  } else {
    return {};
  }
  if (static_cast<size_t>(长) > 限 - i) return {};
  for (int k = 1; k < 长; ++k) {
    uint8_t b = static_cast<uint8_t>(s[i + k]);
    if (b < 0x80 || b > 0xBF) return {};
    v = v * 64 + (b - 0x80);
  }
  if ((长 == 2 && v < 0x80) || (长 == 3 && v < 0x800) || (长 == 4 && v < 0x10000)) return {};
  if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return {};
  return {v, 长};
}

inline bool 是表意(int32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

// Byte length (3) of the identifier ideograph at offset i, else 0.  Every
// ideograph is a 3-byte sequence led by 0xE3..0xE9 or 0xEF; for such a lead
// with two continuation bytes the decoded value is well formed (no overlong
// form, and surrogates lie outside the ideograph ranges).
inline int 表意长(std::string_view s, size_t 限, size_t i) {
  if (i + 3 > 限) return 0;
  uint8_t b0 = static_cast<uint8_t>(s[i]);
  if (b0 < 0xE3 || b0 > 0xEF) return 0;
  uint8_t b1 = static_cast<uint8_t>(s[i + 1]), b2 = static_cast<uint8_t>(s[i + 2]);
  if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  int32_t c = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
  return 是表意(c) ? 3 : 0;
}
// Byte length of the identifier-start character at offset i (1 or 3), 0 if none.
inline int 首长(std::string_view s, size_t 限, size_t i) {
  if (i >= 限) return 0;
  uint8_t b = static_cast<uint8_t>(s[i]);
  if (是字母(b)) return 1;
  if (b >= 0x80) return 表意长(s, 限, i);
  return 0;
}
// Byte length of the identifier-continue character at offset i (1 or 3), 0 if none.
inline int 续长(std::string_view s, size_t 限, size_t i) {
  if (i >= 限) return 0;
  uint8_t b = static_cast<uint8_t>(s[i]);
  if (是字母(b) || 是数字(b)) return 1;
  if (b >= 0x80) return 表意长(s, 限, i);
  return 0;
}

// Two upper-case hexadecimal digits of a byte.
std::string 十六(uint8_t b);
// Terminal columns of a code point for the caret of an error (1 or 2).
int 宽(int32_t c);
// True when only blanks (space, tab, CR) stand between the start of the
// offset's line and the offset; a leading byte-order mark does not count.
bool 是行首(std::string_view s, size_t i);
// Offset of the start of the first C-block end line at or after p0, or -1.
long long 找C块结束(std::string_view s, size_t n, size_t p0);

// ---- fixed tables ---------------------------------------------------------
// A word of at most 16 bytes packed little-endian into two words, zero padded.
struct 词键 {
  uint64_t 低 = 0, 高 = 0;
};
constexpr 词键 打包(std::string_view w) {
  词键 k;
  for (size_t i = 0; i < w.size() && i < 16; ++i) {
    uint64_t v = static_cast<uint8_t>(w[i]);
    if (i < 8)
      k.低 |= v << (8 * i);
    else
      k.高 |= v << (8 * (i - 8));
  }
  return k;
}
// Keywords are 2 (if) to 12 (否则如果) bytes long.
inline constexpr size_t 关键字最短 = 2;
inline constexpr size_t 关键字最长 = 12;
// The keyword kind of a whole word; false when the word is no keyword.
bool 查关键字(std::string_view 词, 词种& 种);
// The same for a word already packed, of the given length (2..12).
bool 查关键字(词键 k, size_t 长, 词种& 种);
// The kind of a one-byte operator or punctuation mark; false when none.
bool 单字符(uint8_t b, 词种& 种);
// The message for a full-width punctuation character, empty when none.
std::string_view 全角消息(int32_t 码点);

// ---- layout helpers and integer magnitude -------------------------------
// True when only spaces and tabs precede the position on its line.
bool 行首(std::string_view s, size_t 位);
// Indentation width of the position's line (tab stops every 8 columns).
int 缩进宽(std::string_view s, size_t 位);
// Decimal digit text greater than 9223372036854775807.
bool 超范围(std::string_view 数字);
// Decimal digit text equal to 9223372036854775808.
bool 最小整数幅值(std::string_view 数字);

// ---- layout filter (过滤缩进) ----------------------------------------------
// Second pass, fed one raw token at a time: joins continued lines, turns
// indentation into INDENT/DEDENT and appends the closing NL, DEDENTs and EOF.
// The first fault is recorded, not thrown, so that the caller can report a
// later fault of the raw scan first (the raw scan of the whole text comes
// before layout).
class 排版器 {
 public:
  排版器(std::string_view 字节, 词元表& 出);

  // One raw token (value given as text).
  void 推(int32_t 行, 词种 种, std::string_view 值, uint32_t 位) {
    if (失效_) [[unlikely]]
      return;
    if (种 == 词种::NL) {
      收NL(行, 位);
      return;
    }
    if (有待NL_) [[unlikely]] {
      处理行尾(true, 种, 行, 位);
      if (失效_) return;
    }
    括号前(种, 行, 位);
    词元& r = 出_.emplace_back();
    r.行 = 行;
    r.种 = 种;
    r.位 = 位;
    r.值 = 持久(值);
    括号后(种, 位);
  }
  // One raw token whose record is already built (moved in).
  void 推(词元&& t);

  // A view of the text that outlives the lexing: itself when it lies in the
  // source, else a copy in the token list's store.
  std::string_view 持久(std::string_view v) {
    if (v.data() >= 字节_.data() && v.data() + v.size() <= 字节_.data() + 字节_.size()) return v;
    return 出_.仓.存(v);
  }
  // The same, preferring the source slice when it holds the same bytes.
  std::string_view 持久(std::string_view v, std::string_view 源片) {
    return v == 源片 ? 源片 : 出_.仓.存(v);
  }
  // The written text of the FLT token at 位 (tokens come in increasing 位).
  void 记原文(uint32_t 位, std::string_view 原文) { 出_.原文表.emplace_back(位, 原文); }
  // After the last raw token.
  void 结束();

  bool 有错() const { return 失效_; }
  uint32_t 错位() const { return 错位_; }
  std::string_view 错消息() const { return 错消息_; }

 private:
  struct 境 {
    int 深;
    std::vector<int> 栈;
  };
  void 收NL(int32_t 行, uint32_t 位);
  void 处理行尾(bool 有下, 词种 下种, int32_t 下行, uint32_t 下位);
  // Bracket depth, before a non-NL token is appended.
  void 括号前(词种 种, int32_t 行, uint32_t 位) {
    末行_ = 行;
    末位_ = 位;
    有末_ = true;
    switch (种) {
      case 词种::LP:
      case 词种::LBR:
      case 词种::LB:
      case 词种::TPLXPRE:
        ++括号深_;
        break;
      case 词种::RP:
      case 词种::RBR:
      case 词种::RB:
      case 词种::TPLXPRD:
        if (括号深_ > 0) --括号深_;
        if (括号深_ < 境深_) 提前关境(行, 位);
        break;
      default:
        break;
    }
  }
  void 括号后(词种 种, uint32_t 位) {
    if (种 == 词种::ARROW && 括号深_ > 0)
      箭头位_ = 位;
    else if (箭头位_ >= 0 && 种 != 词种::COLON)
      箭头位_ = -1;
  }
  void 提前关境(int32_t 行, uint32_t 位);
  void 造(词种 种, int32_t 行, uint32_t 位);
  void 出错(uint32_t 位, std::string_view 消息);

  std::string_view 字节_;
  词元表& 出_;
  std::vector<int> 栈_{0};
  std::vector<境> 存境_;
  int 层数_ = 1;
  int 括号深_ = 0;
  int 境深_ = 0;
  long long 箭头位_ = -1;
  bool 有待NL_ = false;
  int32_t 待行_ = 0;
  uint32_t 待位_ = 0;
  bool 有末_ = false;
  int32_t 末行_ = 1;
  uint32_t 末位_ = 0;
  bool 失效_ = false;
  uint32_t 错位_ = 0;
  std::string_view 错消息_;
};

// ---- raw scanner (扫描) -----------------------------------------------------
// First pass: reads the source bytes once from left to right and hands every
// raw token to the layout filter.  Throws the first lexical error of the scan.
class 扫描器 {
 public:
  扫描器(std::string_view 字节, 排版器& 排) : s_(字节), n_(字节.size()), 排_(排) {}
  void 扫描();

 private:
  void 出(词种 种, std::string_view 值, size_t 位) {
    尾是NL_ = 种 == 词种::NL;
    排_.推(行_, 种, 值, static_cast<uint32_t>(位));
  }
  void 出(词元&& t) {
    尾是NL_ = false;
    排_.推(std::move(t));
  }
  [[noreturn]] void 错(size_t 位, std::string_view 消息) const;
  uint8_t 字(size_t i) const { return static_cast<uint8_t>(s_[i]); }

  void 扫词();
  bool 试C块();
  [[noreturn]] void 非法字符();
  size_t 扫运算符();
  void 扫字符串(bool 原始);
  void 扫模板片段();
  void 扫数字();
  void 压模式(uint8_t m) {
    模式_.push_back(m);
    顶_ = m;
  }
  void 弹模式() {
    模式_.pop_back();
    顶_ = 模式_.back();
  }

  std::string_view s_;
  size_t n_;
  排版器& 排_;
  size_t p_ = 0;
  int32_t 行_ = 1;
  std::vector<uint8_t> 模式_{0};
  uint8_t 顶_ = 0;
  bool 尾是NL_ = false;
};

}  // namespace 词法器
