// Tests of the TLS module's private functions: a copy of the module text with
// its privacy marks dropped goes on the standard-library path of a scratch
// directory, and one generated program evaluates each expression of a table;
// its output is compared line by line.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/system.h"

namespace TLS私有测试 {

struct 例 {
  std::string 式;  // a tovik expression; byte strings are shown as hexadecimal
  std::string 期;  // its display, or "错误 " and the thrown text
  bool 原样 = false;  // a text result shown as it is
};

// The display helper and the catch around each expression; the tests add
// their own helper functions after it.
inline const char* 显示头 = R"(@引入 TLS
函数 显(v):
    变量 t = 类型(v)
    如果 t == "字符串":
        返回 编码十六进制(v)
    如果 t == "数组":
        变量 片 = []
        循环 x 在 v:
            追加(片, 显(x))
        返回 "[" + 连接(片, ",") + "]"
    如果 t == "字典":
        变量 片 = []
        循环 k 在 v:
            追加(片, k + ":" + 显(v[k]))
        返回 "{" + 连接(片, ",") + "}"
    返回 转字符串(v)
函数 试(f, 原样):
    尝试:
        变量 v = f()
        如果 原样:
            打印(v)
        否则:
            打印(显(v))
    捕捉 错:
        打印("错误 " + 转字符串(错))
函数 H(s):
    返回 解码十六进制(s)
)";

// Builds 前言 + 显示头 + 助手 and one 试 per row, runs it natively, and
// returns the output lines (诊断: the whole output, for a failure message).
inline std::vector<std::string> 跑(const std::string& 前言, const std::string& 助手, const std::vector<例>& 表,
                                   std::string* 诊断) {
  临时目录 d;
  std::filesystem::create_directories(d / "库根/网络与协议");
  std::string 模块 = 读文件(TOVIK_SOURCE_DIR "/标准库/网络与协议/TLS.tk");
  std::string 去私有;
  std::istringstream 行流(模块);
  for (std::string 行; std::getline(行流, 行);)
    if (行 != "@私有") 去私有 += 行 + "\n";
  写测试文件(d / "库根/网络与协议/TLS.tk", 去私有);
  std::string 源 = 前言 + 显示头 + 助手;
  for (const 例& e : 表) 源 += "试(() => " + e.式 + (e.原样 ? ", 真)\n" : ", 假)\n");
  写测试文件(d / "试.tk", 源);
  const std::string 命令 = "cd " + 原生驱动::壳引号(d.路径) + " && TKC_STDLIB=" + 原生驱动::壳引号(d / "库根") + " " +
                           原生驱动::壳引号(TOVIK_BINARY_DIR "/tovik") + " 试.tk -o 试 2>&1 && ./试 2>&1";
  const 执行结果 r = 执行(命令);
  *诊断 = r.输出;
  std::vector<std::string> 出;
  std::istringstream 出流(r.输出);
  for (std::string 行; std::getline(出流, 行);) 出.push_back(行);
  return 出;
}

inline void 核对(const std::string& 前言, const std::string& 助手, const std::vector<例>& 表) {
  std::string 诊断;
  const std::vector<std::string> 出 = 跑(前言, 助手, 表, &诊断);
  ASSERT_EQ(出.size(), 表.size()) << 诊断.substr(0, 2000);
  for (size_t i = 0; i < 表.size(); ++i) EXPECT_EQ(出[i], 表[i].期) << 表[i].式;
}

}  // namespace TLS私有测试
