// The compile entry of the AArch64 target: read, lex and parse the main
// file, generate the program, resolve the fixups and write the image.
#include "backend/a64/backend.h"
#include "driver/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "image/a64_image.h"
#include "image/debug_info.h"
#include "image/output.h"
#include "modules/reader.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 原生a64后端 {

void 编译arm检查(const 编译请求& 请求) {
  std::string 源 = 读文件(请求.源路径);
  模块记录 m = 语法器::解析(词法器::词法(源), 源);
  骨架::填充(m, 请求.源路径, 源);
  骨架::检查C混写(m, 请求.源路径);
  a64::原生a64后端 后端(std::move(m), 请求.源路径);
  源.clear();
  后端.调试 = 请求.调试;
  后端.调试符号 = 请求.符号 || 请求.调试信息;
  后端.调试信息 = 请求.调试信息;
  后端.共享库 = 请求.共享库;
  后端.静态检查选项 = 请求.检查;
  auto 斜 = 请求.输出路径.find_last_of("/\\");
  后端.库名 = 斜 == std::string::npos ? 请求.输出路径 : 请求.输出路径.substr(斜 + 1);
  if (后端.共享库) throw 编译错误("原生后端:共享库输出的桥接例程尚未构建,无法生成共享库");
  // lint options are read once the lint exists
  后端.生成程序();
  映像::字节组 像 = 映像::组装a64(后端, {后端.动态链接, 后端.缓存数});
  // The symbol table and debug information go behind the finished image.
  const ELF调试::调试输入 调试入{后端.调试记, 后端.标, 后端.码.缓长(), 后端.数据.缓长(), 后端.头长, 后端.共享库};
  像 = ELF调试::附加(调试入, std::move(像));
  映像::写文件(请求.输出路径, 像);
  映像::标记可执行(请求.输出路径);
}

}  // namespace 原生a64后端
