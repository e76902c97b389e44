// The shape of the program entry routine rt程序入口, reached by a jump from
// _start: it runs the main module's top level and ends the process with its
// result.  The machine code of each step is the target's.
#pragma once
#include <string_view>

namespace 生成 {

// E provides 落标 and the three entry steps: 入口作主协程(入口标签) (the top
// level becomes the main coroutine and the main thread worker 0; the
// result is the one the coroutine entry kept), 入口用主栈(入口标签) (the top
// level runs on a fresh 256 MiB stack with a single worker) and
// 发退出结果() (exit status: the payload of an integer result, else 0).
template <class E>
void 发程序入口(E& e, std::string_view 入口标签, bool 需要调度) {
  e.落标("rt程序入口");
  if (需要调度) e.入口作主协程(入口标签);
  else e.入口用主栈(入口标签);
  e.发退出结果();
}

}  // namespace 生成
