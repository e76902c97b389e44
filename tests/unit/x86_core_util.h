// Running the core routine set inside the test process: code and data
// mapped together, the global area at its fixed address (or right behind
// the data for shared-library output), hand-written stand-ins for the
// runtime functions the routines call, and a gate that enters a routine
// with chosen registers and hands back all registers after it.
#pragma once
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/abi.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/encoder.h"
#include "backend/x86/runtime_routines.h"

namespace 核心测试 {

using namespace x86;
using namespace 生成abi;

// Global words the stand-ins use to report what they saw and to take orders.
inline constexpr int64_t T_登记数 = 0x9000;
inline constexpr int64_t T_登记锁 = 0x9008;      // lock word seen by 原生_登记
inline constexpr int64_t T_取空闲块 = 0x9010;    // block that 原生_取空闲 hands out once
inline constexpr int64_t T_取空闲大小 = 0x9018;  // and its size
inline constexpr int64_t T_取空闲数 = 0x9020;
inline constexpr int64_t T_取空闲请求 = 0x9028;
inline constexpr int64_t T_取空闲锁 = 0x9030;
inline constexpr int64_t T_安全点数 = 0x9038;
inline constexpr int64_t T_安全点锁 = 0x9040;
inline constexpr int64_t T_值转串参 = 0x9048;    // four words
inline constexpr int64_t T_捕获记数 = 0x9068;
inline constexpr int64_t T_值设标 = 0x9070;      // the two argument tags of 原生_异常值设
inline constexpr int64_t T_捕获了 = 0x9080;      // set by the test handler
inline constexpr int64_t T_栈顶 = 0x9088;        // what 原生_主栈启动 returns
inline constexpr int64_t T_结果标 = 0x9090;      // what the top level returns
inline constexpr int64_t T_结果载 = 0x9098;
inline constexpr int64_t T_协程码 = 0x90A0;      // the start block 原生_协程新建 got
inline constexpr int64_t T_协程参数数 = 0x90A8;
inline constexpr int64_t T_协程实参标 = 0x90B0;
inline constexpr int64_t T_假表 = 0x9100;        // a stand-in collector table
inline constexpr int64_t T_登记表 = 0x9200;      // (address, size) per registration, 64 at most
inline constexpr std::string_view 值文 = "<值>"; // the text 原生_值转串 returns

inline constexpr std::string_view 顶层标 = "fn:主:#顶层";

// A flat string record in test memory.
struct 串记录 {
  std::vector<int64_t> 字;
  explicit 串记录(std::string_view s) : 字(2 + (s.size() + 8) / 8) {
    字[0] = static_cast<int64_t>(s.size());
    std::memcpy(&字[2], s.data(), s.size());
  }
  int64_t 址() const { return reinterpret_cast<int64_t>(字.data()); }
};

struct 寄存器组 {
  int64_t r[16] = {};
  int64_t& operator[](int i) { return r[i]; }
  int64_t operator[](int i) const { return r[i]; }
};

// Emits the stand-ins of the runtime functions and the test's own code.
inline void 发替身(x86编码器& e) {
  auto 参 = [&](int r, int i) { e.指令_出栈槽(r, 8 + 8 * i); };  // word i of the arguments
  auto 加一 = [&](int64_t 偏) {
    e.指令_取全局(rax, 偏);
    e.指令_加立即(rax, 1);
    e.指令_存全局(偏, rax);
  };
  auto 记锁 = [&](int64_t 偏) {
    e.指令_取全局(rax, 全局_分配锁);
    e.指令_存全局(偏, rax);
  };
  auto 返回 = [&](int64_t 标, int64_t 载) {
    e.指令_移32(rax, 标);
    e.指令_移32(rdx, 载);
    e.发字节(0xC3);
  };

  e.落标(运行时标("原生_登记"));
  e.指令_取全局(rax, T_登记数);
  e.指令_寄存器(rcx, rax);
  e.发4(0x04E1C148);  // shl rcx, 4
  e.指令_移全局基(rdx, T_登记表);
  e.发3(0xCA0148);  // add rdx, rcx
  参(rcx, 1);
  e.指令_存基偏(rdx, 0, rcx);
  参(rcx, 3);
  e.指令_存基偏(rdx, 8, rcx);
  e.指令_加立即(rax, 1);
  e.指令_存全局(T_登记数, rax);
  记锁(T_登记锁);
  e.指令_移32(rbx, 0xDEAD);  // a compiled function need not keep rbx
  返回(2, 0);

  e.落标(运行时标("原生_取空闲"));
  加一(T_取空闲数);
  参(rax, 1);
  e.指令_存全局(T_取空闲请求, rax);
  记锁(T_取空闲锁);
  e.指令_取全局(rax, T_取空闲大小);
  e.指令_存全局(全局_复用块大小, rax);
  e.指令_取全局(r10, T_取空闲块);
  e.指令_移32(rax, 0);
  e.指令_存全局(T_取空闲块, rax);
  e.指令_移32(rbx, 0xBAD);
  e.指令_寄存器(rdx, r10);
  e.指令_移32(rax, 1);
  e.发字节(0xC3);

  // Joins the "collection": clears the request.  A lock still held here is
  // recorded and freed, so that the fault shows as a failure, not a hang.
  e.落标(运行时标("原生_安全点"));
  加一(T_安全点数);
  记锁(T_安全点锁);
  e.指令_移32(rax, 0);
  e.指令_存全局(全局_GC请求, rax);
  e.指令_存全局(全局_分配锁, rax);
  e.指令_移32(rbx, 1);
  e.指令_移32(r12, 2);
  返回(2, 1);

  e.落标(运行时标("原生_值转串"));
  for (int i = 0; i < 4; ++i) {
    参(rax, i);
    e.指令_存全局(T_值转串参 + 8 * i, rax);
  }
  e.指令_移32(rax, 99);
  e.指令_绝对(rdx, e.加串(值文));
  e.发字节(0xC3);

  // The exception state as it is while no coroutine is current.
  e.落标(运行时标("原生_异常值设"));
  参(rax, 0);
  e.指令_存全局(T_值设标, rax);
  参(rax, 2);
  e.指令_存全局(T_值设标 + 8, rax);
  参(rax, 1);
  e.指令_存全局(全局_异常标, rax);
  参(rax, 3);
  e.指令_存全局(全局_异常载, rax);
  e.指令_寄存器(rdx, rax);
  e.指令_移32(rax, 1);
  e.发字节(0xC3);

  e.落标(运行时标("原生_异常头取"));
  e.指令_取全局(rdx, 全局_处理链头);
  e.指令_移32(rax, 1);
  e.发字节(0xC3);

  e.落标(运行时标("原生_捕获记"));
  加一(T_捕获记数);
  返回(2, 1);

  // Writes the pending string to standard error.
  e.落标(运行时标("原生_未捕获打印"));
  e.指令_取全局(rsi, 全局_异常载);
  e.指令_取基偏(rdx, rsi, 0);
  e.指令_加立即(rsi, 16);
  e.指令_移32(rdi, 2);
  e.指令_移32(rax, 1);
  e.发2(0x050F);
  返回(2, 0);

  e.落标(运行时标("原生_主栈启动"));
  e.指令_取全局(rdx, T_栈顶);
  e.指令_移32(rax, 1);
  e.发字节(0xC3);

  e.落标(运行时标("原生_协程新建"));
  参(r10, 1);
  e.指令_取基偏(rax, r10, 0);
  e.指令_存全局(T_协程码, rax);
  e.指令_取基偏(rax, r10, 8);
  e.指令_存全局(T_协程参数数, rax);
  参(rax, 0);
  e.指令_存全局(T_协程实参标, rax);
  返回(8, 0);

  // Runs the main coroutine's function at once and keeps its result as
  // rt协程入口 does.
  e.落标(运行时标("原生_调度启动"));
  标签 坏块 = e.新标号("坏块");
  e.指令_取全局(rax, T_协程参数数);
  e.发3(0xC08548);  // test rax, rax
  e.指令_条件跳(条件_不等, 坏块);
  e.指令_取全局(rax, T_协程实参标);
  e.指令_比32(rax, 1);
  e.指令_条件跳(条件_不等, 坏块);
  e.指令_取全局(rax, T_协程码);
  e.发2(0xD0FF);  // call rax
  e.指令_存全局(全局_主结果标, rax);
  e.指令_存全局(全局_主结果载, rdx);
  e.落标(坏块);
  返回(1, 0);

  // The main-stack top level: runs with rbp 0 right below the fresh stack top.
  e.落标(顶层标);
  标签 错 = e.新标号("顶层错");
  e.发3(0xED8548);  // test rbp, rbp
  e.指令_条件跳(条件_不等, 错);
  e.指令_取全局(r10, T_栈顶);
  e.发3(0xE22949);  // sub r10, rsp
  e.发4(0x08FA8349);  // cmp r10, 8
  e.指令_条件跳(条件_不等, 错);
  e.指令_取全局(rax, T_结果标);
  e.指令_取全局(rdx, T_结果载);
  e.发字节(0xC3);
  e.落标(错);
  返回(1, 99);

  e.落标("fn:主:#顶层调度");
  e.指令_取全局(rax, T_结果标);
  e.指令_取全局(rdx, T_结果载);
  e.发字节(0xC3);

  // A try statement around call r11: the handler record at [rbp-0x20].
  e.落标("测试尝试");
  标签 捕获 = e.新标号("捕获");
  e.指令_压(rbp);
  e.指令_寄存器(rbp, rsp);
  e.指令_减栈(0x20);
  e.指令_取全局(r10, 全局_处理链头);
  e.指令_入槽(-0x20 + 处理_前链, r10);
  e.指令_入槽(-0x20 + 处理_rbp, rbp);
  e.指令_入槽(-0x20 + 处理_rsp, rsp);
  e.指令_代码绝对(r10, 捕获);
  e.指令_入槽(-0x20 + 处理_恢复, r10);
  e.指令_lea槽(r10, -0x20);
  e.指令_存全局(全局_处理链头, r10);
  e.发3(0xD3FF41);  // call r11
  e.指令_出槽(r10, -0x20);
  e.指令_存全局(全局_处理链头, r10);
  e.发字节(0xC9);  // leave
  e.发字节(0xC3);
  e.落标(捕获);
  e.指令_出槽(r10, -0x20);
  e.指令_存全局(全局_处理链头, r10);
  e.指令_取全局(rax, 全局_异常标);
  e.指令_取全局(rdx, 全局_异常载);
  e.指令_移(r10, 1);
  e.指令_存全局(T_捕获了, r10);
  e.发字节(0xC9);
  e.发字节(0xC3);

  // void 测试门(const int64_t 入[16], int64_t 出[16], code address):
  // all registers but rsp from 入, the call, all registers but rsp into 出.
  e.落标("测试门");
  for (int r : {rbx, rbp, r12, r13, r14, r15}) e.指令_压(r);
  e.指令_压(rsi);
  e.指令_压(rdx);
  e.指令_寄存器(rax, rdi);
  for (int r = 1; r < 16; ++r)
    if (r != rsp) e.指令_取基偏(r, rax, 8 * r);
  e.指令_取基偏(rax, rax, 0);
  e.发3(0x2414FF);  // call [rsp]
  e.指令_入栈槽(0, rax);
  e.指令_出栈槽(rax, 8);
  for (int r = 1; r < 16; ++r)
    if (r != rsp) e.指令_存基偏(rax, 8 * r, r);
  e.指令_出栈槽(rcx, 0);
  e.指令_存基偏(rax, 0, rcx);
  e.指令_加栈(16);
  for (int r : {r15, r14, r13, r12, rbp, rbx}) e.指令_弹(r);
  e.发字节(0xC3);
}

struct 映射区 {
  uint8_t* p = nullptr;
  size_t n = 0;
  映射区(void* 要, size_t 长, int 保护, int 标志) : n(长) {
    void* r = mmap(要, 长, 保护, MAP_PRIVATE | MAP_ANONYMOUS | 标志, -1, 0);
    if (r != MAP_FAILED && (要 == nullptr || r == 要)) p = static_cast<uint8_t*>(r);
    else if (r != MAP_FAILED) munmap(r, 长);
  }
  ~映射区() {
    if (p) munmap(p, n);
  }
  映射区(const 映射区&) = delete;
  映射区& operator=(const 映射区&) = delete;
};

// Writes of one descriptor during f, read back from a temporary file.
inline std::string 截获(int fd, const std::function<void()>& f) {
  std::fflush(nullptr);
  FILE* t = std::tmpfile();
  int 旧 = dup(fd);
  dup2(fileno(t), fd);
  f();
  dup2(旧, fd);
  close(旧);
  std::string s;
  std::rewind(t);
  char buf[4096];
  size_t k;
  while ((k = std::fread(buf, 1, sizeof buf, t)) > 0) s.append(buf, k);
  std::fclose(t);
  return s;
}

struct 子结果 {
  int 退出码 = -1;  // -1 unless the child exited normally
  std::string 出, 错;
};

// Runs f in a child process with its standard output and error captured.
inline 子结果 子进程(const std::function<void()>& f) {
  std::fflush(nullptr);
  FILE* 出 = std::tmpfile();
  FILE* 错 = std::tmpfile();
  子结果 r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(出), 1);
    dup2(fileno(错), 2);
    f();
    _exit(77);
  }
  int 状态 = 0;
  waitpid(pid, &状态, 0);
  if (WIFEXITED(状态)) r.退出码 = WEXITSTATUS(状态);
  for (auto [f2, s] : {std::pair{出, &r.出}, std::pair{错, &r.错}}) {
    std::rewind(f2);
    char buf[4096];
    size_t k;
    while ((k = std::fread(buf, 1, sizeof buf, f2)) > 0) s->append(buf, k);
    std::fclose(f2);
  }
  return r;
}

// The routine set with the stand-ins, back-patched and mapped.
class 核心机 {
 public:
  static constexpr size_t 全局长 = 0x41000;

  // 额外 emits more code (an entry routine, say) before the stand-ins.
  explicit 核心机(bool 共享库 = false, bool 需要输出值 = true,
                  const std::function<void(x86编码器&)>& 额外 = {}) {
    e.共享库 = 共享库;
    生成运行时(e, 需要输出值);
    if (额外) 额外(e);
    发替身(e);
    size_t 码长 = (static_cast<size_t>(e.码.缓长()) + 4095) & ~size_t(4095);
    size_t 数据长 = (static_cast<size_t>(e.数据.缓长()) + 4095) & ~size_t(4095);
    区_ = std::make_unique<映射区>(nullptr, 码长 + 数据长 + (共享库 ? 全局长 : 0),
                                   PROT_READ | PROT_WRITE | PROT_EXEC, 0);
    if (!区_->p) return;
    代码 = 区_->p;
    数据 = 区_->p + 码长;
    if (共享库) {
      全局 = 数据 + 数据长;
    } else {
      全区_ = std::make_unique<映射区>(reinterpret_cast<void*>(ELF全局基), 全局长, PROT_READ | PROT_WRITE,
                                       MAP_FIXED_NOREPLACE);
      if (!全区_->p) return;
      全局 = 全区_->p;
    }
    e.回填({地址(代码), 地址(数据), 地址(全局), 0});
    std::memcpy(代码, e.码.data(), static_cast<size_t>(e.码.缓长()));
    std::memcpy(数据, e.数据.data(), static_cast<size_t>(e.数据.缓长()));
  }

  bool 可用() const { return 全局 != nullptr; }

  int64_t 址(std::string_view 标) const { return 地址(代码) + *e.标.位置(标); }
  int64_t& 全(int64_t 偏) { return *reinterpret_cast<int64_t*>(全局 + 偏); }

  // Enters the routine at label 标 by a call.
  寄存器组 调(std::string_view 标, 寄存器组 入 = {}) { return 进(址(标), 入); }

  struct 尝试结果 {
    bool 捕获;
    寄存器组 出;  // rax:rdx: the caught value, or what the routine returned
  };
  // Calls the routine under a handler record linked as the chain head.
  尝试结果 尝试(std::string_view 标, 寄存器组 入 = {}) {
    全(T_捕获了) = 0;
    入[r11] = 址(标);
    寄存器组 出 = 进(址("测试尝试"), 入);
    return {全(T_捕获了) != 0, 出};
  }

  // The bytes of the string record at an address.
  static std::string 串文(int64_t 地址值) {
    const auto* p = reinterpret_cast<const int64_t*>(地址值);
    return std::string(reinterpret_cast<const char*>(p + 2), static_cast<size_t>(p[0]));
  }

  x86编码器 e;
  uint8_t* 代码 = nullptr;
  uint8_t* 数据 = nullptr;
  uint8_t* 全局 = nullptr;

 private:
  static int64_t 地址(const void* p) { return reinterpret_cast<int64_t>(p); }
  寄存器组 进(int64_t 目标, const 寄存器组& 入) {
    寄存器组 出;
    using 门型 = void (*)(const int64_t*, int64_t*, int64_t);
    reinterpret_cast<门型>(代码 + *e.标.位置("测试门"))(入.r, 出.r, 目标);
    return 出;
  }

  std::unique_ptr<映射区> 区_, 全区_;
};

#define 需要核心机(机)                                                     \
  if (!(机).可用()) GTEST_SKIP() << "cannot map code or the global area"

}  // namespace 核心测试
