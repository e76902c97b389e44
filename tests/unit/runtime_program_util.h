// Runs runtime functions in real programs before any builtin reaches them:
// a case compiles the functions it needs, taken from the runtime text, as the
// program's own functions (class functions renamed 类_名) next to a small
// driver, and checks what the program prints.  A function the driver
// declares itself stands in for the runtime's function of that name.
//
// The functions then run as user code, whose integer +, - and * raise on
// overflow where the runtime's wrap; a driver gives a wrapping stand-in
// (for example 串哈希替身) for a function that relies on wrapping.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/x86/compile_entry.h"
#include "driver_scratch.h"
#include "frontend/lexer.h"
#include "support/compile_error.h"
#include "support/embedded.h"

namespace 运行时程序 {

inline constexpr std::string_view 函数头 = "函数 ", 类限定 = "原生运行时.", 改名 = "类_";

struct 块 {
  std::string 文;                // the declaration, class annotation dropped
  std::vector<std::string> 调;  // callees: "原生运行时.X" or "X"
};

inline std::string 运行时全文() {
  std::string 全;
  for (const auto& t : 嵌入文本列表())
    if (t.路径.starts_with("runtime/") && t.路径.ends_with(".tk")) 全 += std::string(t.内容) + "\n";
  return 全;
}

// What a declaration text calls, keyed like the runtime text names it.
inline std::vector<std::string> 所调(const std::string& 文) {
  std::vector<std::string> 调;
  const 词元表 词 = 词法器::词法(文);
  for (size_t k = 0; k + 1 < 词.size(); ++k) {
    if (词[k].种 != 词种::IDENT || 词[k + 1].种 != 词种::LP) continue;
    std::string 名(词[k].值);
    const bool 限定 = k >= 2 && 词[k - 1].种 == 词种::DOT && 词[k - 2].值 == "原生运行时";
    if (限定) 名 = std::string(类限定) + 名;
    else if (名.starts_with(改名)) 名 = std::string(类限定) + 名.substr(改名.size());
    调.push_back(std::move(名));
  }
  return 调;
}

// Every top-level function of the runtime text, keyed like its callers name it.
inline const std::map<std::string, 块>& 函数块() {
  static const std::map<std::string, 块> 表 = [] {
    std::map<std::string, 块> 表;
    std::istringstream in(运行时全文());
    std::vector<std::string> 行;
    for (std::string l; std::getline(in, l);) 行.push_back(l);
    for (size_t i = 0; i < 行.size(); ++i) {
      if (!行[i].starts_with(函数头)) continue;
      const bool 类 = i > 0 && 行[i - 1] == "@类函数(原生运行时)";
      std::string 名 = 行[i].substr(函数头.size(), 行[i].find('(') - 函数头.size());
      块 b;
      size_t j = i;
      do b.文 += 行[j++] + "\n";
      while (j < 行.size() && (行[j].empty() || 行[j][0] == ' '));
      b.调 = 所调(b.文);
      if (类) {
        b.文.replace(0, 函数头.size() + 名.size(), std::string(函数头) + std::string(改名) + 名);
        表[std::string(类限定) + 名] = std::move(b);
      } else {
        表[名] = std::move(b);
      }
    }
    for (auto& [名, b] : 表)
      for (size_t p; (p = b.文.find(类限定)) != std::string::npos;) b.文.replace(p, 类限定.size(), 改名);
    return 表;
  }();
  return 表;
}

// The functions the driver declares at its top level, keyed like 函数块.
inline std::set<std::string> 自有函数(const std::string& 驱动) {
  std::set<std::string> 名们;
  std::istringstream in(驱动);
  for (std::string l; std::getline(in, l);) {
    if (!l.starts_with(函数头)) continue;
    std::string 名 = l.substr(函数头.size(), l.find('(') - 函数头.size());
    if (名.starts_with(改名)) 名 = std::string(类限定) + 名.substr(改名.size());
    名们.insert(名);
  }
  return 名们;
}

// The driver code with every runtime function it reaches.
inline std::string 程序(const std::string& 驱动) {
  std::set<std::string> 见 = 自有函数(驱动);
  std::vector<std::string> 栈 = 所调(驱动);
  std::string 文;
  while (!栈.empty()) {
    std::string 名 = 栈.back();
    栈.pop_back();
    auto it = 函数块().find(名);
    if (it == 函数块().end() || !见.insert(名).second) continue;
    文 += it->second.文;
    for (const std::string& c : it->second.调) 栈.push_back(c);
  }
  return 文 + 驱动;
}

struct 结果 {
  std::string 出, 错;
  int 码 = -1;
};

inline 结果 跑(const std::string& 驱动) {
  临时目录 d;
  写测试文件(d / "t.tk", 程序(驱动));
  结果 r;
  try {
    x86::编译({.源路径 = d / "t.tk", .输出路径 = d / "t", .三元组 = "x86_64-linux-gnu"});
  } catch (const 编译错误& e) {
    r.错 = "compile: " + e.文本();
    return r;
  }
  FILE* p = ::popen(("'" + (d / "t") + "' 2>'" + (d / "err") + "'").c_str(), "r");
  char buf[4096];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.出.append(buf, n);
  const int st = p ? ::pclose(p) : -1;
  r.码 = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(d / "err");
  r.错.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

// One printed line per case: the driver prints 式 for every case in order,
// 式 put in place of the % of 包.
inline void 核对表(const std::string& 前置, const std::vector<std::pair<std::string, std::string>>& 表,
                   const std::string& 包 = "%") {
  std::string 驱动 = 前置, 期望;
  for (const auto& [式, 值] : 表) {
    std::string 行 = 包;
    行.replace(行.find('%'), 1, 式);
    驱动 += "打印(" + 行 + ")\n";
    期望 += 值 + "\n";
  }
  结果 r = 跑(驱动);
  ASSERT_EQ(r.错, "");
  EXPECT_EQ(r.码, 0);
  std::istringstream 得(r.出), 要(期望);
  std::string a, b;
  for (const auto& [式, 值] : 表) {
    std::getline(得, a);
    std::getline(要, b);
    EXPECT_EQ(a, b) << 式;
  }
}

// The message of the uncaught runtime error that stops the program.
inline std::string 错误消息(const 结果& r) {
  const size_t p = r.错.find("):");
  if (p == std::string::npos) return "(no runtime error) " + r.错;
  return r.错.substr(p + 2, r.错.find("\n调用栈") - p - 2);
}

// The program stops with this uncaught runtime error.
inline void 核对错误(const std::string& 驱动, const std::string& 消息) {
  结果 r = 跑(驱动);
  EXPECT_EQ(r.码, 1) << 驱动 << r.错;
  EXPECT_EQ(错误消息(r), 消息) << 驱动;
}

// Runtime errors in one program: each 式 runs inside a try statement and
// the program prints the caught message, or "无错误" when 式 raises nothing.
inline void 核对错误表(const std::string& 前置, const std::vector<std::pair<std::string, std::string>>& 表) {
  std::string 驱动 = 前置;
  for (const auto& [式, 消息] : 表)
    驱动 += "尝试:\n    " + 式 + "\n    打印(\"无错误\")\n捕捉 e:\n    打印(e)\n";
  结果 r = 跑(驱动);
  ASSERT_EQ(r.错, "");
  EXPECT_EQ(r.码, 0);
  std::istringstream 得(r.出);
  std::string a;
  for (const auto& [式, 消息] : 表) {
    std::getline(得, a);
    EXPECT_EQ(a, 消息) << 式;
  }
}

// A tovik string literal of the bytes.
inline std::string 字面(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else if (c == '\r') r += "\\r";
    else if (c == '"' || c == '\\') r += std::string("\\") + c;
    else r += c;
  }
  return r + "\"";
}

// 文: a raw result as a string value; 计: "bytes/code points" of a string;
// 节: its bytes; 绳: a rope node over two strings whatever their size;
// 字节: a string of raw bytes.
inline const std::string 串工具 = R"(
函数 文(p):
    返回 原标签(p, 3)
函数 计(s):
    变量 f = 原生_串扁平(原载荷(s))
    返回 "" + 原读64(f, 0) + "/" + 原读64(f, 8)
函数 节(s):
    返回 原标签(原生_串字节(s), 4)
函数 绳(a, b):
    变量 r = 原分配(32)
    原写64(r, 0, 0x8000000000000000 | (原生_串字节数(原载荷(a)) + 原生_串字节数(原载荷(b))))
    原写64(r, 8, 原读64(原载荷(a), 8) + 原读64(原载荷(b), 8))
    原写64(r, 16, 原载荷(a))
    原写64(r, 24, 原载荷(b))
    返回 原标签(r, 3)
函数 字节(arr):
    返回 文(类_原生_字节串(arr, 0, 长度(arr)))
)";

// A tovik expression for a string of the bytes: a literal when the bytes are
// printable, else 字节([…]).
inline std::string 串式(const std::string& s) {
  for (unsigned char c : s)
    if (c < 32 && c != '\n' && c != '\t' && c != '\r') {
      std::string r = "字节([";
      for (size_t i = 0; i < s.size(); ++i) r += (i ? ", " : "") + std::to_string(static_cast<unsigned char>(s[i]));
      return r + "])";
    }
  return 字面(s);
}

// The runtime's string hash with wrapping multiplications, for drivers that
// build dictionaries with string keys.
inline const std::string 串哈希替身 = R"(
函数 原生_串哈希(s 整数):
    变量 f = 原生_串扁平(s)
    变量 n = 原读64(f, 0)
    变量 h = 1469598103934665603
    变量 i = 0
    当 i + 8 <= n:
        h = 原乘(h ^ 原读64(f, 16 + i), 1099511628211)
        h = h ^ 原无符号右移(h, 32)
        i = i + 8
    当 i < n:
        h = 原乘(h ^ 原读8(f, 16 + i), 1099511628211)
        i = i + 1
    h = h ^ 原无符号右移(h, 29)
    h = 原乘(h, 0x2545F4914F6CDD1D)
    返回 h ^ 原无符号右移(h, 32)
)";

}  // namespace 运行时程序
