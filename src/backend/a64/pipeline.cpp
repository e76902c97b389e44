// Program generation on AArch64: the code at _start before the templates
// (the stages are gen/pipeline.tpp).
#include "backend/a64/backend.h"

namespace a64 {

// The single-worker switch, then the process's argument count, argument
// vector and environment vector.
void 原生a64后端::发启动码(bool 单工作者) {
  if (单工作者) {
    移64(9, 1);
    存全局(0x80F0, 9);
  }
  if (!共享库) {
    出栈槽(0, 0);
    存全局(0x28, 0);
    加立即(1, 31, 8);
    存全局(0x30, 1);
    加立即(2, 0, 1);
    移64(9, 3);
    逻辑左移(2, 2, 9);
    加(1, 1, 2);
    存全局(0x38, 1);
  }
}

}  // namespace a64
