#include "middle/call_binding.h"

#include "middle/messages.h"
#include "support/compile_error.h"

namespace 实参绑定 {

std::vector<const 节点*> 绑定(节点池& 池, const 函数记录& f, const 列<节点*>& 参数, int64_t 行, std::string_view 名) {
  std::vector<const 节点*> 绑;
  const size_t 固定 = f.变参 ? f.参数.size() - 1 : f.参数.size();
  if (!f.变参 && 参数.size() == f.参数.size()) {
    for (节点* a : 参数) 绑.push_back(a);
    return 绑;
  }
  for (size_t i = 0; i < 固定; ++i) {
    if (i < 参数.size()) 绑.push_back(参数[i]);
    else if (i < f.参数默认.size() && f.参数默认[i]) 绑.push_back(f.参数默认[i]);
    else throw 编译错误(生成消息::缺少参数(行, 名, f.参数[i]));
  }
  if (f.变参) {
    auto* arr = 池.新<列表节点>(节点种::ARRAY, static_cast<int32_t>(行));
    if (参数.size() > 固定) arr->参数 = 池.列自(参数.begin() + 固定, 参数.size() - 固定);
    绑.push_back(arr);
  } else if (参数.size() > 固定) {
    throw 编译错误(生成消息::参数过多(行, 名, f.参数.size(), 参数.size()));
  }
  return 绑;
}

}  // namespace 实参绑定
