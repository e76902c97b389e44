// Diagnostics of the lexer: the three-line error text and token descriptions.
#include <array>

#include "frontend/lexer_impl.h"
#include "support/compile_error.h"

namespace 词法器 {

// Works byte by byte. The unsigned cast matters where char is signed: bytes of multi-byte
// characters would otherwise compare below 32 and be replaced.
std::string 清洗文本(std::string_view 文本) {
  std::string r(文本);
  for (char& c : r) {
    uint8_t b = static_cast<uint8_t>(c);
    if ((b < 32 && b != 9 && b != 10) || b == 127) c = '?';
  }
  return r;
}

// Keeps two horizontal measures: C counts characters for the header, W counts terminal columns for
// the caret. For the text "变x" with position 3, C is 2 and W is 2, so the header starts "1:2:" and
// the caret stands under x after four spaces of margin and two of padding.
std::string 渲染(std::string_view B, long long 位置, std::string_view 消息) {
  const size_t N = B.size();
  long long p = 位置;
  if (p > static_cast<long long>(N)) p = static_cast<long long>(N);
  if (p < 0) p = 0;
  const size_t P = static_cast<size_t>(p);

  long long L = 1;
  size_t S = 0;
  for (size_t i = 0; i < P; ++i)
    if (B[i] == '\n') {
      ++L;
      S = i + 1;
    }
  long long C = 1;
  for (size_t j = S; j < P; ++C) {
    // Decoding stops at P, so when the position falls inside a character, its leading bytes count
    // one by one. An invalid byte also counts as one column, which keeps the loop moving.
    int n = 解码验(B, P, j).长;
    j += n > 0 ? n : 1;
  }
  size_t E = S;
  while (E < N && B[E] != '\n') ++E;
  size_t K = E - S;
  // The limit counts bytes, not characters; the ellipsis comes on top of the 200.
  bool 截 = K > 200;
  if (截) K = 200;
  std::string 摘 = 清洗文本(B.substr(S, K));
  if (截) 摘 += "…";
  size_t W = 0;
  for (size_t k = S; k < P;) {
    // Here the limit is the whole text, so a character that straddles P adds its full width.
    解码结果 d = 解码验(B, N, k);
    if (d.长 > 0) {
      W += 宽(d.码点);
      k += d.长;
    } else {
      W += 1;
      k += 1;
    }
  }

  std::string r = std::to_string(L);
  r += ':';
  r += std::to_string(C);
  r += ": 错误:";
  // The message can quote source bytes, so it is cleaned like the excerpt.
  r += 清洗文本(消息);
  r += "\n    ";
  r += 摘;
  r += "\n    ";
  r.append(W, ' ');
  r += '^';
  return r;
}

void 报错(std::string_view 字节, long long 位置, std::string_view 消息) {
  throw 编译错误(渲染(字节, 位置, 消息));
}

namespace {
constexpr 描述项 描述条目[] = {
    {词种::KW_VAR, "变量"},
    {词种::KW_CONST, "常量"},
    {词种::KW_FUNC, "函数"},
    {词种::KW_STRUCT, "结构体"},
    {词种::KW_SELECT, "选择"},
    {词种::KW_RETURN, "返回"},
    {词种::KW_IF, "如果"},
    {词种::KW_ELIF, "否则如果"},
    {词种::KW_ELSE, "否则"},
    {词种::KW_TRUE, "真"},
    {词种::KW_FALSE, "假"},
    {词种::KW_AND, "与"},
    {词种::KW_OR, "或"},
    {词种::KW_NOT, "非"},
    {词种::KW_FOR, "循环"},
    {词种::KW_FROM, "从"},
    {词种::KW_TO, "到"},
    {词种::KW_WHILE, "当"},
    {词种::KW_BREAK, "跳出"},
    {词种::KW_CONTINUE, "继续"},
    {词种::KW_GO, "启动"},
    {词种::KW_IN, "在"},
    {词种::KW_IMPORT, "引入"},
    {词种::KW_TRY, "尝试"},
    {词种::KW_CATCH, "捕捉"},
    {词种::KW_FINALLY, "最终"},
    {词种::OP_ASSIGN, "="},
    {词种::OP_EQ, "=="},
    {词种::OP_NE, "!="},
    {词种::OP_LT, "<"},
    {词种::OP_LE, "<="},
    {词种::OP_GT, ">"},
    {词种::OP_GE, ">="},
    {词种::OP_PLUS, "+"},
    {词种::OP_MINUS, "-"},
    {词种::OP_STAR, "*"},
    {词种::OP_SLASH, "/"},
    {词种::OP_PERCENT, "%"},
    {词种::OP_PLUSEQ, "+="},
    {词种::OP_MINUSEQ, "-="},
    {词种::OP_STAREQ, "*="},
    {词种::OP_SLASHEQ, "/="},
    {词种::OP_PERCENTEQ, "%="},
    {词种::OP_ANDEQ, "&="},
    {词种::OP_OREQ, "|="},
    {词种::OP_XOREQ, "^="},
    {词种::OP_SHLEQ, "<<="},
    {词种::OP_SHREQ, ">>="},
    {词种::OP_ANDAND, "&&"},
    {词种::OP_OROR, "||"},
    {词种::OP_BANG, "!"},
    {词种::OP_AMP, "&"},
    {词种::OP_PIPE, "|"},
    {词种::OP_CARET, "^"},
    {词种::OP_TILDE, "~"},
    {词种::OP_SHL, "<<"},
    {词种::OP_SHR, ">>"},
    {词种::LP, "("},
    {词种::RP, ")"},
    {词种::LB, "{"},
    {词种::RB, "}"},
    {词种::COMMA, ","},
    {词种::LBR, "["},
    {词种::RBR, "]"},
    {词种::COLON, ":"},
    {词种::DOT, "."},
    {词种::ARROW, "=>"},
};
// Ties the table to the entry count stated in the header; adding a kind means changing both.
static_assert(sizeof(描述条目) / sizeof(描述条目[0]) == 67);

// Turns the list into a direct lookup by kind. Kinds without an entry keep an empty text, which 描述
// takes as having no display text.
constexpr std::array<std::string_view, 词种数> 建描述索引() {
  std::array<std::string_view, 词种数> t{};
  for (const 描述项& e : 描述条目) t[static_cast<size_t>(e.种)] = e.文本;
  return t;
}
constexpr std::array<std::string_view, 词种数> 描述索引 = 建描述索引();

// The cut comes after joining, so a long value pushes out the closing mark: "标识符「" takes 12 bytes,
// and a name of 147 bytes or more fills the rest of the 159.
std::string 接(std::initializer_list<std::string_view> 段) {
  std::string r;
  for (std::string_view x : 段) r += x;
  return 裁描述(r);
}
}  // namespace

// The span points at static storage and stays valid for the whole run.
std::span<const 描述项> 描述表() { return 描述条目; }

std::string 裁描述(std::string_view 文本) {
  return std::string(文本.substr(0, 159));
}

// Kinds that show their value or have no entry in 描述条目 are answered in the switch; the rest go
// through the index.
std::string 描述(const 词元& t) {
  switch (t.种) {
    case 词种::EOF_: return "文件结束";
    case 词种::NL: return "换行";
    case 词种::IDENT: return 接({"标识符「", t.值, "」"});
    case 词种::INT: return 接({"整数 ", t.值});
    case 词种::FLT: return 接({"浮点 ", t.值});
    case 词种::STR: return 接({"字符串 \"", t.值, "\""});
    case 词种::TPLSTART: return "模板开始 `";
    case 词种::TPLSTR: return 接({"模板字面 \"", t.值, "\""});
    case 词种::TPLXPRE: return "插值开始 ${";
    case 词种::TPLXPRD: return "插值结束 }";
    case 词种::TPLEND: return "模板结束 `";
    case 词种::INDENT: return "缩进↑";
    case 词种::DEDENT: return "缩进↓";
    case 词种::AT: return "@";
    case 词种::CBLOCK: return "C 块";
    default: break;
  }
  size_t k = static_cast<size_t>(t.种);
  // The bound check comes first so that an out-of-range kind ends in "?" rather than reading past
  // the array.
  if (k < 描述索引.size() && !描述索引[k].empty()) return std::string(描述索引[k]);
  return "?";
}

}  // namespace 词法器
