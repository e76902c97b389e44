// Doc comment blocks: the line helpers, the block head test, cleaning of
// one comment line, collecting a block and matching tag lines.
#include "doc/doc.h"
#include "support/utf8.h"

namespace 文档生成 {
namespace {
bool 是空格或制表(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string 右去空白(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
  return std::string(s.substr(0, n));
}

long long 缩进宽(std::string_view 行) {
  long long w = 0;
  for (char c : 行) {
    if (c == ' ')
      ++w;
    else if (c == '\t')
      w += 8 - w % 8;
    else
      break;
  }
  return w;
}

long long 首个空白(std::string_view s) {
  const std::size_t i = s.find_first_of(" \t");
  if (i == std::string_view::npos) return -1;
  return static_cast<long long>(码点位置(s, i));
}

std::string 截名(std::string_view s) {
  return std::string(s.substr(0, s.find_first_of(" \t([{:\r")));
}

bool 是文档头(std::string_view 行) { return 去空白(行).starts_with("/**"); }

std::string 清文档行(std::string_view 行) {
  std::size_t i = 0;
  while (i < 行.size() && 是空格或制表(行[i])) ++i;
  if (i < 行.size() && 行[i] == '*') {
    ++i;
    if (i < 行.size() && 行[i] == ' ') ++i;
  }
  return 右去空白(行.substr(i));
}

块记录 收集文档(const std::vector<std::string>& L, std::size_t s) {
  块记录 r;
  // Appends the cleaned segment unless it is blank.
  auto 收段 = [&](std::string_view 段) {
    if (!去空白(段).empty()) r.行们.push_back(清文档行(段));
  };
  const std::string_view O = 去空白(L[s]);
  // The marker "/**" is three ASCII bytes, so byte and code-point positions
  // agree up to it.
  const std::size_t p = O.find("*/");
  if (p != std::string_view::npos) {
    if (p > 3) 收段(O.substr(3, p - 3));
    r.尾 = s;
    return r;
  }
  if (O.size() > 3) 收段(O.substr(3));
  for (std::size_t j = s + 1; j < L.size(); ++j) {
    const std::string_view T = 去空白(L[j]);
    const std::size_t q = T.find("*/");
    if (q != std::string_view::npos) {
      if (q > 0) 收段(T.substr(0, q));
      r.尾 = j;
      return r;
    }
    r.行们.push_back(清文档行(L[j]));
  }
  r.尾 = L.empty() ? 0 : L.size() - 1;
  return r;
}

std::optional<std::string> 取标签(std::string_view 行, std::initializer_list<std::string_view> 标签词) {
  for (std::string_view W : 标签词) {
    if (行 == W) return std::string();
    if (行.size() > W.size() && 行.starts_with(W) && 是空格或制表(行[W.size()]))
      return std::string(去空白(行.substr(W.size())));
  }
  return std::nullopt;
}

}  // namespace 文档生成
