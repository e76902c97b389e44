// Generation-time static checks: the hooks through which the generators hand
// declarations, assignments, returns, calls and parameter defaults to the
// type checker, through the view of names that both back ends share.
#include "backend/static_checks.h"

#include "backend/x86/backend.h"

namespace x86 {

类型检查::检查环境& 原生x86后端::检查环境() {
  if (!检查环境_) 检查环境_ = std::make_unique<生成检查::后端检查环境<原生x86后端>>(*this);
  return *检查环境_;
}

bool 原生x86后端::模块取址(std::string_view 名) { return 生成检查::模块取址(*当前模块, 名); }

void 原生x86后端::静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名) {
  类型检查::检查(检查环境(), 类型名, 值, 行, 名);
}

函数记录* 原生x86后端::静态检查调用(const 节点* n) { return 生成检查::检查调用(*this, 检查环境(), n); }

void 原生x86后端::静态检查默认(const 函数记录* f) { 生成检查::检查默认(检查环境(), f); }

void 原生x86后端::静态记绑定(绑定* b, const 节点* 值) { 生成检查::记绑定(检查环境(), b, 值); }

void 原生x86后端::静态检查赋值(const 绑定* b, const 赋值节点* n) { 生成检查::检查赋值(检查环境(), b, n); }

}  // namespace x86
