#include "middle/name_hints.h"

#include <algorithm>

namespace 名提示 {

int 编辑距离(std::string_view a, std::string_view b) {
  std::vector<int> 行(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) 行[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int 左上 = 行[0];
    行[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      int 上 = 行[j];
      行[j] = std::min({行[j] + 1, 行[j - 1] + 1, 左上 + (a[i - 1] == b[j - 1] ? 0 : 1)});
      左上 = 上;
    }
  }
  return 行[b.size()];
}

std::string 最近名(std::string_view 名, const std::vector<std::string>& 候选) {
  std::string 最佳;
  int 限 = 4;
  for (const auto& c : 候选) {
    if (c == 名) continue;
    int d = 编辑距离(名, c);
    if (d < 限) {
      限 = d;
      最佳 = c;
    }
  }
  return 最佳;
}

std::string 提示后缀(std::string_view 建议) {
  if (建议.empty()) return {};
  return std::string("。你是不是想写「").append(建议).append("」?");
}

}  // namespace 名提示
