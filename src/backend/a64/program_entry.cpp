// The program entry routine rt程序入口 on AArch64 (its shape is
// gen/program_entry.tpp).
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "backend/gen/program_entry.tpp"

namespace a64 {

void 原生a64后端::生成执行入口(std::string_view 入口标签) { 生成::发程序入口(*this, 入口标签, 需要调度); }

void 原生a64后端::入口作主协程(std::string_view 入口标签) {
  // The start block {code address, 0 arguments} is handed over as one
  // integer, its address.
  减栈(16);
  移代码绝对(1, 入口标签);
  入栈槽(0, 1);
  移64(1, 0);
  入栈槽(8, 1);
  减栈(16);
  移64(0, 1);
  入栈槽(0, 0);
  加立即(1, 31, 16);
  入栈槽(8, 1);
  调用(运行时标("原生_协程新建"));
  加栈(32);
  调用(运行时标("原生_调度启动"));
  // The result that the coroutine entry kept for the main coroutine.
  取全局(0, 生成abi::全局_主结果标);
  取全局(1, 生成abi::全局_主结果载);
}

void 原生a64后端::入口用主栈(std::string_view 入口标签) {
  调用(运行时标("原生_主栈启动"));
  加立即(31, 1, 0);
  移64(29, 0);  // ends every walk of the frame chain at the top level
  调用(入口标签);
}

void 原生a64后端::发退出结果() {
  比较立即(0, 生成abi::标_整数);
  发32(0x9a9f0020);  // CSEL x0, x1, xzr, EQ
  移64(8, 94);       // exit_group
  系统调用();
}

}  // namespace a64
