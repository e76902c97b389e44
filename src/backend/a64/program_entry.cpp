// The program entry routine rt程序入口, reached by a branch from _start: it
// runs the main module's top level and ends the process with its result.
#include "backend/a64/backend.h"
#include "backend/abi.h"

namespace a64 {

void 原生a64后端::生成执行入口(std::string_view 入口标签) {
  落标("rt程序入口");
  if (需要调度) {
    // The top level becomes the main coroutine: the start block {code
    // address, 0 arguments} is handed over as one integer, its address.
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
  } else {
    // The top level runs on a fresh 256 MiB stack with a single worker.
    调用(运行时标("原生_主栈启动"));
    加立即(31, 1, 0);
    移64(29, 0);  // ends every walk of the frame chain at the top level
    调用(入口标签);
  }
  // Exit status: the payload of an integer result, else 0.
  比较立即(0, 生成abi::标_整数);
  发32(0x9a9f0020);  // CSEL x0, x1, xzr, EQ
  移64(8, 94);       // exit_group
  系统调用();
}

}  // namespace a64
