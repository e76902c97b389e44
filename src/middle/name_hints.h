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

}  // namespace 名提示
