// Token records of the lexer: the 86 kinds and the record itself.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#define TOVIK_TOKEN_KINDS(X)                                                          \
  /* keywords (27) */                                                                  \
  X(KW_VAR) X(KW_CONST) X(KW_FUNC) X(KW_STRUCT) X(KW_RETURN) X(KW_IF) X(KW_ELIF)      \
  X(KW_ELSE) X(KW_TRUE) X(KW_FALSE) X(KW_NIL) X(KW_AND) X(KW_OR) X(KW_NOT) X(KW_FOR)  \
  X(KW_FROM) X(KW_TO) X(KW_IN) X(KW_WHILE) X(KW_IMPORT) X(KW_TRY) X(KW_SELECT)        \
  X(KW_CATCH) X(KW_FINALLY) X(KW_BREAK) X(KW_CONTINUE) X(KW_GO)                       \
  /* single characters (23) */                                                         \
  X(LP) X(RP) X(LBR) X(RBR) X(LB) X(RB) X(COMMA) X(DOT) X(COLON) X(AT) X(OP_PLUS)     \
  X(OP_MINUS) X(OP_STAR) X(OP_SLASH) X(OP_PERCENT) X(OP_ASSIGN) X(OP_LT) X(OP_GT)     \
  X(OP_BANG) X(OP_AMP) X(OP_PIPE) X(OP_CARET) X(OP_TILDE)                             \
  /* multi-character operators (20) */                                                 \
  X(OP_EQ) X(OP_NE) X(OP_LE) X(OP_GE) X(OP_SHL) X(OP_SHR) X(OP_SHLEQ) X(OP_SHREQ)     \
  X(OP_ANDAND) X(OP_OROR) X(OP_PLUSEQ) X(OP_MINUSEQ) X(OP_STAREQ) X(OP_SLASHEQ)       \
  X(OP_PERCENTEQ) X(OP_ANDEQ) X(OP_OREQ) X(OP_XOREQ) X(ARROW) X(RETARROW)             \
  /* words, literals, blocks, templates and layout (16) */                             \
  X(IDENT) X(INT) X(INTMINMAG) X(FLT) X(STR) X(CBLOCK) X(SPREAD) X(TPLSTART)          \
  X(TPLSTR) X(TPLXPRE) X(TPLXPRD) X(TPLEND) X(NL) X(INDENT) X(DEDENT) X(EOF_)

enum class 词种 : uint8_t {
#define TOVIK_X(k) k,
  TOVIK_TOKEN_KINDS(TOVIK_X)
#undef TOVIK_X
};

inline constexpr int 词种数 = 86;

// The kind's name as the lexer writes it in `种` ("KW_IF", "IDENT", ...;
// the end token, named EOF_ in C++ because of the C macro, is "EOF").
std::string_view 种名(词种 k);

// One token.  `值` is the token's text or value for its kind: a view into the
// source text when the bytes stand there as they are, otherwise into the token
// list's own store.  A token list therefore refers to the source text it was
// made from: keep that text alive while the tokens are in use.  A FLT token's
// literal as written (separators removed) is kept by the list: 词元表::原文.
struct 词元 {
  std::string_view 值;
  int32_t 行 = 1;
  uint32_t 位 = 0;
  词种 种 = 词种::EOF_;
};
static_assert(sizeof(词元) == 32);

// Append-only byte store whose views stay valid for its whole life.
class 文本仓 {
 public:
  文本仓() = default;
  文本仓(文本仓&&) noexcept = default;
  文本仓& operator=(文本仓&&) noexcept = default;
  std::string_view 存(std::string_view s);

 private:
  std::vector<std::unique_ptr<char[]>> 块_;
  char* 尾_ = nullptr;
  size_t 余_ = 0;
};

// The token list, with the store of the values that are not source slices
// and the written text of every FLT token.  Move-only: the views of its
// tokens point into its store.
struct 词元表 : std::vector<词元> {
  using std::vector<词元>::vector;
  文本仓 仓;
  // (位, 原文) of the FLT tokens, in increasing 位.
  std::vector<std::pair<uint32_t, std::string_view>> 原文表;

  // The literal as written, separators removed, of a FLT token; empty for
  // any other token.
  std::string_view 原文(const 词元& t) const;
};
