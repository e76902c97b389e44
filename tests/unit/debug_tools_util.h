// What the tests of --sym and --debug-info outputs share: the two-module
// program they compile and the outside tools' views of an image.
#pragma once
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "image_test_util.h"

namespace 调试工具测试 {

constexpr const char* 主源 =
    "@引入 \"工具.tk\"\n"
    "\n"
    "函数 加(a, b):\n"
    "    变量 c = a + b\n"
    "    返回 c\n"
    "\n"
    "函数 乘(a, b):\n"
    "    变量 d = 工具.倍(加(a, 0), b)\n"
    "    返回 d\n"
    "\n"
    "函数 main():\n"
    "    变量 x = 乘(3, 4)\n"
    "    打印(x)\n"
    "    返回 0\n";
constexpr const char* 工具源 =
    "函数 倍(x, n):\n"
    "    变量 r = x * n\n"
    "    返回 r\n";

// A path quoted for the shell.
inline std::string 引(const std::string& s) { return "'" + s + "'"; }

// The address nm gives for the symbol, or "" when there is none.
inline std::string 符号址(const std::string& 像, const std::string& 名) {
  std::istringstream 行(映像测试::运行("nm " + 引(像)).输出);
  std::string a, t, n;
  while (行 >> a >> t >> n)
    if (n == 名) return a;
  return "";
}

// The section names in readelf's order.
inline std::vector<std::string> 节名(const std::string& 像) {
  std::vector<std::string> r;
  std::regex 行(R"(\[\s*\d+\]\s+(\S*)\s+[A-Z])");
  const std::string 文 = 映像测试::运行("readelf -SW " + 引(像)).输出;
  for (std::sregex_iterator i(文.begin(), 文.end(), 行), e; i != e; ++i) r.push_back((*i)[1]);
  return r;
}

}  // namespace 调试工具测试
