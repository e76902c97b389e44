// Emitter operations of the struct family on the payload word rdx.
#include "support/abi.h"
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

}  // namespace x86
