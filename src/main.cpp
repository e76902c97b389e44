// Process entry of the compiler.
//
// The compile runs on a thread with a large reserved stack: the tree walks
// recurse once per level of the syntax tree, and a left-nested run of
// operators (each bracket level holding up to 4096 operands) builds trees far
// deeper than the nesting guard's 3000 levels.  Should even that stack run
// out, the fault in its guard area is reported as an error instead of a crash.
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace {

struct 任务 {
  const std::vector<std::string>* 参数;
  int 码 = 0;
};

char 备用栈[64 * 1024];

void* 跑(void* p) {
  auto* t = static_cast<任务*>(p);
  // The fault handler needs a stack of its own on the thread that faults.
  stack_t 备{};
  备.ss_sp = 备用栈;
  备.ss_size = sizeof 备用栈;
  ::sigaltstack(&备, nullptr);
  原生驱动::控制台 端;
  t->码 = 原生驱动::启动(*t->参数, 端);
  return nullptr;
}

constexpr size_t 保护长 = size_t{1} << 20;  // inaccessible below the stack
uintptr_t 栈底 = 0;                        // lowest usable address of the compile stack

constexpr char 栈耗尽[] = "tovik: 源程序嵌套过深,编译器栈空间耗尽(请拆分表达式或改用中间变量)\n";

void 段错误(int 号, siginfo_t* 信息, void*) {
  const auto a = reinterpret_cast<uintptr_t>(信息->si_addr);
  if (栈底 && a < 栈底 && a + 保护长 >= 栈底) {
    [[maybe_unused]] ssize_t r = ::write(2, 栈耗尽, sizeof 栈耗尽 - 1);
    ::_exit(1);
  }
  ::signal(号, SIG_DFL);
  ::raise(号);
}

// Maps a stack of 长 bytes (reserved, committed only as it is touched) with
// an inaccessible guard area below it; nullptr when the mapping fails.
void* 建栈(size_t 长) {
  void* p = ::mmap(nullptr, 长 + 保护长, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  ::mprotect(p, 保护长, PROT_NONE);
  return static_cast<char*>(p) + 保护长;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> 参数(argv, argv + argc);
  任务 t{&参数};
  for (const size_t 长 : {size_t{2} << 30, size_t{512} << 20}) {
    void* 栈 = 建栈(长);
    if (!栈) continue;
    pthread_attr_t 属性;
    ::pthread_attr_init(&属性);
    ::pthread_attr_setstack(&属性, 栈, 长);
    struct sigaction 动作 {};
    动作.sa_sigaction = 段错误;
    动作.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&动作.sa_mask);
    ::sigaction(SIGSEGV, &动作, nullptr);
    栈底 = reinterpret_cast<uintptr_t>(栈);
    pthread_t 线程;
    if (::pthread_create(&线程, &属性, 跑, &t) == 0) {
      ::pthread_attr_destroy(&属性);
      ::pthread_join(线程, nullptr);
      return t.码;
    }
    ::pthread_attr_destroy(&属性);
    栈底 = 0;
    ::munmap(static_cast<char*>(栈) - 保护长, 长 + 保护长);
  }
  跑(&t);
  return t.码;
}
