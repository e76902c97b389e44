// The lexer entry and the raw scanner's main loop.
#include "frontend/lexer.h"

#include <array>
#include <bit>
#include <cstring>

#include "frontend/lexer_impl.h"

namespace 词法器 {

// The scanner pushes each raw token into the layout filter as it goes, so both passes share one
// walk over the text. A raw fault throws from inside 扫描, while a layout fault is only recorded and
// read afterwards; a raw fault therefore wins even when it lies later in the text. 结束 appends the
// closing tokens and so has to come last.
词元表 词法(std::string_view 文本) {
  词元表 出;
  出.reserve(文本.size() / 3 + 16);
  排版器 排(文本, 出);
  扫描器 扫(文本, 排);
  扫.扫描();
  if (排.有错()) 报错(文本, 排.错位(), 排.错消息());
  排.结束();
  return 出;
}

namespace {
// What a byte may begin, for the dispatch of the main loop.
enum 类 : uint8_t {
  其他,   // operator, punctuation or an illegal byte
  空白,   // space, tab, CR, FF, VT
  换行,
  分号,
  井号,
  斜杠,
  双引号,
  小r,
  单引号,
  反引号,
  艾特,
  字母,
  数字,
  点,
  高位,  // 0x80 and above
};

// The first matching branch wins, so 'r' has to be tested before the letter range; otherwise it
// would be a plain letter and r"..." would never reach the raw string case.
constexpr std::array<uint8_t, 256> 建字节类() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t k = 其他;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
      k = 空白;
    else if (c == '\n')
      k = 换行;
    else if (c == ';')
      k = 分号;
    else if (c == '#')
      k = 井号;
    else if (c == '/')
      k = 斜杠;
    else if (c == '"')
      k = 双引号;
    else if (c == 'r')
      k = 小r;
    else if (c == '\'')
      k = 单引号;
    else if (c == '`')
      k = 反引号;
    else if (c == '@')
      k = 艾特;
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
      k = 字母;
    else if (c >= '0' && c <= '9')
      k = 数字;
    else if (c == '.')
      k = 点;
    else if (c >= 0x80)
      k = 高位;
    t[c] = k;
  }
  return t;
}
constexpr std::array<uint8_t, 256> 字节类 = 建字节类();

// ASCII identifier-continue bytes.
constexpr std::array<bool, 256> 建ASCII续() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
  return t;
}
constexpr std::array<bool, 256> ASCII续 = 建ASCII续();

// Narrower than the class 空白 above: form feed and vertical tab are left out, so either one after
// "@C" keeps the line from opening a block.
bool 是空白(uint8_t b) { return b == ' ' || b == '\t' || b == '\r'; }
}  // namespace

void 扫描器::错(size_t 位, std::string_view 消息) const {
  报错(s_, static_cast<long long>(位), 消息);
}

// 顶_ decides how the next byte is read: 1 is template text, handed over before any blank is
// skipped, 2 is the inside of an interpolation, and 0 is ordinary code.
void 扫描器::扫描() {
  if (n_ >= 3 && s_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
  while (p_ < n_) {
    if (顶_ == 1) {
      扫模板片段();
      continue;
    }
    uint8_t c = 字(p_);
    if (c == ' ') {
      do ++p_;
      while (p_ < n_ && s_[p_] == ' ');
      continue;
    }
    if (顶_ == 2) {
      // A line feed inside an interpolation counts a line but yields no NL, so the expression may
      // span lines.
      if (c == '\n') {
        ++行_;
        ++p_;
        continue;
      }
      if (c == '{') 错(p_, 消息::插值内花括号);
      if (c == '}') {
        出(词种::TPLXPRD, "}", p_);
        弹模式();
        ++p_;
        continue;
      }
    }
    switch (字节类[c]) {
      case 空白:
        ++p_;
        continue;
      case 换行:
      case 分号:
        // A run of line feeds and semicolons gives one NL: "a;\n\nb" has a single NL between a and
        // b. It goes out before 行_ grows, so it carries the number of the line it ends.
        if (!尾是NL_) 出(词种::NL, {}, p_);
        if (c == '\n') ++行_;
        ++p_;
        continue;
      case 井号:
        break;
      case 斜杠:
        if (p_ + 1 < n_ && s_[p_ + 1] == '/') break;  // line comment
        if (p_ + 1 < n_ && s_[p_ + 1] == '*') {
          size_t 起 = p_;
          p_ += 2;
          bool 闭 = false;
          while (p_ + 1 < n_) {
            if (s_[p_] == '\n') ++行_;
            if (s_[p_] == '*' && s_[p_ + 1] == '/') {
              p_ += 2;
              闭 = true;
              break;
            }
            ++p_;
          }
          if (!闭) 错(起, 消息::块注释未闭合);
          continue;
        }
        goto 运算符;
      case 双引号:
        扫字符串(false);
        continue;
      case 小r:
        if (p_ + 1 < n_ && s_[p_ + 1] == '"') {
          扫字符串(true);
          continue;
        }
        扫词();
        continue;
      case 单引号:
        错(p_, 消息::单引号);
      case 反引号:
        出(词种::TPLSTART, "`", p_);
        压模式(1);
        ++p_;
        continue;
      case 艾特:
        if (试C块()) continue;
        goto 运算符;
      case 字母:
        扫词();
        continue;
      case 高位:
        // Only an ideograph starts a word here. 非法字符 does not return, so control never falls into
        // the number case.
        if (首长(s_, n_, p_) > 0) {
          扫词();
          continue;
        }
        非法字符();
      case 数字:
        扫数字();
        continue;
      case 点:
        if (p_ + 2 < n_ && s_[p_ + 1] == '.' && s_[p_ + 2] == '.') {
          出(词种::SPREAD, "...", p_);
          p_ += 3;
          continue;
        }
        if (p_ + 1 < n_ && 是数字(字(p_ + 1))) {
          std::string m(消息::前导小数点);
          m += s_[p_ + 1];
          错(p_, m);
        }
        goto 运算符;
      default:
      运算符:
        if (size_t k = 扫运算符()) {
          p_ += k;
          continue;
        }
        非法字符();
    }
    // Line comment: up to the line feed, which the next pass consumes.
    const void* lf = std::memchr(s_.data() + p_, '\n', n_ - p_);
    // Without a line feed the comment runs to the end of the text. Inside an interpolation the
    // skip also passes over any closing brace on the line.
    p_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - s_.data()) : n_;
  }
  // The stack starts with the single mode 0, so anything above it is a template still open.
  if (模式_.size() > 1) 错(n_, 消息::模板未闭合);
}

// The caller has checked that an identifier character starts at p_; 首长 would otherwise give 0.
void 扫描器::扫词() {
  size_t 起 = p_;
  size_t e = p_ + 首长(s_, n_, p_);
  for (;;) {
    while (e < n_ && ASCII续[字(e)]) ++e;
    if (e < n_ && 字(e) >= 0x80) {
      if (int k = 表意长(s_, n_, e)) {
        e += k;
        continue;
      }
    }
    break;
  }
  const size_t 长 = e - 起;
  std::string_view 词 = s_.substr(起, 长);
  词种 种 = 词种::IDENT;
  if (长 >= 关键字最短 && 长 <= 关键字最长) {
    词键 k;
    // The two loads read 16 bytes whatever the word's length, so they need that many left in the
    // text. They match 打包 only on a little-endian machine, where the first byte lands lowest.
    if (std::endian::native == std::endian::little && 起 + 16 <= n_) {
      std::memcpy(&k.低, s_.data() + 起, 8);
      std::memcpy(&k.高, s_.data() + 起 + 8, 8);
      if (长 < 8) {
        // Clears the bytes that follow the word: for length 2 the mask is 0xFFFF. From length 8 on
        // the low word is full, and a shift by 64 would be undefined.
        k.低 &= (uint64_t{1} << (8 * 长)) - 1;
        k.高 = 0;
      } else {
        k.高 = 长 == 8 ? 0 : k.高 & ((uint64_t{1} << (8 * (长 - 8))) - 1);
      }
    } else {
      k = 打包(词);
    }
    查关键字(k, 长, 种);
  }
  出(种, 词, 起);
  p_ = e;
}

// An "@C" line at the start of a line opens a raw C block up to the line
// "@C结束".  False when the "@" opens no block.
bool 扫描器::试C块() {
  if (!是行首(s_, p_) || p_ + 1 >= n_ || s_[p_ + 1] != 'C') return false;
  size_t q = p_ + 2;
  while (q < n_ && 是空白(字(q))) ++q;
  // Only blanks may stand between "@C" and its line feed. p_ is still untouched here, so the
  // caller can go on to read "@" as an operator.
  if (q >= n_ || s_[q] != '\n') return false;
  size_t 起 = p_;
  size_t 体 = q + 1;
  long long 止 = 找C块结束(s_, n_, 体);
  if (止 < 0) 错(起, 消息::C块未闭合);
  size_t e = static_cast<size_t>(止);
  // Goes out before the lines are counted, so the token carries the number of the "@C" line. The
  // body keeps its last line feed, because 止 is the start of the end line.
  出(词种::CBLOCK, s_.substr(体, e - 体), 起);
  size_t 续 = e;
  while (续 < n_ && s_[续] != '\n') ++续;
  if (续 < n_) ++续;
  for (size_t i = 起; i < 续; ++i)
    if (s_[i] == '\n') ++行_;
  p_ = 续;
  return true;
}

// Picks the most specific message: a hint for full-width punctuation, then the character itself,
// and the hexadecimal byte value only where no valid UTF-8 starts.
void 扫描器::非法字符() {
  解码结果 d = 解码验(s_, n_, p_);
  if (d.长 > 0) {
    std::string_view m = 全角消息(d.码点);
    if (!m.empty()) 错(p_, m);
    std::string t(消息::非法字符前);
    t += s_.substr(p_, d.长);
    t += 消息::非法字符后;
    错(p_, t);
  }
  std::string t(消息::非法字节前);
  t += 十六(字(p_));
  t += 消息::非法字节后;
  错(p_, t);
}

}  // namespace 词法器
