#include "backend/x86/image.h"

#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

回填地址 回填地址于(const 地址基& 基) {
  return {基.代码绝对基(), 基.数据绝对基(), 基.全局基(), 基.导入槽地址(0)};
}

namespace {
组装参数 参数于(const x86编码器& e) {
  组装参数 p;
  p.输入.码 = e.码.字节();
  p.输入.数据 = e.数据.字节();
  p.输入.入口 = e.标.位置("_start");
  p.输入.缓存数 = e.缓存数;
  p.输入.头长 = e.头长;
  p.输入.共享库 = e.共享库;
  p.是PE = e.是PE();
  p.动态链接 = e.动态链接;
  return p;
}
}  // namespace

字节组 组装(x86编码器& 后端, const x86映像选项& 选项) {
  const 组装参数 参数 = 参数于(后端);
  const bool 共享对象 = 选映像种类(参数.是PE, 参数.输入.共享库, 参数.动态链接) == 映像种类::ELF共享对象;
  if (共享对象 && (!选项.共享库地址 || !选项.组装ELF)) throw 编译错误(std::string(文案::缺共享对象写入器));
  组装接口 接口;
  接口.回填 = [&](const 地址基& 基) {
    return 后端.回填(共享对象 ? 选项.共享库地址(后端) : 回填地址于(基));
  };
  if (选项.组装ELF) 接口.组装ELF = [&] { return 选项.组装ELF(后端); };
  接口.PE节 = 选项.PE节;
  接口.剖记 = 选项.剖记;
  return 组装(参数, 接口);
}

std::vector<符号项> 标签序(const x86编码器& 后端) {
  std::vector<符号项> r;
  r.reserve(后端.标.落序().size());
  for (标签 L : 后端.标.落序()) r.push_back({后端.标.名(L), 后端.标.位置(L)});
  return r;
}

void 写符号表(const std::string& 路径, const x86编码器& 后端) {
  const auto 标 = 标签序(后端);
  写符号表(路径, 标, 后端.码.缓长(), 后端.代码绝对基());
}

}  // namespace 映像
