// Stand-in for the AArch64 back-end entry until its code generator exists.
#include "driver/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 原生a64后端 {
// Reads, lexes and parses the main file, so its errors show as they will with
// a real back end, then refuses.
void 编译arm检查(const 编译请求& 请求) {
  const std::string 文本 = 读文件(请求.源路径);
  const 词元表 词 = 词法器::词法(文本);
  语法器::解析(词, 文本);
  throw 编译错误("原生后端:目标「aarch64-linux-gnu」的后端尚未构建,无法生成程序");
}
}  // namespace 原生a64后端
