// Helpers for the parser tests: parse source text (through the lexer) or a
// token list built by hand, and take apart error texts.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/compile_error.h"

namespace 语法测试 {

inline 词元 词(词种 k, std::string 值 = {}, int 行 = 1, uint32_t 位 = 0) {
  词元 t;
  t.种 = k;
  t.值 = std::move(值);
  t.行 = 行;
  t.位 = 位;
  return t;
}

// Parses source text; a syntax error fails the test with its text.
inline 模块记录 解析源(std::string_view 源) {
  词元表 t = 词法器::词法(源);
  return 语法器::解析(t, 源);
}

inline std::string 转储源(std::string_view 源) {
  try {
    return 语法器::转储(解析源(源));
  } catch (const 编译错误& e) {
    return "编译错误: " + e.文本();
  }
}

// The first line of the error text that parsing the source throws
// ("L:C: 错误:message"), or "无错误".
inline std::string 错误首行(std::string_view 源) {
  try {
    解析源(源);
  } catch (const 编译错误& e) {
    const std::string& s = e.文本();
    return s.substr(0, s.find('\n'));
  }
  return "无错误";
}

// The message of an error text, without the position and the excerpt.
inline std::string 消息部分(const std::string& 文本) {
  size_t p = 文本.find(": 错误:");
  std::string m = p == std::string::npos ? 文本 : 文本.substr(p + std::string_view(": 错误:").size());
  return m.substr(0, m.find('\n'));
}

inline std::string 词表错误(const 词元表& t) {
  try {
    语法器::解析(t, "");
  } catch (const 编译错误& e) {
    return 消息部分(e.文本());
  }
  return "无错误";
}

}  // namespace 语法测试
