// Character classes, syntax colouring, redraw and the raw-mode line editor.
#include "driver/line_editor.h"

#include <array>

#include "support/terminal.h"
#include "support/utf8.h"

namespace 行编辑 {

namespace {

inline bool 续字节(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the character that starts at i.
inline std::size_t 下一(std::string_view s, std::size_t i) {
  ++i;
  while (i < s.size() && 续字节(s[i])) ++i;
  return i;
}

// Characters of a line and the byte offset of character k.
std::size_t 字符数(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i = 下一(s, i)) ++n;
  return n;
}

std::size_t 偏移(std::string_view s, std::size_t k) {
  std::size_t i = 0;
  while (k > 0 && i < s.size()) i = 下一(s, i), --k;
  return i;
}

constexpr std::array<std::string_view, 52> 关键字表 = {
    "变量", "var",    "常量", "const",  "函数", "func",     "结构体", "struct", "返回",
    "return", "如果", "if",   "否则如果", "elif", "否则",   "else",   "真",     "true",
    "假",   "false",  "与",   "且",     "并且", "and",      "或",     "or",     "非",
    "not",  "循环",   "for",  "从",     "from", "到",       "to",     "在",     "in",
    "当",   "while",  "引入", "import", "尝试", "try",      "选择",   "select", "捕捉",
    "catch", "跳出",  "break", "继续",  "continue", "启动", "go"};

constexpr std::string_view 注释色 = "[90m";
constexpr std::string_view 串色 = "[32m";
constexpr std::string_view 数色 = "[33m";
constexpr std::string_view 关键字色 = "[1;36m";

void 上色(std::string& 出, std::string_view 色, std::string_view 文) {
  出 += '\x1b';
  出 += 色;
  出 += 文;
  出 += "\x1b[0m";
}

inline bool 是词(std::string_view s, std::size_t i) {
  return 是词字节(s.substr(i, 1));
}

}  // namespace

std::string 转义符() { return "\x1b"; }

int 首字节(std::string_view 字符) {
  return 字符.empty() ? 0 : static_cast<unsigned char>(字符[0]);
}

bool 是词字节(std::string_view 字符) {
  const int b = 首字节(字符);
  return b >= 128 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
         b == '_';
}

bool 是关键字词(std::string_view 词) {
  for (const std::string_view k : 关键字表)
    if (k == 词) return true;
  return false;
}

std::string 编辑着色(std::string_view s) {
  std::string 出;
  出.reserve(s.size() + 32);
  const std::size_t n = s.size();
  std::size_t i = 0;
  // Every token starts and ends at an ASCII delimiter or a character
  // boundary; word scans step over whole characters.
  while (i < n) {
    const char c = s[i];
    const char d = i + 1 < n ? s[i + 1] : '\0';
    if (c == '/' && (d == '/' || d == '*')) {
      上色(出, 注释色, s.substr(i));
      return 出;
    }
    if (c == '"') {
      std::size_t j = i + 1;
      while (j < n) {
        if (s[j] == '\\' && j + 1 < n) {
          j = 下一(s, j + 1);
        } else if (s[j] == '"') {
          ++j;
          break;
        } else {
          ++j;
        }
      }
      上色(出, 串色, s.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '`' || ((c == 'r' || c == 'R') && d == '"')) {
      const char 闭 = c == '`' ? '`' : '"';
      std::size_t j = c == '`' ? i + 1 : i + 2;
      while (j < n && s[j] != 闭) ++j;
      if (j < n) ++j;
      上色(出, 串色, s.substr(i, j - i));
      i = j;
      continue;
    }
    if (c >= '0' && c <= '9') {
      std::size_t j = i;
      while (j < n && (是词(s, j) || s[j] == '.')) j = 下一(s, j);
      上色(出, 数色, s.substr(i, j - i));
      i = j;
      continue;
    }
    if (是词(s, i)) {
      std::size_t j = i;
      while (j < n && 是词(s, j)) j = 下一(s, j);
      const std::string_view 词 = s.substr(i, j - i);
      if (是关键字词(词)) 上色(出, 关键字色, 词);
      else 出 += 词;
      i = j;
      continue;
    }
    const std::size_t j = 下一(s, i);
    出 += s.substr(i, j - i);
    i = j;
  }
  return 出;
}

std::string 重绘文本(std::string_view 提示, std::string_view 行, std::size_t 光标) {
  std::string t = "\r";
  t += 提示;
  t += 编辑着色(行);
  t += "\x1b[K";
  const long long w = 显示宽度(行.substr(偏移(行, 光标)));
  if (w > 0) t += "\x1b[" + std::to_string(w) + "D";
  return t;
}

void 编辑重绘(std::string_view 提示, std::string_view 行, std::size_t 光标,
              原生驱动::控制台& 端) {
  端.写出(重绘文本(提示, 行, 光标));
}

std::string 删片段(std::string_view 行, std::size_t 起, std::size_t 止) {
  if (起 >= 止) return std::string(行);
  std::string r(行.substr(0, 偏移(行, 起)));
  r += 行.substr(偏移(行, 止));
  return r;
}

读行结果 读行编辑(std::string_view 提示, const std::vector<std::string>& 历史,
                  原生驱动::控制台& 端) {
  if (!端.原始模式(true)) return {};
  std::string 行;
  std::size_t 光标 = 0;
  long long 历史位 = -1;
  std::string 存行;
  int 状态 = 0;
  const long long 历史数 = static_cast<long long>(历史.size());

  auto 插入 = [&](std::string_view 文本, std::size_t 字符) {
    行.insert(偏移(行, 光标), 文本);
    光标 += 字符;
  };
  auto 删 = [&](std::size_t 起, std::size_t 止) { 行 = 删片段(行, 起, 止); };
  auto 载入 = [&](const std::string& 文本) {
    行 = 文本;
    光标 = 字符数(行);
  };

  for (bool 继续 = true; 继续;) {
    编辑重绘(提示, 行, 光标, 端);
    const int k = 端.读键();
    const std::size_t 长 = 字符数(行);
    if (k < 0) {
      状态 = 1, 继续 = false;
    } else if (k == 10 || k == 13) {
      状态 = 0, 继续 = false;
    } else if (k == 3) {
      状态 = 2, 继续 = false;
    } else if (k == 4) {
      if (行.empty()) 状态 = 1, 继续 = false;
      else if (光标 < 长) 删(光标, 光标 + 1);
    } else if (k == 127 || k == 8) {
      if (光标 > 0) 删(光标 - 1, 光标), --光标;
    } else if (k == 1) {
      光标 = 0;
    } else if (k == 5) {
      光标 = 长;
    } else if (k == 11) {
      删(光标, 长);
    } else if (k == 21) {
      删(0, 光标), 光标 = 0;
    } else if (k == 12) {
      端.写出("\x1b[H\x1b[2J");
    } else if (k == 23) {
      std::size_t 起 = 光标;
      const std::size_t 止 = 光标;
      // Only U+0020 separates words.
      auto 前是空格 = [&](std::size_t p) { return 行[偏移(行, p - 1)] == ' '; };
      while (起 > 0 && 前是空格(起)) --起;
      while (起 > 0 && !前是空格(起)) --起;
      if (起 != 止) 删(起, 止), 光标 = 起;
    } else if (k == 9) {
      const long long w = 显示宽度(std::string_view(行).substr(0, 偏移(行, 光标)));
      const std::size_t 数 = static_cast<std::size_t>(4 - w % 4);
      插入(std::string(数, ' '), 数);
    } else if (k == 键码::左) {
      if (光标 > 0) --光标;
    } else if (k == 键码::右) {
      if (光标 < 长) ++光标;
    } else if (k == 键码::首) {
      光标 = 0;
    } else if (k == 键码::尾) {
      光标 = 长;
    } else if (k == 键码::删除) {
      if (光标 < 长) 删(光标, 光标 + 1);
    } else if (k == 键码::上) {
      if (历史数 > 0) {
        if (历史位 == -1) 存行 = 行, 历史位 = 历史数 - 1;
        else if (历史位 > 0) --历史位;
        载入(历史[static_cast<std::size_t>(历史位)]);
      }
    } else if (k == 键码::下) {
      if (历史位 != -1) {
        if (历史位 + 1 >= 历史数) 历史位 = -1, 载入(存行);
        else ++历史位, 载入(历史[static_cast<std::size_t>(历史位)]);
      }
    } else if (k >= 32 && k <= 0x10FFFF && !(k >= 0xD800 && k <= 0xDFFF)) {
      // Surrogate codes (from malformed input) name no character: ignored.
      std::string 字;
      追加UTF8(字, static_cast<char32_t>(k));
      插入(字, 1);
    }
    // Everything else (Esc, other control codes, unknown key codes) is ignored.
  }
  端.原始模式(false);
  端.写出(状态 == 2 ? "^C\n" : "\n");
  return {行, 状态, true};
}

}  // namespace 行编辑
