// Emitter operations of the library builtins (gen/library_builtins.tpp).
#include "backend/a64/backend.h"
#include "support/abi.h"

namespace a64 {

void 原生a64后端::数值平方根值() {
  数值到浮点(0);
  浮点平方根(0, 0);
  浮点结值(0);
}

void 原生a64后端::发绝对值() {
  标签 整 = 新标号("绝对整"), 结 = 新标号("绝对结");
  比较立即(0, 1);
  条件跳(EQ, 整);
  比较立即(0, 6);
  条件跳(NE, "rt类型错");
  移64(9, 0x7fffffffffffffff);
  位与(1, 1, 9);
  跳(结);
  落标(整);
  测试(1);
  条件跳(GE, 结);
  负(1, 1);
  落标(结);
}

// true before the scheduler starts (and then one worker is forced) or
// while it runs a single worker; false once it runs several
void 原生a64后端::发单工作者请求() {
  标签 好 = 新标号("单线程好"), 结 = 新标号("单线程结");
  取全局(11, 生成abi::全局_调度已启动);
  测试(11);
  条件跳(EQ, 好);
  取全局(11, 生成abi::全局_工作者数);
  比较立即(11, 1);
  条件跳(EQ, 好);
  移64(0, 2);
  移64(1, 0);
  跳(结);
  落标(好);
  移64(11, 1);
  存全局(生成abi::全局_强制单工作者, 11);
  移64(0, 2);
  移64(1, 1);
  落标(结);
}

}  // namespace a64
