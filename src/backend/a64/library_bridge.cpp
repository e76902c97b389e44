// The AArch64 shared-library bridge: the frames of the routines that foreign
// code enters, the bridge routines from _start to lib:fini, one C-callable
// wrapper per export, and the allocator and throw hooks of library builds.
//
// Register conventions of the routines that only bridge code calls are
// their own (listed at each routine); the routines a C caller enters
// (the wrappers, lib:last_error, lib:fini) keep x18-x28, d8-d15, x29 and sp.
// Every bridge word lies above 0x7FF8, so each global access is the
// four-word PC-relative base in x10, a MOVZ of the offset into x9 and a
// register-offset load or store.
#include <string>
#include <vector>

#include "backend/a64/backend.h"
#include "support/abi.h"
#include "middle/exports.h"
#include "backend/runtime_texts.h"
#include "middle/c_signature.h"
#include "support/compile_error.h"

namespace a64 {

using namespace 生成abi;

namespace {

// Runtime words the bridge sets idle: thread-local-ready, scheduler started,
// scheduler lock, allocation lock, GC request, in this order.
constexpr int64_t 运行时闲字[] = {全局_线程字就绪, 全局_调度已启动, 全局_调度锁, 全局_分配锁, 全局_GC请求};

constexpr int64_t 库文本限 = 1023;
constexpr int64_t 错节点长 = 4096;

// Linux AArch64 system calls.
constexpr int64_t 调_gettid = 178, 调_futex = 98, 调_mmap = 222, 调_munmap = 215;
constexpr int64_t 等待私有 = 128, 唤醒私有 = 129;  // FUTEX_WAIT / FUTEX_WAKE | FUTEX_PRIVATE_FLAG

constexpr int64_t 库宿主存区 = 160;  // x18-x28, one unused word, d8-d15

}  // namespace

// ---------------------------------------------------------------- frames

void 原生a64后端::库行(std::initializer_list<uint8_t> 指令) {
  记帧行(std::span<const uint8_t>(指令.begin(), 指令.size()));
}

void 原生a64后端::库落函数(std::string_view 标) {
  落标(标);
  ELF调试::开原语(调试记, 标);
}

void 原生a64后端::库帧(int64_t 大小) {
  发32(0xA9BF7BFD);  // stp x29, x30, [sp, #-16]!
  库行({0x0C, 0x1F, 0x10, 0x9D, 0x02, 0x9E, 0x01});
  移寄存器(29, SP);
  库行({0x0D, 0x1D});
  减栈(大小);
}

void 原生a64后端::库返() {
  库行({0x0A});
  移寄存器(SP, 29);
  库行({0x0D, 0x1F});
  发32(0xA8C17BFD);  // ldp x29, x30, [sp], #16
  库行({0x0C, 0x1F, 0x00, 0x08, 0x1D, 0x08, 0x1E});
  返回指令();
  库行({0x0B});
}

namespace {
int64_t 宿主局部(int64_t n) {
  const int64_t L = (n + 15) & ~int64_t(15);
  // d8-d15 are addressed by the scaled 12-bit field only.
  if (n < 0 || L + 152 > 0x7FF8) throw 编译错误("原生后端内部错误:共享库例程的局部区过大");
  return L;
}
}  // namespace

void 原生a64后端::库宿主保存(int64_t 局部) {
  const int64_t L = 宿主局部(局部);
  库帧(L + 库宿主存区);
  for (int i = 18; i <= 28; ++i) {
    入栈槽(L + 8 * (i - 18), i);
    库行({uint8_t(0x80 + i), uint8_t(22 - (i - 18))});
  }
  for (int j = 8; j <= 15; ++j) {
    const int64_t 偏 = L + 96 + 8 * (j - 8);
    发32(0xFD0003E0u | uint32_t(偏 >> 3) << 10 | uint32_t(j));  // str dj, [sp, #偏]
    库行({0x05, uint8_t(64 + j), uint8_t(10 - (j - 8))});
  }
}

void 原生a64后端::库宿主恢复(int64_t 局部) {
  const int64_t L = 宿主局部(局部);
  for (int j = 8; j <= 15; ++j) {
    const int64_t 偏 = L + 96 + 8 * (j - 8);
    发32(0xFD4003E0u | uint32_t(偏 >> 3) << 10 | uint32_t(j));  // ldr dj, [sp, #偏]
    库行({0x08, uint8_t(64 + j)});
  }
  for (int i = 18; i <= 28; ++i) {
    出栈槽(i, L + 8 * (i - 18));
    库行({0x08, uint8_t(i)});
  }
  库返();
}

// ---------------------------------------------------------------- bridge routines

namespace {

// lib:copy: x2 source bytes, x3 count, x4 destination or 0.  At most 1023
// bytes, cut back to a UTF-8 lead byte, then a zero byte.  Changes x2-x4,
// x9, x10.  lib:write_error: x1 a flat string record into the current
// error buffer; keeps x0 and x1.
void 生成库拷贝(原生a64后端& e) {
  e.库落函数("lib:copy");
  标签 结 = e.新标号("库拷结"), 限好 = e.新标号("库拷限好"), 截尾 = e.新标号("库拷截尾");
  标签 环 = e.新标号("库拷环"), 补零 = e.新标号("库拷补零");
  e.测试(4);
  e.条件跳(EQ, 结);
  e.比较立即(3, 库文本限);
  e.条件跳(LS, 限好);
  e.移64(3, 库文本限);
  e.落标(截尾);
  e.测试(3);
  e.条件跳(EQ, 限好);
  e.加(9, 2, 3);
  e.出内存8(9, 9, 0);
  e.移64(10, 0xC0);
  e.位与(9, 9, 10);
  e.比较立即(9, 0x80);
  e.条件跳(NE, 限好);
  e.减立即(3, 3, 1);
  e.跳(截尾);
  e.落标(限好);
  e.落标(环);
  e.测试(3);
  e.条件跳(EQ, 补零);
  e.出内存8(9, 2, 0);
  e.入内存8(9, 4, 0);
  e.加立即(2, 2, 1);
  e.加立即(4, 4, 1);
  e.减立即(3, 3, 1);
  e.跳(环);
  e.落标(补零);
  e.入内存8(XZR, 4, 0);
  e.落标(结);
  e.返回指令();

  e.库落函数("lib:write_error");
  e.出内存(3, 1, 串_字节数);
  e.加立即(2, 1, 串_字节);
  e.取全局(4, 全局_库当前错);
  e.跳("lib:copy");
}

// lib:poison: x1 a flat string record becomes the thread's error text and
// the poison text, and the library is poisoned.  Returns through lib:copy.
void 生成库中毒(原生a64后端& e) {
  e.库落函数("lib:poison");
  e.减栈(16);
  e.库行({0x0E, 0x10});
  e.入栈槽(0, 30);
  e.库行({0x9E, 0x02});
  e.调用("lib:write_error");
  e.出栈槽(30, 0);
  e.库行({0x08, 0x1E});
  e.加栈(16);
  e.库行({0x0E, 0x00});
  e.出内存(3, 1, 串_字节数);
  e.加立即(2, 1, 串_字节);
  e.移全局基(4, 全局_库毒文);
  e.移64(11, 1);
  e.存全局(全局_库已毒, 11);
  e.跳("lib:copy");
}

// The walk of the error-node list from x11 for the thread id in x0: on to
// 到 with the node in x11, or to 无 at the end of the list.
void 走错链(原生a64后端& e, 标签 环, 标签 无, 标签 到) {
  e.落标(环);
  e.测试(11);
  e.条件跳(EQ, 无);
  e.出内存(12, 11, 8);
  e.比较(12, 0);
  e.条件跳(EQ, 到);
  e.出内存(11, 11, 0);
  e.跳(环);
}

// lib:error_node: x0 thread id -> x0 the thread's error text (node + 16),
// made on the thread's first call, or 0 when it cannot be mapped (the
// library is then poisoned).
void 生成库错节点(原生a64后端& e) {
  e.库落函数("lib:error_node");
  e.库帧(32);
  e.入槽(-8, 0);
  e.取全局(11, 全局_库错链);
  标签 找 = e.新标号("库找错节点"), 新 = e.新标号("库新错节点"), 到 = e.新标号("库错节点找到");
  标签 缺 = e.新标号("库错节点内存不足"), 结 = e.新标号("库错节点结");
  走错链(e, 找, 新, 到);

  e.落标(新);
  e.移64(0, 0);
  e.移64(1, 错节点长);
  e.移64(2, 3);     // PROT_READ | PROT_WRITE
  e.移64(3, 0x22);  // MAP_PRIVATE | MAP_ANONYMOUS
  e.移64(4, -1);
  e.移64(5, 0);
  e.移64(8, 调_mmap);
  e.系统调用();
  e.测试(0);
  e.条件跳(LE, 缺);
  e.取全局(11, 全局_库错链);
  e.入内存(11, 0, 0);
  e.出槽(12, -8);
  e.入内存(12, 0, 8);
  e.移全局基(9, 全局_库错链);
  e.发32(0xC89FFD20);  // stlr x0, [x9]
  e.移寄存器(11, 0);

  e.落标(到);
  e.加立即(0, 11, 16);
  e.跳(结);

  e.落标(缺);
  e.移64(0, 0);
  e.存全局(全局_库当前错, 0);
  e.移数据绝对(1, e.加串(运行时文本::错误缓冲区内存不足));
  e.调用("lib:poison");
  e.移64(0, 0);

  e.落标(结);
  e.库返();
}

// lib:last_error, the export tk_last_error: the calling thread's text, else
// the poison text when poisoned, else an empty text.  No lock.
void 生成库末错(原生a64后端& e) {
  e.库落函数("lib:last_error");
  e.库宿主保存(16);
  e.调用("lib:tid");
  e.移全局基(9, 全局_库错链);
  e.发32(0xC8DFFD2B);  // ldar x11, [x9]
  标签 查 = e.新标号("库查错"), 到 = e.新标号("库查错到"), 无 = e.新标号("库查无错");
  标签 空 = e.新标号("库空错"), 结 = e.新标号("库查结");
  走错链(e, 查, 无, 到);
  e.落标(到);
  e.加立即(0, 11, 16);
  e.跳(结);
  e.落标(无);
  e.取全局(0, 全局_库已毒);
  e.测试(0);
  e.条件跳(EQ, 空);
  e.移全局基(0, 全局_库毒文);
  e.跳(结);
  e.落标(空);
  e.移全局基(0, 全局_库空串);
  e.落标(结);
  e.库宿主恢复(16);
}

// lib:invoke: x1 the call block -> x0:x1 the call's value pair.  One thread
// at a time behind the lock word (LDAXR/STLXR, futex wait); a second entry
// from the holder, a thread without an error buffer and a poisoned library
// are answered with false.  lib:abort resumes at lib:invoke_done.
void 生成库入口(原生a64后端& e) {
  e.库落函数("lib:invoke");
  e.库帧(64);
  e.入槽(-8, 1);
  e.调用("lib:tid");
  e.入槽(-16, 0);
  e.取全局(11, 全局_库主人);
  e.比较(11, 0);
  标签 重入 = e.新标号("库重入"), 锁环 = e.新标号("库锁环"), 锁等待 = e.新标号("库锁等待");
  标签 持锁 = e.新标号("库持锁"), 拒绝 = e.新标号("库拒绝"), 解锁 = e.新标号("库解锁");
  e.条件跳(EQ, 重入);

  e.落标(锁环);
  e.移全局基(9, 全局_库锁);
  e.发32(0xC85FFD2B);  // ldaxr x11, [x9]
  e.测试(11);
  e.条件跳(NE, 锁等待);
  e.移64(12, 1);
  e.发32(0xC80DFD2C);  // stlxr w13, x12, [x9]
  e.测试(13);
  e.条件跳(NE, 锁环);
  e.跳(持锁);

  e.落标(锁等待);
  e.发32(0xD5033F5F);  // clrex
  e.移寄存器(0, 9);
  e.移64(1, 等待私有);
  e.移64(2, 1);
  e.移64(3, 0);
  e.移64(4, 0);
  e.移64(5, 0);
  e.移64(8, 调_futex);
  e.系统调用();
  e.跳(锁环);

  e.落标(持锁);
  e.出槽(0, -16);
  e.存全局(全局_库主人, 0);
  e.调用("lib:error_node");
  e.存全局(全局_库当前错, 0);
  e.测试(0);
  e.条件跳(EQ, 拒绝);
  e.入内存8(XZR, 0, 0);
  e.取全局(11, 全局_库已毒);
  e.测试(11);
  e.条件跳(NE, 拒绝);
  e.移64(11, 1);
  e.存全局(全局_单工作者请求, 11);
  e.移寄存器(11, SP);
  e.存全局(全局_主线程栈, 11);
  e.减栈(16);
  e.移64(0, 标_整数);
  e.入栈槽(0, 0);
  e.出槽(1, -8);
  e.入栈槽(8, 1);
  e.移寄存器(11, SP);
  e.存全局(全局_库止栈, 11);
  e.存全局(全局_库止帧, 29);
  e.调用(运行时标("原生_库调度"));
  e.落标("lib:invoke_done");
  e.加栈(16);
  e.跳(解锁);

  // Refusal: the poison text (up to its first zero byte) becomes the
  // thread's error text; false runs on into the unlock.
  e.落标(拒绝);
  e.移全局基(2, 全局_库毒文);
  e.移64(3, 0);
  标签 数 = e.新标号("库数错"), 数结 = e.新标号("库数错结");
  e.落标(数);
  e.出内存8寄存(9, 2, 3);
  e.测试(9);
  e.条件跳(EQ, 数结);
  e.加立即(3, 3, 1);
  e.跳(数);
  e.落标(数结);
  e.取全局(4, 全局_库当前错);
  e.调用("lib:copy");
  e.移64(0, 标_布尔);
  e.移64(1, 0);

  e.落标(解锁);
  e.入槽(-24, 0);
  e.入槽(-32, 1);
  e.移64(11, 0);
  for (int64_t 字 : {全局_线程字就绪, 全局_调度已启动, 全局_库主人, 全局_库当前错}) e.存全局(字, 11);
  e.移全局基(9, 全局_库锁);
  e.发32(0xC89FFD3F);  // stlr xzr, [x9]
  e.移寄存器(0, 9);
  e.移64(1, 唤醒私有);
  e.移64(2, 1);
  e.移64(8, 调_futex);
  e.系统调用();
  e.出槽(0, -24);
  e.出槽(1, -32);
  e.库返();

  // Re-entry from the thread inside a call: its own text, false, and the
  // lock left to the outer call.
  e.落标(重入);
  e.移数据绝对(1, e.加串(运行时文本::共享库重入));
  e.调用("lib:write_error");
  e.移64(0, 标_布尔);
  e.移64(1, 0);
  e.库返();
}

// lib:abort: x1 a flat string record; entered by B from inside a call.
// Poisons the library, sets the runtime idle and ends the host's call at
// lib:invoke_done with false.
void 生成库中止(原生a64后端& e) {
  e.库落函数("lib:abort");
  e.库行({0x07, 0x1E});
  e.调用("lib:poison");
  e.移64(11, 0);
  for (int64_t 字 : 运行时闲字) e.存全局(字, 11);
  e.取全局(11, 全局_库止栈);
  e.移寄存器(SP, 11);
  e.取全局(29, 全局_库止帧);
  e.移64(0, 标_布尔);
  e.移64(1, 0);
  e.跳("lib:invoke_done");
}

// lib:target: x1 the call block; its n pairs are copied onto the stack and
// the code address of word 0 is called with x11 = 0 (no captured values).
void 生成库目标(原生a64后端& e) {
  e.库落函数("lib:target");
  e.库帧(0);
  e.出内存(16, 1, 0);
  e.出内存(2, 1, 8);
  e.加立即(3, 1, 32);
  e.移64(9, 4);
  e.逻辑左移(12, 2, 9);
  e.发32(0xCB2C63FF);  // sub sp, sp, x12
  e.移寄存器(4, SP);
  e.值对拷贝(2, 3, 4, 9);
  e.移64(11, 0);
  e.间接调用指令(16);
  e.库返();
}

// lib:fini, the DT_FINI routine: the runtime idle, its coroutine stacks
// returned, then every heap chunk, error node and the allocation table
// unmapped.
void 生成库卸载(原生a64后端& e) {
  e.库落函数("lib:fini");
  e.库宿主保存(32);
  e.移64(11, 0);
  for (int64_t 字 : 运行时闲字) e.存全局(字, 11);
  e.调用(运行时标("原生_库清理"));
  e.库释放链(全局_堆块链, true);
  e.库释放链(全局_库错链, false);
  e.取全局(0, 全局_表基);
  标签 表结 = e.新标号("库表释放结");
  e.测试(0);
  e.条件跳(EQ, 表结);
  e.移64(1, 表长);  // the whole mapping of 原生_建表
  e.移64(8, 调_munmap);
  e.系统调用();
  e.落标(表结);
  e.移64(0, 0);
  e.存全局(全局_表基, 0);
  e.库宿主恢复(32);
}

}  // namespace

void 原生a64后端::生成库桥() {
  const int64_t 旧行 = 调用跟踪行;
  调用跟踪行 = 0;  // no bridge call stores a source line
  库落函数("_start");
  移64(0, 1);
  返回指令();
  库落函数("lib:tid");
  移64(8, 调_gettid);
  系统调用();
  返回指令();
  生成库拷贝(*this);
  生成库中毒(*this);
  生成库错节点(*this);
  生成库末错(*this);
  生成库入口(*this);
  生成库中止(*this);
  生成库目标(*this);
  生成库卸载(*this);
  for (const 导出::导出项& 项 : 导出表)
    if (项.签) 生成库导出(项);
  ELF调试::完原语(调试记);
  调用跟踪行 = 旧行;
}

// ---------------------------------------------------------------- export wrappers

// The C arguments become value pairs of a call block at sp (code address,
// count, result class, 0, then the pairs), lib:invoke runs it, and the
// payload of the result goes back in x0, d0 or s0.
void 原生a64后端::生成库导出(const 导出::导出项& 项) {
  using C签名::位置类;
  const C签名::签名& 签 = *项.签;
  const C签名::参数布局 布局 = C签名::布局(签, "aapcs64");
  const int64_t n = static_cast<int64_t>(布局.参数.size());
  const int64_t B = 16 * n + 32;
  库落函数(项.标);
  库宿主保存(B);
  // Raw saves first: nothing may touch x0-x7, d0-d7 before they are stored.
  for (int64_t i = 0; i < n; ++i) {
    const int64_t S = 40 + 16 * i;
    const C签名::参数位& p = 布局.参数[i];
    if (p.类 == 位置类::整寄) {
      入栈槽(S, p.位);
    } else {
      if (p.类 == 位置类::浮寄) 浮点出(9, p.位);
      else 出内存(9, 29, 16 + p.位);
      入栈槽(S, 9);
    }
  }
  移代码绝对(0, 函数标签(项.函->模块, 项.函->名));
  入栈槽(0, 0);
  移64(0, n);
  入栈槽(8, 0);
  const int64_t 类 = 签.返回 == "void"         ? 0
                    : C签名::是浮点(签.返回) ? 标_浮点
                    : 签.返回 == "ptr"        ? 标_指针
                                               : 标_整数;
  移64(0, 类);
  入栈槽(16, 0);
  移64(0, 0);
  入栈槽(24, 0);
  // Tagging: each raw word is read back, cleaned to its C type and stored
  // with its tag.
  for (int64_t i = 0; i < n; ++i) {
    const std::string& t = 布局.参数[i].类型;
    int64_t 标 = 标_整数;
    出栈槽(1, 40 + 16 * i);
    if (t == "i32") {
      发32(0x93407C21);  // sxtw x1, w1
    } else if (t == "u32") {
      发32(0x2A0103E1);  // mov w1, w1
    } else if (C签名::是浮点(t)) {
      标 = 标_浮点;
      if (t == "f32") {
        浮点入(0, 1);
        发32(0x1E22C000);  // fcvt d0, s0
        浮点出(1, 0);
      }
    }
    移64(0, 标);
    入栈槽(32 + 16 * i, 0);
    入栈槽(40 + 16 * i, 1);
  }
  移寄存器(1, SP);
  调用("lib:invoke");
  if (C签名::是浮点(签.返回)) {
    浮点入(0, 1);
    if (签.返回 == "f32") 发32(0x1E624000);  // fcvt s0, d0
  } else {
    移寄存器(0, 1);
  }
  库宿主恢复(B);
  ELF调试::完原语(调试记);
}

// lib:templates keeps the caller's x29 and x30 around the templates.
void 原生a64后端::库模板入口() {
  发32(0xA9BF7BFD);  // stp x29, x30, [sp, #-16]!
  移寄存器(29, SP);
}

void 原生a64后端::库模板出口() {
  移寄存器(SP, 29);
  发32(0xA8C17BFD);  // ldp x29, x30, [sp], #16
  返回指令();
}

// ---------------------------------------------------------------- library builtins

// The call of a library builtin, its argument (if any) in x0:x1; the
// argument count and the build kind were settled by 生成库内置.
void 原生a64后端::发库内置(std::string_view 名) {
  if (名 == "原库模板初始化" || 名 == "原库用户初始化") {
    调用(名 == "原库模板初始化" ? "lib:templates" : "lib:initialize");
  } else if (名 == "原库调用目标") {
    检查整数();
    调用("lib:target");
    return;  // the target's value stays in x0:x1
  } else {
    比较立即(0, 标_串);
    条件跳(NE, "rt类型错");
    if (名 == "原库中止") 跳("lib:abort");
    else 调用("lib:write_error");
  }
  移64(0, 标_布尔);
  移64(1, 0);
}

// ---------------------------------------------------------------- allocator and throw hooks

void 原生a64后端::库登记映射(int 长寄) {
  if (!共享库) return;
  取全局(11, 全局_堆块链);
  入内存(11, 0, 0);
  入内存(长寄, 0, 8);
  存全局(全局_堆块链, 0);
}

void 原生a64后端::库跳过堆头(int64_t 游标偏) {
  if (!共享库) return;
  取全局(11, 游标偏);
  加立即(11, 11, 堆_块头长);
  存全局(游标偏, 11);
}

void 原生a64后端::库未捕获() {
  移数据绝对(1, 加串(运行时文本::共享库未捕获));
  跳("lib:abort");
}

void 原生a64后端::库释放链(int64_t 头偏, bool 有长) {
  标签 环 = 新标号("库释放链"), 结 = 新标号("库释放结");
  取全局(0, 头偏);
  落标(环);
  测试(0);
  条件跳(EQ, 结);
  出内存(9, 0, 0);
  入栈槽(0, 9);
  if (有长) 出内存(1, 0, 8);
  else 移64(1, 错节点长);
  移64(8, 调_munmap);
  系统调用();
  出栈槽(0, 0);
  跳(环);
  落标(结);
  移64(0, 0);
  存全局(头偏, 0);
}

}  // namespace a64
