#include "backend/a64/image.h"

#include <string>

#include "image/a64_elf.h"
#include "image/layout.h"
#include "support/compile_error.h"

namespace 映像 {

字节组 组装a64(a64编码器& 后端, const a64映像参数& 参数) {
  if (后端.共享库) {
    // The layout settles the data and global-area addresses the PC-relative
    // fixups point at; the writer lays the file out by the same layout.
    const auto l = ELF布局(后端.码.缓长(), 后端.数据.缓长(), 参数.动态链接, 参数.导出, 参数.库名);
    后端.回填(a64编码器::共享库回填地址(l.数据起, l.全局));
    共享对象输入 入{后端.码.字节(), 后端.数据.字节(), 参数.动态链接, 参数.缓存数, 参数.导出, 参数.库名, &后端.标};
    return 组装ELF(入, 183);
  }
  检查ELF段长(ELF段长(后端.头长, 后端.码.缓长(), 后端.数据.缓长(), 参数.动态链接, a64段对齐));
  后端.回填();
  映像输入 输入;
  输入.码 = 后端.码.字节();
  输入.数据 = 后端.数据.字节();
  输入.入口 = 后端.标.位置("_start");
  输入.缓存数 = 参数.缓存数;
  输入.头长 = 后端.头长;
  return 参数.动态链接 ? 组装a64动态ELF(输入) : 组装a64静态ELF(输入);
}

}  // namespace 映像
