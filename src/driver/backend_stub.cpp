// Stand-ins for the back-end entries until the code generators exist.
#include "driver/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace {
// Reads, lexes and parses the main file, so its errors show as they will with
// a real back end, then refuses.
[[noreturn]] void 未构建(const 编译请求& 请求, const char* 三元组) {
  const std::string 文本 = 读文件(请求.源路径);
  const 词元表 词 = 词法器::词法(文本);
  语法器::解析(词, 文本);
  throw 编译错误(std::string("原生后端:目标「") + 三元组 + "」的后端尚未构建,无法生成程序");
}
}  // namespace

namespace 原生x86后端 {
void 编译x86检查(const 编译请求& 请求) { 未构建(请求, 请求.三元组.c_str()); }
}  // namespace 原生x86后端

namespace 原生a64后端 {
void 编译arm检查(const 编译请求& 请求) { 未构建(请求, "aarch64-linux-gnu"); }
}  // namespace 原生a64后端
