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

int 编辑距离(std::string_view a, std::string_view b, int 上限) {
  const size_t n = a.size(), m = b.size();
  const size_t 带 = static_cast<size_t>(上限);
  if ((n > m ? n - m : m - n) >= 带) return 上限;
  // Only cells within 上限 of the diagonal can stay below it: a band, linear
  // in the length, so that long names cost no more than short ones.
  std::vector<int> 行(m + 1, 上限);
  for (size_t j = 0; j <= std::min(m, 带); ++j) 行[j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    const size_t 起 = i > 带 ? i - 带 : 1;
    const size_t 止 = std::min(m, i + 带);
    int 左上 = 行[起 - 1];
    行[起 - 1] = 起 == 1 ? std::min(static_cast<int>(i), 上限) : 上限;
    int 最小 = 行[起 - 1];
    for (size_t j = 起; j <= 止; ++j) {
      const int 上 = 行[j];
      行[j] = std::min({上 + 1, 行[j - 1] + 1, 左上 + (a[i - 1] == b[j - 1] ? 0 : 1), 上限});
      左上 = 上;
      最小 = std::min(最小, 行[j]);
    }
    if (最小 >= 上限) return 上限;
  }
  return std::min(行[m], 上限);
}

std::string 最近名(std::string_view 名, const std::vector<std::string>& 候选) {
  std::string 最佳;
  int 限 = 4;
  for (const auto& c : 候选) {
    if (c == 名) continue;
    int d = 编辑距离(名, c, 限);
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
