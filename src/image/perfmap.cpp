/*
 * Derives function sizes for a perf map from label offsets alone: a function runs to the next
 * listed one, the last to the end of the code.
 */
#include "image/perfmap.h"

#include <algorithm>
#include <vector>

#include "image/output.h"

namespace 映像 {

std::string 映射十六进制(int64_t n) {
  if (n == 0) return "0";
  char b[16];
  int i = 16;
  // Filled from the back; 16 digits hold 64 bits, and a negative value prints as its unsigned
  // pattern.
  for (uint64_t v = static_cast<uint64_t>(n); v > 0; v >>= 4) b[--i] = "0123456789abcdef"[v & 15];
  return std::string(b + i, b + 16);
}

std::string 符号表文本(std::span<const 符号项> 标, int64_t 码长, int64_t 代码绝对基) {
  std::vector<符号项> 项;
  for (const auto& t : 标)
    if (t.名.starts_with("fn:")) 项.push_back(t);
  // Stability keeps labels at one offset in insertion order, which decides the one listed.
  std::stable_sort(项.begin(), 项.end(), [](const 符号项& a, const 符号项& b) { return a.偏移 < b.偏移; });

  std::string 文;
  for (size_t i = 0; i < 项.size(); ++i) {
    const int64_t 始 = 项[i].偏移;
    const int64_t 末 = i + 1 < 项.size() ? 项[i + 1].偏移 : 码长;
    if (末 <= 始) continue;  // of several functions at one offset only the last is listed
    文 += 映射十六进制(代码绝对基 + 始);
    文 += ' ';
    文 += 映射十六进制(末 - 始);
    文 += ' ';
    // "fn:a:b c" becomes "a.b_c".
    for (char c : 项[i].名.substr(3)) 文 += c == ':' ? '.' : c == ' ' ? '_' : c;
    文 += '\n';
  }
  return 文;
}

void 写符号表(const std::string& 路径, std::span<const 符号项> 标, int64_t 码长, int64_t 代码绝对基) {
  const std::string 文 = 符号表文本(标, 码长, 代码绝对基);
  写文件(路径, {reinterpret_cast<const uint8_t*>(文.data()), 文.size()});
}

}  // namespace 映像
