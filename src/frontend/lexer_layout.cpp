// Layout: full-width punctuation messages, line joining, indentation to
// INDENT/DEDENT, and the decimal magnitude checks of integer literals.
#include <array>

#include "frontend/lexer_impl.h"

namespace 词法器 {

std::string_view 全角消息(int32_t 码点) {
  struct 项 {
    int32_t 码点;
    std::string_view 消息;
  };
  static constexpr 项 全角表[] = {
      {0xFF0C, "非法字符「，」,请使用半角 ','"},
      {0xFF1B, "非法字符「;」,请使用半角 ';'"},
      {0xFF1A, "非法字符「:」,请使用半角 ':'"},
      {0xFF08, "非法字符「(」,请使用半角 '('"},
      {0xFF09, "非法字符「)」,请使用半角 ')'"},
      {0xFF5B, "非法字符「{」,请使用半角 '{'"},
      {0xFF5D, "非法字符「}」,请使用半角 '}'"},
      {0x201C, "非法字符「“」,请使用半角双引号 \""},
      {0x201D, "非法字符「”」,请使用半角双引号 \""},
      {0x2018, "非法字符「‘」,请使用半角双引号 \""},
      {0x2019, "非法字符「’」,请使用半角双引号 \""},
      {0x3001, "非法字符「、」,中文顿号不能作分隔符,请使用半角 ','"},
      {0x3002, "非法字符「。」——语句结尾请直接换行,不要使用句号"},
      {0xFF01, "非法字符「!」,请使用半角 '!'(逻辑非也可写「非」)"},
      {0xFF1F, "非法字符「?」"},
      {0xFF1D, "非法字符「=」,请使用半角 '='"},
      {0xFF0B, "非法字符「+」,请使用半角 '+'"},
      {0xFF0D, "非法字符「-」,请使用半角 '-'"},
      {0xFF0A, "非法字符「*」,请使用半角 '*'"},
      {0xFF0F, "非法字符「/」,请使用半角 '/'"},
  };
  for (const 项& e : 全角表)
    if (e.码点 == 码点) return e.消息;
  return {};
}

bool 行首(std::string_view s, size_t 位) {
  for (size_t p = 位; p > 0 && s[p - 1] != '\n'; --p)
    if (s[p - 1] != ' ' && s[p - 1] != '\t') return false;
  return true;
}

int 缩进宽(std::string_view s, size_t 位) {
  size_t p = 位;
  while (p > 0 && s[p - 1] != '\n') --p;
  int w = 0;
  for (; p < 位; ++p) {
    if (s[p] == ' ')
      ++w;
    else if (s[p] == '\t')
      w = w + 8 - w % 8;
    else
      break;
  }
  return w;
}

namespace {
constexpr std::string_view 上限 = "9223372036854775807";
constexpr std::string_view 最小幅值 = "9223372036854775808";

std::string_view 有效数字(std::string_view d) {
  size_t i = 0;
  while (i + 1 < d.size() && d[i] == '0') ++i;
  return d.substr(i);
}
}  // namespace

bool 超范围(std::string_view 数字) {
  std::string_view d = 有效数字(数字);
  if (d.size() != 上限.size()) return d.size() > 上限.size();
  return d > 上限;
}

bool 最小整数幅值(std::string_view 数字) { return 有效数字(数字) == 最小幅值; }

// ---- the layout filter ----------------------------------------------------
namespace {
// A line that ends with one of these kinds continues on the next line.
constexpr std::array<bool, 词种数> 建删后表() {
  std::array<bool, 词种数> t{};
  for (词种 k : {词种::OP_PLUS, 词种::OP_MINUS, 词种::OP_STAR, 词种::OP_SLASH, 词种::OP_PERCENT,
                 词种::OP_LT, 词种::OP_LE, 词种::OP_GT, 词种::OP_GE, 词种::OP_EQ, 词种::OP_NE,
                 词种::OP_ANDAND, 词种::OP_OROR, 词种::OP_BANG, 词种::OP_ASSIGN, 词种::COMMA,
                 词种::LP, 词种::LBR, 词种::LB, 词种::DOT, 词种::OP_AMP, 词种::KW_AND, 词种::KW_OR,
                 词种::KW_NOT, 词种::KW_FROM, 词种::KW_TO})
    t[static_cast<size_t>(k)] = true;
  return t;
}
constexpr std::array<bool, 词种数> 删后表 = 建删后表();

// A line that begins with one of these kinds continues the previous line
// (else and elif only drop the line end; their indentation still counts).
constexpr std::array<bool, 词种数> 建删前表() {
  std::array<bool, 词种数> t{};
  for (词种 k : {词种::RP, 词种::RBR, 词种::RB, 词种::KW_ELSE, 词种::KW_ELIF, 词种::KW_FROM, 词种::KW_TO})
    t[static_cast<size_t>(k)] = true;
  return t;
}
constexpr std::array<bool, 词种数> 删前表 = 建删前表();

bool 是排版种(词种 k) { return k == 词种::NL || k == 词种::INDENT || k == 词种::DEDENT; }
}  // namespace

排版器::排版器(std::string_view 字节, 词元表& 出) : 字节_(字节), 出_(出) {}

void 排版器::造(词种 种, int32_t 行, uint32_t 位) {
  词元& r = 出_.emplace_back();
  r.行 = 行;
  r.种 = 种;
  r.位 = 位;
}

void 排版器::出错(uint32_t 位, std::string_view 消息) {
  失效_ = true;
  错位_ = 位;
  错消息_ = 消息;
}

void 排版器::推(词元&& t) {
  if (失效_) return;
  if (t.种 == 词种::NL) {
    收NL(t.行, t.位);
    return;
  }
  if (有待NL_) {
    处理行尾(true, t.种, t.行, t.位);
    if (失效_) return;
  }
  词种 种 = t.种;
  uint32_t 位 = t.位;
  括号前(种, t.行, 位);
  出_.push_back(std::move(t));
  括号后(种, 位);
}

void 排版器::收NL(int32_t 行, uint32_t 位) {
  末行_ = 行;
  末位_ = 位;
  有末_ = true;
  if (有待NL_) return;  // a further NL of the same run
  // Inside brackets line ends vanish, unless an arrow may open a block.
  if (括号深_ != 境深_ && 箭头位_ < 0) return;
  // Nothing to end, or the line continues after its last token.
  if (出_.empty()) return;
  词种 前 = 出_.back().种;
  if (是排版种(前) || 删后表[static_cast<size_t>(前)]) return;
  有待NL_ = true;
  待行_ = 行;
  待位_ = 位;
}

// The kept line end (the pending NL) meets the next token, or the end.
void 排版器::处理行尾(bool 有下, 词种 下种, int32_t 下行, uint32_t 下位) {
  有待NL_ = false;
  int 宽 = -1;
  if (有下 && 行首(字节_, 下位)) 宽 = 缩进宽(字节_, 下位);
  bool 关境 = 境深_ > 0 && 括号深_ == 境深_ && 宽 >= 0 && 宽 <= 栈_.front();
  enum { 保留, 并行, 去否则 } 决定 = 保留;
  if (有下 && 箭头位_ < 0 && !关境 && 删前表[static_cast<size_t>(下种)])
    决定 = 下种 == 词种::KW_ELSE || 下种 == 词种::KW_ELIF ? 去否则 : 并行;
  if (决定 == 保留) 造(词种::NL, 待行_, 待位_);

  if (箭头位_ >= 0) {
    int 底 = 缩进宽(字节_, static_cast<size_t>(箭头位_));
    箭头位_ = -1;
    if (宽 <= 底) return;
    存境_.push_back({境深_, std::move(栈_)});
    栈_.assign(1, 底);
    境深_ = 括号深_;
  }
  if (宽 < 0 || 决定 == 并行) return;

  // Layout tokens take the line and position of the next line's first token.
  int32_t L = 下行;
  uint32_t P = 下位;
  while (境深_ > 0 && 括号深_ == 境深_ && 宽 <= 栈_.front()) {
    for (size_t k = 栈_.size(); k > 1; --k) {
      造(词种::DEDENT, L, P);
      --层数_;
    }
    境 e = std::move(存境_.back());
    存境_.pop_back();
    境深_ = e.深;
    栈_ = std::move(e.栈);
  }
  if (括号深_ != 境深_) return;
  if (宽 > 栈_.back()) {
    if (层数_ >= 256) return 出错(P, 消息::缩进过深);
    造(词种::INDENT, L, P);
    栈_.push_back(宽);
    ++层数_;
  } else if (宽 < 栈_.back()) {
    while (栈_.size() > 1 && 栈_.back() > 宽) {
      造(词种::DEDENT, L, P);
      栈_.pop_back();
      --层数_;
    }
    if (栈_.back() != 宽) return 出错(P, 消息::缩进不匹配);
  }
}

// A closing bracket fell below the depth at which an arrow block opened:
// the block ends here, as if its bracket stood on a line of its own.
void 排版器::提前关境(int32_t 行, uint32_t 位) {
  while (境深_ > 0 && 括号深_ < 境深_) {
    if (!是排版种(出_.back().种)) 造(词种::NL, 行, 位);
    for (size_t k = 栈_.size(); k > 1; --k) {
      造(词种::DEDENT, 行, 位);
      --层数_;
    }
    境 e = std::move(存境_.back());
    存境_.pop_back();
    境深_ = e.深;
    栈_ = std::move(e.栈);
  }
}

void 排版器::结束() {
  if (失效_) return;
  if (有待NL_) 处理行尾(false, 词种::EOF_, 0, 0);
  int32_t L = 有末_ ? 末行_ : 1;
  uint32_t P = 有末_ ? 末位_ : 0;
  if (出_.empty() || (出_.back().种 != 词种::NL && 出_.back().种 != 词种::DEDENT))
    造(词种::NL, L, P);
  for (size_t k = 栈_.size(); k > 1; --k) 造(词种::DEDENT, L, P);
  while (!存境_.empty()) {
    for (size_t k = 存境_.back().栈.size(); k > 1; --k) 造(词种::DEDENT, L, P);
    存境_.pop_back();
  }
  造(词种::EOF_, L, P);
}

}  // namespace 词法器
