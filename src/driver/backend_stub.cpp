// Stand-in for the AArch64 back-end entry until its code generator exists.
#include "driver/backend.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 原生a64后端 {
void 编译arm检查(const 编译请求& 请求) {
  读文件(请求.源路径);
  throw 编译错误("原生后端:目标「aarch64-linux-gnu」的后端尚未构建,无法生成程序");
}
}  // namespace 原生a64后端
