// Helpers for the lexer tests: a compact print of a token list.
#pragma once
#include <string>
#include <string_view>

#include "frontend/lexer.h"
#include "support/compile_error.h"

namespace 词法测试 {

// Kinds whose value is always the same text (operators, punctuation and a
// few fixed tokens); their values are left out of the compact print.
inline bool 定值种(词种 k) {
  return (k >= 词种::LP && k <= 词种::RETARROW) || k == 词种::SPREAD || k == 词种::TPLSTART ||
         k == 词种::TPLXPRD;
}

// "KIND" or "KIND:value" per token, separated by spaces; the final EOF is left
// out, and so are the values of the fixed-value kinds.
inline std::string 简写(const 词元表& ts) {
  std::string r;
  for (const 词元& t : ts) {
    if (t.种 == 词种::EOF_) break;
    if (!r.empty()) r += ' ';
    r += 种名(t.种);
    if (!t.值.empty() && !定值种(t.种)) {
      r += ':';
      r += t.值;
    }
  }
  return r;
}

inline std::string 词(std::string_view 源) { return 简写(词法器::词法(源)); }

// The rendered error text of lexing the source, or "" when it lexes.
inline std::string 错(std::string_view 源) {
  try {
    词法器::词法(源);
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return {};
}

// Only the header line of the error (line:column: 错误:message).
inline std::string 错头(std::string_view 源) {
  std::string e = 错(源);
  return e.substr(0, e.find('\n'));
}

}  // namespace 词法测试
