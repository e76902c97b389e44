// Near-name suggestions for undefined names: the byte-wise edit distance,
// the nearest candidate within distance 3, and the hint text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace 名提示 {

// Levenshtein distance over the UTF-8 bytes.
int 编辑距离(std::string_view a, std::string_view b);
// The same, or 上限 when the distance is 上限 or more; linear in the length.
int 编辑距离(std::string_view a, std::string_view b, int 上限);
// The first candidate at the smallest distance below 4, skipping 名 itself;
// the empty text when none.
std::string 最近名(std::string_view 名, const std::vector<std::string>& 候选);
// "。你是不是想写「建议」?" or the empty text.
std::string 提示后缀(std::string_view 建议);

// The candidates of both back ends, so that they give the same hints.
// Functions, then structs, of every module in table order.
template <class 模块表型>
std::vector<std::string> 全候选名(const 模块表型& 模块表) {
  std::vector<std::string> r;
  for (const auto& [名, m] : 模块表) {
    for (const auto& [f, 记] : m->函数表) r.push_back(std::string(f));
    for (const auto& [s, 记] : m->结构体表) r.push_back(std::string(s));
  }
  return r;
}

// A near name among the functions and structs.
template <class 模块表型>
std::string 建议名(std::string_view 名, const 模块表型& 模块表) {
  return 最近名(名, 全候选名(模块表));
}

// A near name among the names in scope, outermost first, then the
// functions and structs.
template <class 作用域型, class 模块表型>
std::string 建议变量名(std::string_view 名, const 作用域型& 作用域, const 模块表型& 模块表) {
  std::vector<std::string> r;
  for (const auto& s : 作用域)
    for (const auto& [k, v] : s) r.push_back(std::string(k));
  for (auto& n : 全候选名(模块表)) r.push_back(std::move(n));
  return 最近名(名, r);
}

}  // namespace 名提示
