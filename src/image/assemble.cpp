/*
 * Chooses the image kind, checks size limits, has the back end patch the code once, then passes
 * the result to the matching writer. The input only views the code buffer, so the writers see the
 * patched bytes.
 */
#include "image/assemble.h"

#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

映像种类 选映像种类(bool 是PE, bool 共享库, bool 动态链接) {
  if (是PE) return 映像种类::PE;
  if (共享库) return 映像种类::ELF共享对象;
  if (动态链接) return 映像种类::动态ELF;
  return 映像种类::静态ELF;
}

地址基 地址基于(const 组装参数& 参数) {
  地址基 b;
  b.是PE = 参数.是PE;
  b.头长 = 参数.输入.头长;
  b.码长 = static_cast<int64_t>(参数.输入.码.size());
  b.数据长 = static_cast<int64_t>(参数.输入.数据.size());
  return b;
}

字节组 组装(const 组装参数& 参数, const 组装接口& 接口) {
  const auto 种类 = 选映像种类(参数.是PE, 参数.输入.共享库, 参数.动态链接);
  double 起始 = 现在();
  const int64_t 码长 = static_cast<int64_t>(参数.输入.码.size());
  const int64_t 数据长 = static_cast<int64_t>(参数.输入.数据.size());
  // These checks run before 回填 patches the code in place; shared objects get none here.
  if (种类 == 映像种类::PE) 检查PE前段(码长, 数据长, 参数.输入.缓存数);
  else if (种类 != 映像种类::ELF共享对象)
    检查ELF段长(ELF段长(参数.输入.头长, 码长, 数据长, 种类 == 映像种类::动态ELF, 0x1000));
  std::vector<int64_t> 重定位;
  // Without a 回填 callback the list stays empty; only the PE writer receives it.
  if (接口.回填) 重定位 = 接口.回填(地址基于(参数));
  起始 = 剖记(接口.剖记, 种类 == 映像种类::PE ? 文案::阶段PE回填 : 文案::阶段回填, 起始);
  switch (种类) {
    case 映像种类::PE:
      return 组装PE(参数.输入, 重定位, 接口.PE节, 起始, 接口.剖记);
    case 映像种类::ELF共享对象:
      if (!接口.组装ELF) throw 编译错误(std::string(文案::缺共享对象写入器));
      return 接口.组装ELF();
    case 映像种类::动态ELF:
      return 组装动态(参数.输入, 起始, 接口.剖记);
    case 映像种类::静态ELF:
      break;
  }
  return 组装静态ELF(参数.输入, 起始, 接口.剖记);
}

}  // namespace 映像
