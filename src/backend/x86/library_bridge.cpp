// The shared-library bridge of x86-64: the routines between a C caller and
// the library's runtime, and one C-ABI wrapper per export.
#include "backend/x86/backend.h"
#include "support/compile_error.h"

namespace x86 {

void 原生x86后端::生成库桥() { throw 编译错误("原生后端:共享库输出的桥接例程尚未构建,无法生成共享库"); }

void 原生x86后端::库模板入口() {}
void 原生x86后端::库模板出口() {}

}  // namespace x86
