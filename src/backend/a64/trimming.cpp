// Reachability trimming, the generation queue and the initialisers of
// filtered modules, through the steps that both back ends share.
#include "backend/trimming.h"

#include "backend/a64/backend.h"

namespace a64 {

bool 原生a64后端::模块过滤(const 载入模块& m) const { return 裁剪::模块过滤(m); }

void 原生a64后端::裁剪准备() { 裁剪::准备(*this); }

void 原生a64后端::裁剪排任务(函数记录* f) { 裁剪::排任务(*this, f); }

void 原生a64后端::裁剪记录方法(std::string_view 名) { 裁剪::记录方法(*this, 名); }

void 原生a64后端::裁剪记引用(标签 L) { 裁剪::记引用(*this, 标.名(L)); }

void 原生a64后端::生成并包装(函数记录* f) { 裁剪::生成并包装(*this, f); }

void 原生a64后端::裁剪生成队列(std::string_view 入口标签) {
  裁剪::生成队列(*this, [&] {
    if (需要调度) 生成协程运行时();
    if (!共享库) 生成执行入口(入口标签);
  });
}

void 原生a64后端::裁剪生成初始化() { 裁剪::生成初始化<原生a64后端, 直调节点>(*this, 种_直调); }

void 原生a64后端::裁剪生成单初始化(载入模块* m, std::string_view 名) {
  裁剪::生成单初始化<原生a64后端, 直调节点>(*this, 种_直调, m, 名);
}

}  // namespace a64
