// A piece of the compile run on a thread of its own while the caller goes
// on.  The thread gets a larger reserved stack than the compile thread
// (the tree walks recurse once per level of the syntax tree).  When no such
// thread can be made the work runs at once on the caller's thread.
#pragma once
#include <exception>
#include <functional>

#include "support/host.h"

// The compiler's parallel job count: 4, or TKC_COMPILE_JOBS as an integer
// (blanks and tabs around it allowed), clamped to 1..8.  A value that is not
// an integer throws "无法将「…」转换为整数".
int 编译并行数();
// Whether pieces of a compile may run side by side: more than one job (an
// unreadable TKC_COMPILE_JOBS counts as one), TKC_PAR_SERIAL not "1", and no
// TKC_PROFILE stage timing asked for.
bool 编译可并行();

class 后台任务 {
 public:
  // Starts 工作 on its own thread when 并行, else runs it here and now; with
  // 可延后 work that gets no thread runs only when it is waited for (work
  // that needs the caller to go on first).
  后台任务(std::function<void()> 工作, bool 并行, bool 可延后 = false);
  // Waits for the work if it is still running; a failure is dropped.
  ~后台任务();
  后台任务(const 后台任务&) = delete;
  后台任务& operator=(const 后台任务&) = delete;

  // Waits for the work and throws what it threw, once.
  void 等待();

 private:
  static void* 入口(void* 自身);
  void 汇合();

  std::function<void()> 工作_;
  std::exception_ptr 错_;
  bool 有线程_ = false;
  bool 待跑_ = false;
  宿主::线程 线程_;
};
