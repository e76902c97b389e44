// The compile entry of the x86-64 targets: read, lex and parse the main
// file, generate the program, assemble and write the image.
#include <cstdlib>

#include "backend/x86/backend.h"
#include "backend/x86/compile_entry.h"
#include "backend/gen/compile_entry.tpp"
#include "image/debug_info.h"
#include "image/debug_texts.h"
#include "image/output.h"
#include "image/pe_resources.h"
#include "image/shared_object.h"
#include "backend/x86/image.h"
#include "support/compile_error.h"

namespace x86 {

void 编译(const 编译参数& 请求) {
  const bool 是PE = 请求.三元组 == x86编码器::PE目标;
  if ((请求.符号 || 请求.调试信息) && 是PE) throw 编译错误(std::string(ELF调试::文案::仅限ELF));
  std::string 源;
  auto 运行时预备 = 生成::预备运行时(请求.源路径);
  x86::原生x86后端 后端(生成::读主程序(请求.源路径, 源), 请求.三元组, 请求.源路径);
  后端.载入器.运行时预备 = std::move(运行时预备);
  源.clear();
  生成::设编译选项(后端, 请求);
  double t = x86::原生x86后端::时钟();
  后端.生成程序();
  t = x86::原生x86后端::剖记("生成程序合计", t);
  映像::x86映像选项 选项;
  // Every PE image gets version information and the manifest; the icon and
  // the version texts come from the command line.
  const 资源记录& 资 = 请求.资源;
  映像::PE信息 PE信息{请求.输出路径, 资.图标, 资.版本, 资.产品名, 资.说明, std::nullopt, 资.公司, 资.版权};
  if (是PE) {
    选项.PE节.资源 = [&PE信息](int64_t RVA) { return 映像::资源节(PE信息, RVA); };
    选项.PE节.重定位 = 映像::重定位节;
  }
  选项.剖记 = [](std::string_view 名, double 起) { return x86::原生x86后端::剖记(名, 起); };
  // A shared library publishes its export table: in the DLL's export
  // directory, or in the shared object's dynamic symbols.
  // (The PE writer sorts the table, so nothing keeps views into it there.)
  const std::vector<映像::导出名标> 名标 = 是PE ? std::vector<映像::导出名标>{} : 映像::导出名标们(后端.导出表);
  std::vector<ELF调试::导出符号> 符号;
  for (const 映像::导出名标& x : 名标) 符号.push_back({x.名, x.标});
  if (后端.共享库) {
    if (是PE) {
      选项.PE节.导出 = [&后端](int64_t RVA) { return 映像::PE导出(后端.导出表, 后端.库名, RVA, 后端.标); };
    } else {
      选项.共享库地址 = [&](const x86编码器& e) {
        const auto l = 映像::ELF布局(e.码.缓长(), e.数据.缓长(), e.动态链接, 名标, 后端.库名);
        return x86编码器::共享库回填地址(l.数据起, l.全局);
      };
      选项.组装ELF = [&](x86编码器& e) {
        映像::共享对象输入 入{e.码.字节(), e.数据.字节(), e.动态链接, e.缓存数, 名标, 后端.库名, &e.标};
        return 映像::组装ELF(入, 62);
      };
    }
  }
  映像::字节组 像 = 映像::组装(后端, 选项);
  // The symbol table and debug information go behind the finished image.
  const ELF调试::调试输入 调试入{后端.调试记, 后端.标,    后端.码.缓长(), 后端.数据.缓长(),
                                后端.头长,   后端.共享库, 符号};
  像 = ELF调试::附加(调试入, std::move(像));
  t = x86::原生x86后端::剖记("组装", t);
  // A Linux program must be able to run; a library or a PE image needs no execute bits.
  映像::写文件(请求.输出路径, 像, true, !后端.共享库 && !是PE);
  x86::原生x86后端::剖记("写文件", t);
  if (const char* 图 = std::getenv("TKC_PERFMAP"); 图 && *图) 映像::写符号表(图, 后端);
}

}  // namespace x86
