// The debug records of the AArch64 back end: one per generated function
// with its statement lines and the call-frame rows of its prologue and
// epilogue.  The image step turns them into the symbol table and DWARF.
#include "backend/a64/backend.h"

namespace a64 {

void 原生a64后端::记函数开(const 函数记录* f) {
  if (调试符号 || 调试信息) ELF调试::开函数(调试记, f->名, f->模块, f->行, *当前模块);
}

void 原生a64后端::记函数完() {
  if (调试符号 || 调试信息) ELF调试::完函数(调试记);
}

void 原生a64后端::记语句行(int64_t 行) {
  if (调试信息) ELF调试::记语句(调试记, 行);
}

void 原生a64后端::记帧行(std::span<const uint8_t> 指令) {
  if (调试信息) ELF调试::记展开(调试记, 指令);
}

void 原生a64后端::记尾声() {
  if (调试信息) ELF调试::记尾声(调试记);
}

}  // namespace a64
