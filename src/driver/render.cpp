// Compile errors as the user reads them.
#include <algorithm>
#include <limits>

#include "driver/driver.h"
#include "support/files.h"
#include "support/utf8.h"

namespace 原生驱动 {
namespace {
constexpr std::string_view 模块前缀 = "模块「";
constexpr std::string_view 右括 = "」";
constexpr std::string_view 左括 = "「";
constexpr std::string_view 行首 = "第 ";
constexpr std::string_view 行尾 = " 行:";

inline bool 是空白(char c) { return c == ' ' || c == '\t'; }

// Blanks around, an optional "-", at least one digit; nothing else, and the
// value within 64 bits.
std::optional<long long> 串转整数(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && 是空白(s[i])) ++i;
  const bool 负 = i < s.size() && s[i] == '-';
  if (负) ++i;
  const std::size_t 数起 = i;
  unsigned long long 值 = 0;
  const unsigned long long 上限 =
      负 ? 1ULL + static_cast<unsigned long long>(std::numeric_limits<long long>::max())
         : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    if (值 > (上限 - d) / 10) return std::nullopt;
    值 = 值 * 10 + d;
    ++i;
  }
  if (i == 数起) return std::nullopt;
  while (i < s.size() && 是空白(s[i])) ++i;
  if (i != s.size()) return std::nullopt;
  return 负 ? static_cast<long long>(0ULL - 值) : static_cast<long long>(值);
}

// Line 行号 (from 1) of the file, or nothing when it cannot be read or the
// file has no such line.  A file ending in a line feed has an empty last line.
std::optional<std::string> 源行(const std::string& 路径, long long 行号) {
  if (行号 < 1) return std::nullopt;
  std::string 内容;
  try {
    内容 = 读文件(路径);
  } catch (...) {
    return std::nullopt;
  }
  std::size_t 起 = 0;
  for (long long k = 1; k < 行号; ++k) {
    const std::size_t 换 = 内容.find('\n', 起);
    if (换 == std::string::npos) return std::nullopt;
    起 = 换 + 1;
  }
  const std::size_t 止 = std::min(内容.find('\n', 起), 内容.size());
  std::string 行 = 内容.substr(起, 止 - 起);
  if (!行.empty() && 行.back() == '\r') 行.pop_back();
  return 行;
}
}  // namespace

std::string 清洗诊断(std::string_view 行) {
  std::string r(行);
  for (char& c : r) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != 0x09) || b == 0x7F) c = '?';
  }
  return r;
}

std::string 渲染编译错(std::string_view 源路径, std::string_view 消息) {
  std::string_view 显示路径 = 源路径;
  std::string_view 正文 = 消息;
  if (消息.starts_with(模块前缀)) {
    const std::size_t 闭 = 消息.find(右括);
    if (闭 != std::string_view::npos) {
      显示路径 = 消息.substr(模块前缀.size(), 闭 - 模块前缀.size());
      正文 = 消息.substr(闭 + 右括.size());
    }
  }

  auto 回退 = [&] {
    if (显示路径 != 源路径) return std::string(显示路径) + ":" + std::string(正文);
    return std::string(源路径) + ":" + std::string(消息);
  };

  if (!正文.starts_with(行首)) return 回退();
  const std::size_t 尾 = 正文.find(行尾);
  // Needs at least one character between "第 " and " 行:".
  if (尾 == std::string_view::npos || 尾 <= 行首.size()) return 回退();
  const std::optional<long long> 行号 = 串转整数(正文.substr(行首.size(), 尾 - 行首.size()));
  if (!行号) return 回退();
  std::string_view 细节 = 正文.substr(尾 + 行尾.size());
  if (细节.starts_with(' ')) 细节.remove_prefix(1);

  const std::string 头 = std::string(显示路径) + ":" + std::to_string(*行号);
  const std::optional<std::string> 原行 = 源行(std::string(显示路径), *行号);
  if (!原行) return 头 + ": 错误:" + std::string(细节);
  const std::string 行 = 清洗诊断(*原行);

  // The caret goes under the first name in corner brackets, else under the
  // first character that is not a blank.
  std::size_t 列 = 0;  // in code points
  const std::size_t 开 = 细节.find(左括);
  if (开 != std::string_view::npos) {
    const std::string_view 后 = 细节.substr(开 + 左括.size());
    const std::size_t 闭 = 后.find(右括);
    if (闭 != std::string_view::npos && 闭 > 0) {
      const std::size_t 处 = 行.find(后.substr(0, 闭));
      if (处 != std::string::npos) 列 = 码点位置(行, 处);
    }
  }
  if (列 == 0)
    while (列 < 行.size() && 是空白(行[列])) ++列;
  const std::size_t 缩进 =
      static_cast<std::size_t>(显示宽度(std::string_view(行).substr(0, 码点偏移(行, 列))));

  std::string r = 头 + ":" + std::to_string(列 + 1) + ": 错误:" + std::string(细节);
  r += "\n    ";
  r += 行;
  r += "\n    ";
  r.append(缩进, ' ');
  r += '^';
  return r;
}

}  // namespace 原生驱动
