// Scanners for operators, string literals, template text and numbers.
#include <charconv>
#include <cstring>
#include <system_error>

#include "frontend/lexer_impl.h"
#include "support/numtext.h"

namespace 词法器 {

// One operator or punctuation token at the position; returns the bytes it
// covers (3, 2 or 1), or 0 when none begins there.
size_t 扫描器::扫运算符() {
  uint8_t c = 字(p_);
  if (p_ + 1 < n_) {
    uint8_t d = 字(p_ + 1);
    // EOF_ stands here for "no two-byte match". A case that does not know the pair leaves it
    // alone, and control drops to the one-byte lookup below: "=x" yields only "=".
    词种 种 = 词种::EOF_;
    switch (c) {
      case '=':
        种 = d == '=' ? 词种::OP_EQ : d == '>' ? 词种::ARROW : 种;
        break;
      case '-':
        种 = d == '>' ? 词种::RETARROW : d == '=' ? 词种::OP_MINUSEQ : 种;
        break;
      case '!':
        if (d == '=') 种 = 词种::OP_NE;
        break;
      case '<':
      case '>':
        // A doubled "<" or ">" is settled at once because a third byte may belong to it. The
        // longest form wins, so "<<=" is one token of 3 bytes and not "<<" followed by "=".
        if (d == c) {
          bool 赋 = p_ + 2 < n_ && s_[p_ + 2] == '=';
          词种 k = c == '<' ? (赋 ? 词种::OP_SHLEQ : 词种::OP_SHL) : (赋 ? 词种::OP_SHREQ : 词种::OP_SHR);
          size_t 长 = 赋 ? 3 : 2;
          出(k, s_.substr(p_, 长), p_);
          return 长;
        }
        if (d == '=') 种 = c == '<' ? 词种::OP_LE : 词种::OP_GE;
        break;
      case '&':
        种 = d == '&' ? 词种::OP_ANDAND : d == '=' ? 词种::OP_ANDEQ : 种;
        break;
      case '|':
        种 = d == '|' ? 词种::OP_OROR : d == '=' ? 词种::OP_OREQ : 种;
        break;
      case '^':
        if (d == '=') 种 = 词种::OP_XOREQ;
        break;
      case '+':
        if (d == '=') 种 = 词种::OP_PLUSEQ;
        break;
      case '*':
        if (d == '=') 种 = 词种::OP_STAREQ;
        break;
      case '/':
        if (d == '=') 种 = 词种::OP_SLASHEQ;
        break;
      case '%':
        if (d == '=') 种 = 词种::OP_PERCENTEQ;
        break;
      default:
        break;
    }
    if (种 != 词种::EOF_) {
      出(种, s_.substr(p_, 2), p_);
      return 2;
    }
  }
  词种 种;
  // 单字符 sets 种 only when it returns true. The returned length is what tells the caller how far to
  // move.
  if (!单字符(c, 种)) return 0;
  出(种, s_.substr(p_, 1), p_);
  return 1;
}

// A plain ("...") or raw (r"...") string literal.
void 扫描器::扫字符串(bool 原始) {
  const size_t 起 = p_;
  // The token carries the line it starts on, while 行_ rises with each line feed inside the
  // literal, so the start is kept apart.
  const int32_t 起行 = 行_;
  size_t p = p_ + (原始 ? 2 : 1);
  std::string 值;
  bool 闭 = false;
  while (p < n_) {
    uint8_t c = 字(p);
    if (c == '"') {
      ++p;
      闭 = true;
      break;
    }
    if (c == '\n') {
      ++行_;
      值 += '\n';
      ++p;
      continue;
    }
    // Ordinary bytes are copied as one run. If the run is empty the byte must be a backslash,
    // since a quote and a line feed were handled above.
    size_t r = p;
    while (p < n_ && s_[p] != '"' && s_[p] != '\\' && s_[p] != '\n') ++p;
    if (p > r) {
      值.append(s_.data() + r, p - r);
      continue;
    }
    if (p >= n_) break;
    // A backslash.
    if (p + 1 >= n_) {
      ++p;  // the last source byte: dropped, the literal is unterminated
      break;
    }
    uint8_t e = 字(p + 1);
    // A raw literal keeps the backslash and the byte after it, so r"a\"b" has the value a\"b and
    // the inner quote does not close it. That second byte may be a line feed, which still has to
    // be counted.
    if (原始) {
      值.append(s_.data() + p, 2);
      if (e == '\n') ++行_;
      p += 2;
      continue;
    }
    char 出字;
    switch (e) {
      case 'n': 出字 = '\n'; break;
      case 't': 出字 = '\t'; break;
      case 'r': 出字 = '\r'; break;
      case '"': 出字 = '"'; break;
      case '\\': 出字 = '\\'; break;
      default: {
        // Decoding from the byte after the backslash lets the message quote a whole multi-byte
        // character; one byte is quoted when no positive length comes back. 错 must not return
        // here, as 出字 has no value on this path.
        解码结果 d = 解码验(s_, n_, p + 1);
        std::string m(消息::未知转义前);
        m += s_.substr(p + 1, d.长 > 0 ? d.长 : 1);
        m += 消息::未知转义后;
        错(p, m);
      }
    }
    值 += 出字;
    p += 2;
  }
  if (!闭) 错(起, 原始 ? 消息::原始字符串未闭合 : 消息::字符串未闭合);
  词元 t;
  t.行 = 起行;
  t.种 = 词种::STR;
  t.位 = static_cast<uint32_t>(起);
  {
    // p is one past the closing quote. For "ab" at offset 10, 内起 is 11 and p is 14, so the inner
    // source is 14 - 1 - 11 = 2 bytes.
    const size_t 内起 = 起 + (原始 ? 2 : 1);
    t.值 = 排_.持久(值, s_.substr(内起, p - 1 - 内起));
  }
  出(std::move(t));
  p_ = p;
}

// Template text from the position up to the next "${" or closing backquote.
void 扫描器::扫模板片段() {
  const size_t 起 = p_;
  const int32_t 起行 = 行_;
  size_t p = p_;
  std::string 值;
  enum { 未闭, 结束, 插值 } 结局 = 未闭;
  while (p < n_) {
    uint8_t c = 字(p);
    if (c == '`') {
      结局 = 结束;
      break;
    }
    // This test has to precede the run scan: a "$" also stops the run, and one without "{" is then
    // taken as plain text further down.
    if (c == '$' && p + 1 < n_ && s_[p + 1] == '{') {
      结局 = 插值;
      break;
    }
    size_t r = p;
    while (p < n_ && s_[p] != '`' && s_[p] != '$' && s_[p] != '\\' && s_[p] != '\n') ++p;
    if (p > r) {
      值.append(s_.data() + r, p - r);
      continue;
    }
    // Just the backquote and "$" are unescaped here. Any other backslash stays in the value, so \n
    // in a template remains two characters.
    if (c == '\\' && p + 1 < n_ && (s_[p + 1] == '`' || s_[p + 1] == '$')) {
      值 += s_[p + 1];
      p += 2;
      continue;
    }
    if (c == '\n') ++行_;
    值 += static_cast<char>(c);  // a line feed, a lone "$" or a lone backslash
    ++p;
  }
  // Empty text makes no token, so nothing stands between the two interpolations of `${a}${b}`.
  if (!值.empty()) {
    词元 t;
    t.行 = 起行;
    t.种 = 词种::TPLSTR;
    t.位 = static_cast<uint32_t>(起);
    t.值 = 排_.持久(值, s_.substr(起, p - 起));
    出(std::move(t));
  }
  // This call must not return, because the else branch below would treat unterminated text as the
  // start of an interpolation.
  if (结局 == 未闭) 错(起, 消息::模板未闭合);
  // The end takes the current mode off the stack, while "${" puts another on top of it. The
  // position moves past the one or two bytes of the delimiter.
  if (结局 == 结束) {
    出(词种::TPLEND, {}, p);
    弹模式();
    p_ = p + 1;
  } else {
    出(词种::TPLXPRE, {}, p);
    压模式(2);
    p_ = p + 2;
  }
}

namespace {
// Whether a decimal float text (digits, optional fraction, optional
// exponent) that does not fit a double lies above the range rather than
// below it: the sign of the decimal exponent of its first significant digit.
bool 上溢(std::string_view t) {
  long long 整位 = 0, 首 = -1, k = 0;
  size_t i = 0;
  bool 小数 = false;
  for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
    if (t[i] == '.') {
      小数 = true;
      continue;
    }
    if (!小数) ++整位;
    // 首 is the index of the first nonzero digit, counted with the point left out.
    if (首 < 0 && t[i] != '0') 首 = k;
    ++k;
  }
  long long 指 = 0;
  bool 负 = false;
  if (i < t.size()) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) 负 = t[i++] == '-';
    // Once 指 reaches 1000000000 further digits are ignored, which keeps it from overflowing. The
    // sign of the result still holds, as a literal has at most 4096 bytes.
    for (; i < t.size(); ++i)
      if (指 < 1000000000) 指 = 指 * 10 + (t[i] - '0');
  }
  // 1e400 gives 1 - 0 + 400 = 401, above the range; 0.001e-400 gives 1 - 3 - 400 = -402, below it.
  return 整位 - 首 + (负 ? -指 : 指) > 0;
}
}  // namespace

void 扫描器::扫数字() {
  const size_t S = p_;
  size_t P = S;
  // Prefixed integers: all 64 bits, read as two's complement.
  int 基 = 0;
  if (字(S) == '0' && S + 1 < n_) {
    switch (s_[S + 1]) {
      case 'x': case 'X': 基 = 16; break;
      case 'b': case 'B': 基 = 2; break;
      case 'o': case 'O': 基 = 8; break;
      default: break;
    }
  }
  if (基) {
    // 限 is the largest value that can be shifted by one more digit without losing a bit: its top
    // 4, 1 or 3 bits are clear. It is tested before the shift, and leading zeros cost nothing.
    const uint64_t 限 = 基 == 16 ? 0x0FFFFFFFFFFFFFFFull : 基 == 2 ? 0x7FFFFFFFFFFFFFFFull : 0x1FFFFFFFFFFFFFFFull;
    const int 移 = 基 == 16 ? 4 : 基 == 2 ? 1 : 3;
    uint64_t 值 = 0;
    int 位数 = 0;
    P = S + 2;
    while (P < n_) {
      uint8_t b = 字(P);
      int D = 数字值(b);
      if (b != '_' && (D < 0 || D >= 基)) break;
      if (P - S >= 4096) 错(S, 消息::数字过长);
      if (b == '_') {
        // A separator needs a digit of this base on both sides, so 0x_1 and a 0x1_ that ends the
        // source are both refused.
        if (位数 == 0 || P + 1 >= n_) 错(P, 消息::分隔符位置);
        int D2 = 数字值(字(P + 1));
        if (D2 < 0 || D2 >= 基) 错(P, 消息::分隔符位置);
        ++P;
        continue;
      }
      if (值 > 限) 错(S, 消息::整数太大);
      值 = (值 << 移) + static_cast<uint64_t>(D);
      ++位数;
      ++P;
    }
    if (位数 == 0) {
      std::string m(消息::缺少数字前);
      m += s_[S + 1];
      m += 消息::缺少数字后;
      错(S, m);
    }
    if (int L = 续长(s_, n_, P)) {
      std::string m(消息::数字后字符前);
      m += s_.substr(P, L);
      m += 消息::非法字符后;
      错(P, m);
    }
    char b[24];
    // The cast makes 0xFFFFFFFFFFFFFFFF come out as "-1". The longest text, that of the smallest
    // int64_t, has 20 characters and fits the buffer.
    auto r = std::to_chars(b, b + sizeof b, static_cast<int64_t>(值));
    出(词种::INT, std::string_view(b, r.ptr - b), S);
    p_ = P;
    return;
  }

  // Decimal integer or float.
  auto 数字串 = [&] {
    // P is captured by reference, so each call moves the shared end of the number. It is used for
    // the integer, fraction and exponent digits alike.
    while (P < n_) {
      uint8_t b = 字(P);
      if (是数字(b)) {
        ++P;
      } else if (b == '_') {
        if (P + 1 < n_ && 是数字(字(P + 1)))
          ++P;
        else
          错(P, 消息::分隔符位置);
      } else {
        break;
      }
    }
  };
  bool 浮 = false;
  数字串();
  // A point must be followed by a digit: 1.5 is a float, while "1." is an error rather than an
  // integer and a DOT.
  if (P + 1 < n_ && s_[P] == '.' && 是数字(字(P + 1))) {
    浮 = true;
    ++P;
    数字串();
  } else if (P < n_ && s_[P] == '.') {
    错(P, 消息::缺少小数位);
  }
  if (P < n_ && (s_[P] == 'e' || s_[P] == 'E')) {
    size_t Q = P + 1;
    if (Q < n_ && (s_[Q] == '+' || s_[Q] == '-')) ++Q;
    if (Q < n_ && 是数字(字(Q))) {
      浮 = true;
      P = Q;
      数字串();
    } else {
      错(P, 消息::缺少指数);
    }
  }
  if (int L = 续长(s_, n_, P)) {
    std::string m(消息::数字后字符前);
    m += s_.substr(P, L);
    m += 消息::非法字符后;
    错(P, m);
  }
  if (P - S > 4096) 错(S, 消息::数字过长);

  // T is the source spelling and C the same text without separators, which the conversion and the
  // magnitude checks need.
  std::string_view T = s_.substr(S, P - S);
  std::string C;
  if (T.find('_') == std::string_view::npos) {
    C.assign(T);
  } else {
    C.reserve(T.size());
    for (char ch : T)
      if (ch != '_') C += ch;
  }
  if (浮) {
    double F = 0;
    auto r = std::from_chars(C.data(), C.data() + C.size(), F);
    // from_chars reports too large and too small with the same code, so 上溢 tells them apart: 1e400
    // is an error, 1e-400 becomes 0.
    if (r.ec == std::errc::result_out_of_range) {
      if (上溢(C)) 错(S, 消息::浮点超范围);
      F = 0;  // below the smallest subnormal
    }
    词元 t;
    t.行 = 行_;
    t.种 = 词种::FLT;
    t.位 = static_cast<uint32_t>(S);
    t.值 = 排_.持久(浮点转串(F), T);
    排_.记原文(t.位, 排_.持久(C, T));
    出(std::move(t));
  } else if (最小整数幅值(C)) {
    // This magnitude is one above the largest int64_t, so it gets a kind of its own. The test must
    // come before 超范围, which would reject it.
    出(词种::INTMINMAG, "9223372036854775808", S);
  } else if (超范围(C)) {
    错(S, 消息::整数太大);
  } else {
    // Leading zeros go but the last digit stays: 007 becomes 7 and 000 becomes 0.
    size_t i = 0;
    while (i + 1 < C.size() && C[i] == '0') ++i;
    出(词种::INT, std::string_view(C).substr(i), S);
  }
  p_ = P;
}

}  // namespace 词法器
