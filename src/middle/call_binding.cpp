#include "middle/call_binding.h"

#include "middle/arg_binding.h"

namespace 实参绑定 {

std::vector<const 节点*> 绑定(节点池& 池, const 函数记录& f, const 列<节点*>& 参数, int64_t 行, std::string_view 名) {
  std::vector<节点*> 绑 = 参数绑定::实参(池, f, 参数绑定::实参自(参数), 行, 名);
  return std::vector<const 节点*>(绑.begin(), 绑.end());
}

}  // namespace 实参绑定
