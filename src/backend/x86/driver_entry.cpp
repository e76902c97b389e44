// The driver's x86-64 entry: the request handed to the compile.
#include "backend/x86/compile_entry.h"
#include "backend/request.h"

namespace 原生x86后端 {

void 编译x86检查(const 编译请求& 请求) {
  x86::编译({请求.源路径, 请求.输出路径, 请求.三元组, 请求.调试, 请求.共享库, 请求.符号, 请求.调试信息,
             请求.检查, 请求.资源});
}

}  // namespace 原生x86后端
