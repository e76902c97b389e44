// The compile entry of the AArch64 target: read, lex and parse the main
// file, generate the program, resolve the fixups and write the image.
#include "backend/a64/backend.h"
#include "backend/gen/compile_entry.tpp"
#include "backend/request.h"
#include "backend/a64/image.h"
#include "image/debug_info.h"
#include "image/output.h"
#include "support/compile_error.h"

namespace 原生a64后端 {

void 编译arm检查(const 编译请求& 请求) {
  std::string 源;
  auto 运行时预备 = 生成::预备运行时(请求.源路径);
  a64::原生a64后端 后端(生成::读主程序(请求.源路径, 源), 请求.源路径);
  后端.载入器.运行时预备 = std::move(运行时预备);
  源.clear();
  生成::设编译选项(后端, 请求);
  后端.生成程序();
  // A shared object publishes its export table as dynamic symbols.
  const std::vector<映像::导出名标> 名标 = 映像::导出名标们(后端.导出表);
  std::vector<ELF调试::导出符号> 符号;
  for (const 映像::导出名标& x : 名标) 符号.push_back({x.名, x.标});
  映像::字节组 像 = 映像::组装a64(后端, {后端.动态链接, 后端.缓存数, 名标, 后端.库名});
  // The symbol table and debug information go behind the finished image.
  const ELF调试::调试输入 调试入{后端.调试记, 后端.标,    后端.码.缓长(), 后端.数据.缓长(),
                                后端.头长,   后端.共享库, 符号};
  像 = ELF调试::附加(调试入, std::move(像));
  映像::写文件(请求.输出路径, 像, true, !后端.共享库);
}

}  // namespace 原生a64后端
