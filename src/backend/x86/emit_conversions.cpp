// Emitter operations of the template and conversion family (gen/conversions.tpp).
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"

namespace x86 {

// The tag is set before the area is reserved.
void 原生x86后端::发整载调用(std::string_view 例程) {
  指令_移32(rax, 1);
  指令_减栈(16);
  入参值(0);
  指令_调用(例程);
  指令_加栈(16);
}

void 原生x86后端::载整转浮点值() {
  for (int b : {0xF2, 0x48, 0x0F, 0x2A, 0xC2}) 发字节(b);  // cvtsi2sd xmm0, rdx
  浮点结值();
}

void 原生x86后端::浮点截整() {
  // movq xmm0, rdx; cvttsd2si rdx, xmm0
  for (int b : {0x66, 0x48, 0x0F, 0x6E, 0xC2, 0xF2, 0x48, 0x0F, 0x2C, 0xD0}) 发字节(b);
}

}  // namespace x86
