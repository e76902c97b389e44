// Emitter operations of the struct family on the payload word rdx.
#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"

namespace x86 {

void 原生x86后端::载接父(int64_t 全局偏) {
  指令_取全局(rcx, 全局偏);
  发字节(0x48);  // mov [rdx+24], rcx
  发字节(0x89);
  发字节(0x4A);
  发字节(0x18);
}

void 原生x86后端::载取父() { 发4(0x18528B48); }  // mov rdx, [rdx+24]

void 原生x86后端::载零跳(标签 L) {
  发3(0xD28548);  // test rdx, rdx
  指令_条件跳(条件_等, L);
}

void 原生x86后端::载等全局跳(int64_t 全局偏, 标签 L) {
  指令_取全局(rcx, 全局偏);
  发3(0xCA3948);  // cmp rdx, rcx
  指令_条件跳(条件_等, L);
}

void 原生x86后端::发查得函数调用(int64_t F, std::span<节点* const> 实参, std::string_view 名, int64_t 行) {
  标签 缺 = 新标号("静态缺"), 非 = 新标号("静态非函"), 动 = 新标号("动态参数绑定"), 结 = 新标号("静态结");
  std::vector<节点*> 暂 = 发查函暂存(F, 缺, 非, 动, 实参);
  发形参数比(F, static_cast<int64_t>(暂.size()), 条件_不等, 动);
  发值直调(F, 暂, 0);
  指令_跳(结);
  落标(动);
  生成动态绑定调用(F, 暂, 0, 2, 行);
  指令_跳(结);
  落标(缺);
  发缺名块(名);
  落标(非);
  发非函数块();
  落标(结);
}

}  // namespace x86
