// Emitter operations of the library builtins (gen/library_builtins.tpp).
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

void 原生x86后端::数值平方根值() {
  数值到xmm(0);
  发4(0xC0510FF2);  // sqrtsd xmm0, xmm0
  浮点结值();
}

void 原生x86后端::发绝对值() {
  标签 整 = 新标号("绝对整"), 结 = 新标号("绝对结");
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 整);
  指令_比32(rax, 6);
  指令_条件跳(条件_不等, "rt类型错");
  指令_移64(rcx, 0x7FFFFFFFFFFFFFFF);
  发3(0xCA2148);  // and rdx, rcx
  指令_跳(结);
  落标(整);
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_非负, 结);
  发3(0xDAF748);  // neg rdx
  落标(结);
}

// true before the scheduler starts (and then one worker is forced) or
// while it runs a single worker; false once it runs several
void 原生x86后端::发单工作者请求() {
  标签 好 = 新标号("单线程好"), 结 = 新标号("单线程结");
  指令_移全局基(rdx, 0);
  指令_取基偏(rax, rdx, 生成abi::全局_调度已启动);
  指令_测0();
  指令_条件跳(条件_等, 好);
  指令_取基偏(rax, rdx, 生成abi::全局_工作者数);
  指令_比32(rax, 1);
  指令_条件跳(条件_等, 好);
  指令_移32(rax, 2);
  指令_移32(rdx, 0);
  指令_跳(结);
  落标(好);
  指令_移64(rcx, 1);
  指令_存基偏(rdx, 生成abi::全局_强制单工作者, rcx);
  指令_移32(rax, 2);
  指令_移32(rdx, 1);
  落标(结);
}

}  // namespace x86
