// The runtime's number functions run in real programs.  No builtin reaches
// most of them yet, so each case compiles the functions it needs, taken
// from the runtime text, as the program's own functions (class functions
// renamed 类_名) next to a small driver, and checks what the program prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/x86/compile_entry.h"
#include "driver_scratch.h"
#include "frontend/lexer.h"
#include "support/compile_error.h"
#include "support/embedded.h"

#if defined(__x86_64__) && defined(__linux__)

namespace {

// Offsets into a line use the byte sizes of these prefixes, so 函数头 includes its trailing space.
// 类限定 is how the runtime text qualifies a class function, and 改名 is what replaces it in the
// compiled program, where the function is an ordinary one.
constexpr std::string_view 函数头 = "函数 ", 类限定 = "原生运行时.", 改名 = "类_";

// One runtime function, ready to paste into a program. The two fields use different spellings: 文
// ends up with calls written 类_X, while 调 keeps 原生运行时.X so that its entries match the keys of 函数块.
struct 块 {
  std::string 文;                // the declaration, class annotation dropped
  std::vector<std::string> 调;  // callees: "原生运行时.X" or "X"
};

std::string 运行时全文() {
  std::string 全;
  // The added newline keeps the last line of one text from joining the first line of the next,
  // which would hide a declaration there.
  for (const auto& t : 嵌入文本列表())
    if (t.路径.starts_with("runtime/") && t.路径.ends_with(".tk")) 全 += std::string(t.内容) + "\n";
  return 全;
}

// Every top-level function of the runtime text, keyed like its callers name it.
const std::map<std::string, 块>& 函数块() {
  // Built on the first call and shared afterwards, so the runtime text is split and lexed once per
  // test process however many programs are assembled.
  static const std::map<std::string, 块> 表 = [] {
    std::map<std::string, 块> 表;
    std::istringstream in(运行时全文());
    std::vector<std::string> 行;
    for (std::string l; std::getline(in, l);) 行.push_back(l);
    // i moves one line at a time even after j has run over a body; body lines are indented or
    // empty, so they fail the 函数头 test and are skipped.
    for (size_t i = 0; i < 行.size(); ++i) {
      if (!行[i].starts_with(函数头)) continue;
      // Only the line directly above counts. A blank line or another annotation in between makes
      // the function a plain one, keyed without 类限定.
      const bool 类 = i > 0 && 行[i - 1] == "@类函数(原生运行时)";
      std::string 名 = 行[i].substr(函数头.size(), 行[i].find('(') - 函数头.size());
      块 b;
      size_t j = i;
      // The declaration line is taken unconditionally, then every empty or space-indented line
      // after it. The first line with something else in column zero ends the body, so the next
      // annotation is never included.
      do b.文 += 行[j++] + "\n";
      while (j < 行.size() && (行[j].empty() || 行[j][0] == ' '));
      // Lexing happens before any renaming, while class calls still have the qualifier and dot
      // that the test below looks for.
      const 词元表 词 = 词法器::词法(b.文);
      // Tokens 0 and 1 are the keyword and the function's own name. Starting at 2 keeps the
      // declaration from counting as a call and makes k - 2 a valid index.
      for (size_t k = 2; k + 1 < 词.size(); ++k) {
        if (词[k].种 != 词种::IDENT || 词[k + 1].种 != 词种::LP) continue;
        const bool 限定 = 词[k - 1].种 == 词种::DOT && 词[k - 2].值 == "原生运行时";
        b.调.push_back((限定 ? std::string(类限定) : "") + std::string(词[k].值));
      }
      if (类) {
        // Rewrites just the head: 函数 X(…) becomes 函数 类_X(…), with parameters and body untouched.
        b.文.replace(0, 函数头.size() + 名.size(), std::string(函数头) + std::string(改名) + 名);
        // The key keeps the qualified form although the text is now renamed, because callee lists
        // are written that way. A plain function and a class function of the same name therefore
        // do not collide.
        表[std::string(类限定) + 名] = std::move(b);
      } else {
        表[名] = std::move(b);
      }
    }
    // Turns the calls inside all bodies into 类_X, to match the renamed heads. The search restarts
    // from the beginning after each replacement and ends because 改名 does not contain 类限定.
    for (auto& [名, b] : 表)
      for (size_t p; (p = b.文.find(类限定)) != std::string::npos;) b.文.replace(p, 类限定.size(), 改名);
    return 表;
  }();
  return 表;
}

// The driver code with every runtime function it reaches; 类_X names the
// class function X.  A function the driver declares itself stands in for
// the runtime's one of that name.
std::string 程序(const std::string& 驱动) {
  // Names that must not be added: those the driver declares, and later those already added.
  std::set<std::string> 见;
  std::vector<std::string> 栈;
  const 词元表 词 = 词法器::词法(驱动);
  for (size_t k = 0; k + 1 < 词.size(); ++k)
    if (词[k].种 == 词种::KW_FUNC && 词[k + 1].种 == 词种::IDENT) {
      std::string 名(词[k + 1].值);
      // 类_X is turned back into 原生运行时.X because 见, 栈 and the keys of 函数块 must all spell a name
      // alike; otherwise a driver's replacement of a class function would be compiled beside the
      // runtime's own.
      见.insert(名.starts_with(改名) ? std::string(类限定) + 名.substr(改名.size()) : 名);
    }
  // The names in the driver's own declarations are also followed by a parenthesis and land here
  // too; they do no harm, since 见 already holds them.
  for (size_t k = 0; k + 1 < 词.size(); ++k)
    if (词[k].种 == 词种::IDENT && 词[k + 1].种 == 词种::LP) {
      std::string 名(词[k].值);
      栈.push_back(名.starts_with(改名) ? std::string(类限定) + 名.substr(改名.size()) : 名);
    }
  std::string 文;
  // A worklist walk over the call graph. Callers are written before their callees, so the
  // assembled program relies on functions being callable before their declaration.
  while (!栈.empty()) {
    std::string 名 = 栈.back();
    栈.pop_back();
    auto it = 函数块().find(名);
    // Names without an entry, such as functions the language provides, are dropped. The insert
    // both tests and marks a name, so each function is added once and recursive or mutually
    // recursive functions do not loop.
    if (it == 函数块().end() || !见.insert(名).second) continue;
    文 += it->second.文;
    for (const std::string& c : it->second.调) 栈.push_back(c);
  }
  return 文 + 驱动;
}

// 错 holds either what the program wrote to stderr or, after the prefix "compile: ", the compiler's
// message. 码 stays -1 when no normal exit was seen.
struct 结果 {
  std::string 出, 错;
  int 码 = -1;
};

// Assembles, compiles and runs one driver in a scratch directory. A compile error is returned as a
// result rather than thrown, so callers see it through their check of 错.
结果 跑(const std::string& 驱动) {
  临时目录 d;
  写测试文件(d / "t.tk", 程序(驱动));
  结果 r;
  try {
    x86::编译({.源路径 = d / "t.tk", .输出路径 = d / "t", .三元组 = "x86_64-linux-gnu"});
  } catch (const 编译错误& e) {
    r.错 = "compile: " + e.文本();
    return r;
  }
  // popen captures stdout only, so stderr goes to a file and the two can be checked separately.
  // The quotes keep a path with spaces in one shell word.
  FILE* p = ::popen(("'" + (d / "t") + "' 2>'" + (d / "err") + "'").c_str(), "r");
  char buf[4096];
  // Reads to end of file before pclose, so a program with much output is not stuck on a full pipe.
  // A failed popen skips the loop.
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.出.append(buf, n);
  const int st = p ? ::pclose(p) : -1;
  // The -1 used for a failed popen does not count as a normal exit, so it gives 码 -1 as well.
  r.码 = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  // Read only after pclose has waited for the program, when its stderr is complete.
  std::ifstream e(d / "err");
  r.错.assign(std::istreambuf_iterator<char>(e), {});
  return r;
}

// One printed line per case: the driver prints 式 for every case in order.
void 核对表(const std::string& 前置, const std::vector<std::pair<std::string, std::string>>& 表,
            const std::string& 包 = "%") {
  // 前置 must print nothing itself: results are matched to cases by line position, and an extra line
  // would shift every later case.
  std::string 驱动 = 前置, 期望;
  for (const auto& [式, 值] : 表) {
    std::string 行 = 包;
    // 包 must contain a %. Only its first one is replaced and the inserted text is not searched
    // again, so 式 may contain % itself. With f(%) and the case 7 the line becomes 打印(f(7)).
    行.replace(行.find('%'), 1, 式);
    驱动 += "打印(" + 行 + ")\n";
    期望 += 值 + "\n";
  }
  结果 r = 跑(驱动);
  // Stops here on a compile or runtime error, when comparing lines would only repeat the failure
  // for each case. ASSERT leaves this helper, not the calling test.
  ASSERT_EQ(r.错, "");
  EXPECT_EQ(r.码, 0);
  std::istringstream 得(r.出), 要(期望);
  std::string a, b;
  for (const auto& [式, 值] : 表) {
    // When the output is too short, a is empty from then on, and the cases that expect a value
    // fail under their own 式.
    std::getline(得, a);
    std::getline(要, b);
    EXPECT_EQ(a, b) << 式;
  }
}

// The program stops with this uncaught runtime error.
void 核对错误(const std::string& 驱动, const std::string& 消息) {
  结果 r = 跑(驱动);
  EXPECT_EQ(r.码, 1) << 驱动 << r.错;
  // The message sits between the first "):" on stderr and the line that starts with 调用栈; what
  // comes before it is not compared.
  const size_t p = r.错.find("):");
  ASSERT_NE(p, std::string::npos) << 驱动 << r.错;
  // If there is no 调用栈 line, the count is still huge and substr takes the rest of the text, so the
  // mismatch shows in full.
  EXPECT_EQ(r.错.substr(p + 2, r.错.find("\n调用栈") - p - 2), 消息) << 驱动;
}

// A tovik string literal of the bytes.
std::string 字面(const std::string& s) {
  // Bytes outside the escaped ones pass through unchanged. UTF-8 text survives, as no byte of a
  // multi-byte character equals an ASCII quote or backslash.
  std::string r = "\"";
  for (char c : s) {
    if (c == '\n') r += "\\n";
    else if (c == '\t') r += "\\t";
    else if (c == '"' || c == '\\') r += std::string("\\") + c;
    else r += c;
  }
  return r + "\"";
}

// Big numbers and digit arrays written as raw arrays of integers, and shown as "[a, b]".
const std::string 大数工具 = R"(
函数 数(n, a, b, c, d, e):
    变量 r = 原生_数组新建(n)
    如果 n > 0:
        原生_数组追加(r, 1, a)
    如果 n > 1:
        原生_数组追加(r, 1, b)
    如果 n > 2:
        原生_数组追加(r, 1, c)
    如果 n > 3:
        原生_数组追加(r, 1, d)
    如果 n > 4:
        原生_数组追加(r, 1, e)
    返回 r
函数 示(a):
    变量 t = "["
    变量 i = 0
    当 i < 原读64(a, 0):
        如果 i > 0:
            t = t + ", "
        t = t + 原读64(原读64(a, 16), 16 * i + 8)
        i = i + 1
    返回 t + "]"
函数 商余(对):
    返回 示(原读64(原读64(对, 16), 8)) + " " + 示(原读64(原读64(对, 16), 24))
函数 十幂大数(k):
    变量 r = 数(1, 1, 0, 0, 0, 0)
    变量 i = 0
    当 i < k:
        类_原生_大数乘小(r, 10)
        i = i + 1
    返回 r
)";

}  // namespace

TEST(RuntimeNumbers, BigNumberOperations) {
  // Limbs are 32 bits wide, lowest first, so 数(2, 0, 1, …) is 2^32; the first argument is the
  // length and values past it are ignored. Operands are kept in variables where a case also checks
  // what the call did to them: c1 and c2 after comparing, w and z after dividing in place, s after
  // a shift that must leave it alone.
  const std::string 前置 = 大数工具 + R"(
变量 c1 = 数(2, 5, 0, 0, 0, 0)
变量 c2 = 数(1, 5, 0, 0, 0, 0)
变量 比 = 类_原生_大数比(c1, c2)
变量 x = 数(3, 7, 0, 0, 0, 0)
变量 y = 数(2, 2, 0, 0, 0, 0)
变量 xy = 类_原生_大数除(x, y)
变量 大 = 类_原生_大数加小(十幂大数(30), 7)
变量 大商余 = 类_原生_大数除(大, 十幂大数(10))
变量 z = 数(2, 0, 1, 0, 0, 0)
变量 z余 = 类_原生_大数除小(z, 10)
变量 w = 数(1, 10, 0, 0, 0, 0)
变量 w余 = 类_原生_大数除小(w, 3)
变量 s = 数(1, 1, 0, 0, 0, 0)
变量 s2 = 类_原生_大数左移新(s, 32)
)";
  // Some results worked out: 4294967295 * 10 = 9 * 2^32 + 4294967286, hence [4294967286, 9];
  // adding 2^40 to zero carries 256 into the second limb; 5 shifted by 65 is 10 * 2^64, hence [0,
  // 0, 10]; 2^32 = 429496729 * 10 + 6. Dividing 10^30 + 7 by 10^10 leaves 7 and the quotient
  // 10^20, whose digits come lowest first: twenty zeros, then 1.
  核对表(前置,
         {
             {"示(类_原生_大数去零(数(3, 0, 0, 0, 0, 0)))", "[0]"},
             {"示(类_原生_大数去零(数(2, 5, 0, 0, 0, 0)))", "[5]"},
             {"示(类_原生_大数置零(3)) + 示(类_原生_大数置零(0)) + 示(类_原生_大数置零(-2))", "[0, 0, 0][0][0]"},
             {"类_原生_大数位长(数(1, 0, 0, 0, 0, 0))", "0"},
             {"类_原生_大数位长(数(2, 0, 1, 0, 0, 0))", "33"},
             {"类_原生_大数位长(数(1, 4294967295, 0, 0, 0, 0))", "32"},
             {"类_原生_大数位长(数(2, 5, 0, 0, 0, 0))", "32"},
             // comparing normalises both operands
             {"比 + 示(c1) + 示(c2)", "0[5][5]"},
             {"类_原生_大数比(数(1, 1, 0, 0, 0, 0), 数(2, 0, 1, 0, 0, 0))", "-1"},
             {"类_原生_大数比(数(2, 0, 2, 0, 0, 0), 数(2, 7, 1, 0, 0, 0))", "1"},
             {"示(类_原生_大数加小(数(1, 4294967295, 0, 0, 0, 0), 1))", "[0, 1]"},
             {"示(类_原生_大数加小(数(2, 4294967295, 4294967295, 0, 0, 0), 1))", "[0, 0, 1]"},
             {"示(类_原生_大数加小(数(1, 0, 0, 0, 0, 0), 1099511627776))", "[0, 256]"},
             {"示(类_原生_大数加小(数(2, 3, 0, 0, 0, 0), 0))", "[3, 0]"},
             {"示(类_原生_大数乘小(数(1, 4294967295, 0, 0, 0, 0), 10))", "[4294967286, 9]"},
             {"示(类_原生_大数乘小(数(2, 1, 2, 0, 0, 0), 0))", "[0, 0]"},
             {"示(类_原生_大数乘小(数(1, 0, 0, 0, 0, 0), 10))", "[0]"},
             {"示(类_原生_大数乘小(数(1, 4294967295, 0, 0, 0, 0), 2147483648))", "[2147483648, 2147483647]"},
             {"示(类_原生_大数左移一(数(1, 2147483648, 0, 0, 0, 0)))", "[0, 1]"},
             {"示(s2) + 示(s)", "[0, 1][1]"},
             {"示(类_原生_大数左移新(数(1, 3, 0, 0, 0, 0), 31))", "[2147483648, 1]"},
             {"示(类_原生_大数左移新(数(1, 5, 0, 0, 0, 0), 65))", "[0, 0, 10]"},
             {"示(类_原生_大数左移新(数(1, 0, 0, 0, 0, 0), 100))", "[0]"},
             {"示(类_原生_大数左移新(数(3, 9, 0, 0, 0, 0), 0))", "[9]"},
             {"类_原生_大数位取(数(2, 0, 1, 0, 0, 0), 32) + 类_原生_大数位取(数(1, 1, 0, 0, 0, 0), 32)", "1"},
             {"示(类_原生_大数置位(数(1, 0, 0, 0, 0, 0), 40))", "[0, 256]"},
             {"示(类_原生_大数减(数(2, 0, 1, 0, 0, 0), 数(1, 1, 0, 0, 0, 0)))", "[4294967295]"},
             {"示(类_原生_大数减(数(2, 5, 5, 0, 0, 0), 数(2, 5, 5, 0, 0, 0)))", "[0]"},
             {"商余(类_原生_大数除(数(1, 7, 0, 0, 0, 0), 数(1, 2, 0, 0, 0, 0)))", "[3] [1]"},
             {"商余(类_原生_大数除(数(1, 0, 0, 0, 0, 0), 数(1, 3, 0, 0, 0, 0)))", "[0] [0]"},
             // the dividend keeps its zero limbs, the divisor is normalised
             {"商余(xy) + 示(x) + 示(y)", "[3] [1][7, 0, 0][2]"},
             {"示(类_原生_大数转位(原读64(原读64(大商余, 16), 8))) + 示(原读64(原读64(大商余, 16), 24))",
              "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1][7]"},
             {"类_原生_大数取64(数(3, 1, 2, 3, 0, 0), 0)", "8589934593"},
             {"类_原生_大数取64(数(3, 1, 2, 3, 0, 0), 16)", "844424930263040"},
             {"类_原生_大数取64(数(2, 1, 2, 0, 0, 0), 40)", "0"},
             {"类_原生_大数取64(数(2, 1, 2, 0, 0, 0), 64)", "0"},
             {"类_原生_大数低位有(数(2, 0, 1, 0, 0, 0), 32)", "假"},
             {"类_原生_大数低位有(数(2, 0, 1, 0, 0, 0), 33)", "真"},
             {"类_原生_大数低位有(数(1, 4, 0, 0, 0, 0), 2)", "假"},
             {"类_原生_大数低位有(数(1, 4, 0, 0, 0, 0), 3)", "真"},
             {"类_原生_大数低位有(数(1, 4, 0, 0, 0, 0), 0)", "假"},
             {"类_原生_大数低位有(数(1, 4, 0, 0, 0, 0), 100)", "真"},
             {"w余 + 示(w)", "1[3]"},
             {"z余 + 示(z)", "6[429496729]"},
             {"示(类_原生_大数转位(数(1, 0, 0, 0, 0, 0)))", "[]"},
             {"示(类_原生_大数转位(数(1, 123, 0, 0, 0, 0)))", "[3, 2, 1]"},
             {"示(类_原生_大数转位(数(1, 1000000000, 0, 0, 0, 0)))", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 1]"},
             {"示(类_原生_大数转位(数(1, 1000000005, 0, 0, 0, 0)))", "[5, 0, 0, 0, 0, 0, 0, 0, 0, 1]"},
             {"示(类_原生_大数转位(数(3, 5, 0, 0, 0, 0)))", "[5]"},
         });
}

TEST(RuntimeNumbers, DigitRoundingAndLayout) {
  // 舍 shows the rounded digits and then the carry into the exponent. 四五 is kept in a variable so
  // that a case can compare array identity, not just contents.
  const std::string 前置 = 大数工具 + R"(
函数 舍(位, P):
    变量 对 = 类_原生_浮点舍入(位, P)
    返回 示(原读64(原读64(对, 16), 8)) + " " + 原读64(原读64(对, 16), 24)
函数 文(p):
    返回 原标签(p, 3)
变量 四五 = 数(2, 4, 5, 0, 0, 0)
变量 四五舍 = 类_原生_浮点舍入(四五, 3)
)";
  // An exact tie goes to the even digit: 125 gives 12 and 135 gives 14, but 12501 gives 13 because
  // something follows the 5. 997 carries out of the top and becomes 1, 0 with exponent carry 1,
  // while 1995 to three digits becomes 200 without one. The layout turns to exponent form when the
  // exponent is below -4 or at least P: with P = 3, exponent 2 gives 123 and exponent 3 gives
  // 1.23e+03.
  核对表(前置,
         {
             {"舍(数(3, 1, 2, 5, 0, 0), 2)", "[1, 2] 0"},
             {"舍(数(3, 1, 3, 5, 0, 0), 2)", "[1, 4] 0"},
             {"舍(数(5, 1, 2, 5, 0, 1), 2)", "[1, 3] 0"},
             {"舍(数(3, 1, 2, 6, 0, 0), 2)", "[1, 3] 0"},
             {"舍(数(3, 1, 2, 4, 0, 0), 2)", "[1, 2] 0"},
             {"舍(数(3, 9, 9, 7, 0, 0), 2)", "[1, 0] 1"},
             {"舍(数(4, 1, 9, 9, 5, 0), 3)", "[2, 0, 0] 0"},
             // no more digits than P: the array itself comes back
             {"原读64(原读64(四五舍, 16), 8) == 四五", "真"},
             {"示(原读64(原读64(四五舍, 16), 8)) + 原读64(原读64(四五舍, 16), 24)", "[4, 5]0"},
             {"文(类_原生_浮点格式G(数(3, 1, 2, 3, 0, 0), 5, 0))", "1.23"},
             {"文(类_原生_浮点格式G(数(3, 1, 2, 3, 0, 0), 3, -2))", "0.0123"},
             {"文(类_原生_浮点格式G(数(3, 1, 2, 3, 0, 0), 3, 2))", "123"},
             {"文(类_原生_浮点格式G(数(3, 1, 2, 3, 0, 0), 3, 3))", "1.23e+03"},
             {"文(类_原生_浮点格式G(数(1, 1, 0, 0, 0, 0), 15, 21))", "1e+21"},
             {"文(类_原生_浮点格式G(数(1, 1, 0, 0, 0, 0), 15, 14))", "100000000000000"},
             {"文(类_原生_浮点格式G(数(2, 1, 2, 0, 0, 0), 15, -5))", "1.2e-05"},
             {"文(类_原生_浮点格式G(数(2, 1, 5, 0, 0, 0), 15, -4))", "0.00015"},
             {"文(类_原生_浮点格式G(数(3, 2, 0, 5, 0, 0), 3, 1))", "20.5"},
             {"文(类_原生_指数串(5)) + 文(类_原生_指数串(-7)) + 文(类_原生_指数串(0))", "+05-07+00"},
             {"文(类_原生_指数串(21)) + 文(类_原生_指数串(-324))", "+21-324"},
             {"长度(文(类_原生_零串(0))) + 长度(文(类_原生_零串(-3)))", "0"},
             {"文(类_原生_零串(3))", "000"},
             {"类_原生_浮点尾长(原载荷(\"1200\")) + \" \" + 类_原生_浮点尾长(原载荷(\"000\")) + \" \" + "
              "类_原生_浮点尾长(原载荷(\"\"))",
              "2 1 0"},
             {"文(类_原生_浮点位数(42))", "000000000000042"},
             {"文(类_原生_浮点位数(1234567890123456789))", "567890123456789"},
             {"文(类_原生_浮点位数(-1))", "744073709551615"},
         });
}

// Texts the lexer never hands over as float literals: blanks, a bare point,
// huge exponents, and every rejected form.
TEST(RuntimeNumbers, DecimalTextToFloat) {
  // The long texts sit right at rounding limits. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even one below; 9007199254740995 goes to the one above.
  // 2.4703282292062328e-324 is just over half the smallest subnormal and rounds up to it, while
  // the same text ending in 27 falls just under and gives zero with its sign kept.
  const std::vector<std::pair<std::string, std::string>> 成 = {
      {"0", "0"},       {"-0", "-0"},           {"-0.000", "-0"},      {"-0.000e5", "-0"},
      {"0e999999999", "0"}, {".5", "0.5"},      {"5.", "5"},           {"1E5", "100000"},
      {"1e+5", "100000"}, {"1e-5", "1e-05"},    {"1 ", "1"},           {"1\t \t", "1"},
      {"-1e309", "-inf"}, {"1e999999999", "inf"}, {"1e9999999999999", "inf"},
      {"1e-999999999", "0"}, {"-1e-999999999", "-0"}, {"-1e-400", "-0"},
      {"1.7976931348623158e308", "1.7976931348623157e+308"}, {"1.7976931348623159e308", "inf"},
      {"2.4703282292062328e-324", "4.94065645841247e-324"}, {"-2.4703282292062327e-324", "-0"},
      {"9007199254740993", "9007199254740992"}, {"9007199254740995", "9007199254740996"},
  };
  std::vector<std::pair<std::string, std::string>> 表;
  for (const auto& [文, 值] : 成) 表.push_back({字面(文), 值});
  核对表("", 表, "类_原生_串转浮点(原载荷(%))");
  // Each rejected text needs its own program, since the uncaught error ends it. Trailing blanks
  // and tabs are accepted above, but a leading blank or a newline is not, and the message must
  // repeat the text unchanged.
  for (const std::string 文 : {"", ".", "-", "+1", " 1", "1e", "1e+", "1e-", "e5", "1_0", "1.2.3", "inf", "nan",
                               "0x10", "1\n", "1e5x"})
    核对错误("类_原生_串转浮点(原载荷(" + 字面(文) + "))\n", "无法将「" + 文 + "」转换为浮点");
}

TEST(RuntimeNumbers, DecimalTextToInteger) {
  // Blanks and tabs are allowed on both sides here, unlike for floats. The last case has 22
  // characters after the sign, so leading zeros must not count towards any limit on digits.
  const std::vector<std::pair<std::string, std::string>> 成 = {
      {"42", "42"},
      {" 42", "42"},
      {"42 ", "42"},
      {"\t42\t", "42"},
      {"  -17  ", "-17"},
      {"007", "7"},
      {"-0", "0"},
      {"9223372036854775807", "9223372036854775807"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-0009223372036854775808", "-9223372036854775808"},
  };
  std::vector<std::pair<std::string, std::string>> 表;
  for (const auto& [文, 值] : 成) 表.push_back({字面(文), 值});
  核对表("", 表, "类_原生_串转整数(原载荷(%))");
  // The long numbers lie one past each end of the 64-bit range, or have more digits than fit, so
  // overflow must be an error and not wrap.
  for (const std::string 文 : {"", " ", "-", "+5", "- 5", "1.0", "1e3", "0x10", "1_000", "12abc", "12\n",
                               "9223372036854775808", "-9223372036854775809", "-92233720368547758080",
                               "99999999999999999999"})
    核对错误("类_原生_串转整数(原载荷(" + 字面(文) + "))\n", "无法将「" + 文 + "」转换为整数");
}

namespace {

// Array values of up to six elements, from a raw array with each value's own tag.
const std::string 值组工具 = R"(
函数 放(r, n, i, v):
    如果 i < n:
        原生_数组追加(r, 类_原生_值标签(v), 原载荷(v))
    返回 r
函数 组(n, a, b, c, d, e, f):
    变量 r = 原生_数组新建(n)
    放(r, n, 0, a)
    放(r, n, 1, b)
    放(r, n, 2, c)
    放(r, n, 3, d)
    放(r, n, 4, e)
    放(r, n, 5, f)
    返回 原标签(r, 4)
)";

}  // namespace

TEST(RuntimeNumbers, NaturalOrder) {
  // Infinity and NaN are computed rather than written as literals. 绳 grows to 100 bytes by
  // repeated concatenation and 扁 is the flattened string of the same bytes, so the two must
  // compare equal in either order.
  const std::string 前置 = R"(
变量 无穷 = 1e308 * 10.0
变量 非数 = 无穷 - 无穷
变量 绳 = ""
变量 i = 0
当 i < 10:
    绳 = 绳 + "0123456789"
    i = i + 1
变量 扁 = 原标签(原生_串扁平(原载荷(绳)), 3)
)";
  // NaN compares as 0 with any number tried here. 9007199254740993 equals the float 2^53 because
  // the integer loses its last bit as a double. Strings go by unsigned bytes: é starts with a byte
  // above 127 and so follows z.
  核对表(前置,
         {
             {"类_原生_比较(1, 1.0)", "0"},
             {"类_原生_比较(2, 1.5)", "1"},
             {"类_原生_比较(-3, 2)", "-1"},
             {"类_原生_比较(-7, -9)", "1"},
             {"类_原生_比较(非数, 1)", "0"},
             {"类_原生_比较(1.5, 非数)", "0"},
             {"类_原生_比较(-0.0, 0)", "0"},
             {"类_原生_比较(9007199254740993, 9007199254740992.0)", "0"},
             {"类_原生_比较(\"\", \"\")", "0"},
             {"类_原生_比较(\"\", \"a\")", "-1"},
             {"类_原生_比较(\"ab\", \"abc\")", "-1"},
             {"类_原生_比较(\"abc\", \"abd\")", "-1"},
             {"类_原生_比较(\"b\", \"abc\")", "1"},
             {"类_原生_比较(\"Z\", \"a\")", "-1"},
             {"类_原生_比较(\"é\", \"z\")", "1"},
             // the first eight bytes differ, in an order a word comparison would reverse
             {"类_原生_比较(\"aXcdefgh1\", \"aYcdefgh0\")", "-1"},
             {"类_原生_比较(\"abcdefghXYZ\", \"abcdefghXYa\")", "-1"},
             {"类_原生_比较(\"abcdefghijklmnop\", \"abcdefghijklmnop\")", "0"},
             {"类_原生_比较(绳, 扁)", "0"},
             {"类_原生_比较(扁, 绳)", "0"},
             {"类_原生_比较(绳 + \"0\", 扁)", "1"},
         });
  核对错误("类_原生_比较(真, 假)\n", "「排序」不支持 布尔 与 布尔 比较(支持整数/浮点互通与字符串同类型)");
  核对错误("类_原生_比较(nil, 1)\n", "「排序」不支持 空值 与 整数 比较(支持整数/浮点互通与字符串同类型)");
  核对错误("类_原生_比较(\"b\", 1)\n", "「排序」不支持 字符串 与 整数 比较(支持整数/浮点互通与字符串同类型)");
  核对错误("类_原生_串比(1, \"a\")\n", "类型不支持");
}

TEST(RuntimeNumbers, StableMergeSort) {
  // Equal integers and floats print alike, so printed values cannot show stability. The tags can:
  // even k is stored as an integer and odd k as a float, and 种 spells out their order after
  // sorting. Value 0, for example, occurs at k = 0, 11, 22, 33, 44 and 55 and must read 整浮整浮整浮.
  const std::string 前置 = 值组工具 + R"(
变量 原 = 组(3, 3, 1, 2, 0, 0, 0)
变量 排 = 类_原生_排序(原)
# 64 elements: equal values alternate between integer and float
变量 大 = 原生_数组新建(64)
变量 k = 0
当 k < 64:
    如果 k % 2 == 0:
        原生_数组追加(大, 1, k * 37 % 11)
    否则:
        原生_数组追加(大, 6, 原载荷(k * 37 % 11 + 0.0))
    k = k + 1
类_原生_排序(原标签(大, 4))
变量 种 = ""
k = 0
当 k < 64:
    如果 原读64(原读64(大, 16), 16 * k) == 1:
        种 = 种 + "整"
    否则:
        种 = 种 + "浮"
    k = k + 1
)";
  // what a stable sort makes of the 64 elements
  std::vector<std::pair<int, int>> 元;
  for (int k = 0; k < 64; ++k) 元.push_back({k * 37 % 11, k});
  // Compares the value alone, so ties keep their order of k; the parity of k then tells which tag
  // is expected at each place.
  std::stable_sort(元.begin(), 元.end(), [](auto a, auto b) { return a.first < b.first; });
  std::string 值 = "[", 种;
  for (size_t i = 0; i < 元.size(); ++i) {
    值 += (i ? ", " : "") + std::to_string(元[i].first);
    种 += 元[i].second % 2 ? "浮" : "整";
  }
  // Zeros of either sign are equal and keep their input order. A single 真 sorts without error
  // because there is nothing to compare it with, and 原 itself reads sorted because the sort works
  // in place.
  核对表(前置,
         {
             {"类_原生_排序(组(3, 3, 1.5, 2, 0, 0, 0))", "[1.5, 2, 3]"},
             {"类_原生_排序(组(6, 2, -0.0, 1, 0, -1, 0.0))", "[-1, -0, 0, 0, 1, 2]"},
             {"类_原生_排序(组(3, 0.0, 0, -0.0, 0, 0, 0))", "[0, 0, -0]"},
             {"类_原生_排序(组(3, \"b\", \"a\", \"B\", 0, 0, 0))", "[\"B\", \"a\", \"b\"]"},
             {"类_原生_排序(组(0, 0, 0, 0, 0, 0, 0))", "[]"},
             {"类_原生_排序(组(1, 真, 0, 0, 0, 0, 0))", "[真]"},
             {"原载荷(排) == 原载荷(原)", "真"},
             {"原", "[1, 2, 3]"},
             {"原标签(大, 4)", 值 + "]"},
             {"种", 种},
         });
  const std::string 比较尾 = " 比较(支持整数/浮点互通与字符串同类型)";
  核对错误("类_原生_排序(5)\n", "「排序」需要数组(收到 整数)");
  核对错误(值组工具 + "类_原生_排序(组(2, \"b\", 1, 0, 0, 0, 0))\n", "「排序」不支持 字符串 与 整数" + 比较尾);
  核对错误(值组工具 + "类_原生_排序(组(2, 1, \"b\", 0, 0, 0, 0))\n", "「排序」不支持 整数 与 字符串" + 比较尾);
  核对错误(值组工具 + "类_原生_排序(组(3, 1, 2, nil, 0, 0, 0))\n", "「排序」不支持 整数 与 空值" + 比较尾);
}

TEST(RuntimeNumbers, Rounding) {
  // 四舍五入 takes halves away from zero. 0.49999999999999994 is there because adding 0.5 to it rounds
  // to exactly 1.0, so taking the floor of that sum would wrongly give 1. 9.2233720368547748e18 is
  // the largest double below 2^63, the last one that fits an integer. Results are integers, so
  // -0.0 prints as 0.
  核对表("",
         {
             {"类_原生_向下取整(7)", "7"},
             {"类_原生_向下取整(2.0)", "2"},
             {"类_原生_向下取整(2.5)", "2"},
             {"类_原生_向下取整(-2.5)", "-3"},
             {"类_原生_向下取整(-0.0)", "0"},
             {"类_原生_向下取整(-0.5)", "-1"},
             {"类_原生_向下取整(1e15 + 0.5)", "1000000000000000"},
             {"类_原生_向下取整(-4503599627370497.0)", "-4503599627370497"},
             {"类_原生_向下取整(9.2233720368547748e18)", "9223372036854774784"},
             {"类_原生_向上取整(2.5)", "3"},
             {"类_原生_向上取整(-2.5)", "-2"},
             {"类_原生_向上取整(-0.5)", "0"},
             {"类_原生_向上取整(2.0)", "2"},
             {"类_原生_向上取整(1e-300)", "1"},
             {"类_原生_四舍五入(2.5)", "3"},
             {"类_原生_四舍五入(-2.5)", "-3"},
             {"类_原生_四舍五入(0.5)", "1"},
             {"类_原生_四舍五入(-0.5)", "-1"},
             {"类_原生_四舍五入(2.4999999999999996)", "2"},
             {"类_原生_四舍五入(0.49999999999999994)", "0"},
             {"类_原生_四舍五入(-0.0)", "0"},
             {"类_原生_四舍五入(1e15 + 0.5)", "1000000000000001"},
             {"类_原生_四舍五入(-7)", "-7"},
         });
  核对错误("类_原生_向下取整(\"a\")\n", "「向下取整」需要数值参数(收到 字符串)");
  核对错误("类_原生_向上取整(真)\n", "「向上取整」需要数值参数(收到 布尔)");
  核对错误("类_原生_四舍五入(nil)\n", "「四舍五入」需要数值参数(收到 空值)");
}

namespace {

// A stand-in for the secure source the generator seeds from.
std::string 随机源(const std::string& 首字) {
  // 首字 is pasted in as source text: "0" makes the source yield an empty string, anything else a
  // 32-byte string with that value in its first eight bytes. 态 and 置态 read and set the generator's
  // state word directly, letting a case start from a known state.
  return R"(
函数 原生_安全随机32():
    如果 )" + 首字 + R"( == 0:
        返回 ""
    变量 r = 原生_串新建(32, 32)
    原写64(r, 16, )" + 首字 + R"()
    返回 r
函数 态():
    返回 原读64(原全局基(), 0x1D0)
函数 置态(v):
    原写64(原全局基(), 0x1D0, v)
    返回 v
)";
}

// Unsigned arithmetic gives the wrap modulo 2^64 that the generator's step needs; signed overflow
// would be undefined.
uint64_t 下一态(uint64_t s) { return s * 6364136223846793005ULL + 1442695040888963407ULL; }

}  // namespace

TEST(RuntimeNumbers, RandomIntegers) {
  const uint64_t 态12345 = 下一态(12345);
  // The cases depend on their order, since each draw advances the shared state. From state 1 the
  // first step gives 7806831264735756412; shifted right by 33 that is 908834774, and modulo 1000
  // it is 774. A draw with bound 1 still takes a step, so three steps have been made when 态 is
  // checked. The expected state is cast to signed because the program's integers are.
  核对表(随机源("0") + "置态(1)\n",
         {
             {"类_原生_随机数(1000)", "774"},
             {"类_原生_随机数(1000)", "153"},
             {"类_原生_随机数(1)", "0"},
             {"态() == " + std::to_string(static_cast<int64_t>(下一态(下一态(下一态(1))))), "真"},
             {"置态(12345)", "12345"},
             {"类_原生_随机数(2147483648)", std::to_string(态12345 >> 33)},
         });
  // seeded once from the first eight bytes of the secure source
  核对表(随机源("1"), {{"类_原生_随机数(1000)", "774"}, {"类_原生_随机数(1000)", "153"}});
  // without one, from the clocks: some non-zero state
  核对表(随机源("0"), {{"类_原生_随机数(1000) < 1000", "真"}, {"态() != 0", "真"}});
  // A float is refused even when its value is whole, and the message then names the type; for an
  // integer out of range it names the value.
  核对错误(随机源("0") + "类_原生_随机数(2.0)\n", "「随机数」需要正整数参数(收到 浮点)");
  核对错误(随机源("0") + "类_原生_随机数(0)\n", "「随机数」需要正整数参数(收到 0)");
  核对错误(随机源("0") + "类_原生_随机数(-5)\n", "「随机数」需要正整数参数(收到 -5)");
}

// Floats of every magnitude written with 17 digits as literals and printed:
// the literal parses to the float itself and prints as the shortest of the
// 15-, 16- and 17-digit texts that reads back.
TEST(RuntimeNumbers, RandomFloatsRoundTrip) {
  // The fixed seed gives the same floats on every run, so a failure can be repeated.
  std::mt19937_64 g(20240611);
  std::string 驱动, 期望;
  for (int i = 0; i < 600; ++i) {
    double v = std::bit_cast<double>(g());
    // Raw bit patterns are mostly very large or very small. Every third value is instead a 53-bit
    // integer scaled by 2^-100 to 2^99, which covers more ordinary sizes.
    if (i % 3 == 1) v = std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 200) - 100);
    if (!std::isfinite(v) || v == 0) continue;
    char 文[40];
    std::snprintf(文, sizeof 文, "%.17g", v);
    std::string 字(文);
    // A whole number printed without point or exponent, such as 12345, would be read as an integer
    // literal; .0 keeps it a float.
    if (字.find_first_of(".e") == std::string::npos) 字 += ".0";
    驱动 += "打印(" + 字 + ")\n";
    // Leaves the shortest text that reads back in 文. Seventeen digits identify any double, so the
    // loop never ends without a match.
    for (int P = 15; P <= 17; ++P) {
      std::snprintf(文, sizeof 文, "%.*g", P, v);
      if (std::strtod(文, nullptr) == v) break;
    }
    期望 += std::string(文) + "\n";
  }
  结果 r = 跑(驱动);
  EXPECT_EQ(r.错, "");
  EXPECT_EQ(r.出, 期望);
}

#endif
