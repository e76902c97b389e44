// The shared-library bridge of x86-64: the routines between a C caller and
// the library's runtime (image entry, thread id, error texts, the call gate,
// abort, call target, finaliser), one C-ABI wrapper per export, the
// library primitives of the runtime text, and the allocator and throw hooks
// of the core routines.
#include <initializer_list>
#include <string>

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/runtime_routines.h"
#include "image/debug_record.h"

namespace x86 {

namespace {

// Library words of the global area (support/abi.h), by short names.
namespace 槽 = 生成abi;
constexpr int64_t 库锁 = 槽::全局_库锁, 库主人 = 槽::全局_库主人, 库块链 = 槽::全局_堆块链, 库已毒 = 槽::全局_库已毒,
                  库当前错 = 槽::全局_库当前错, 库错链 = 槽::全局_库错链, 库止栈 = 槽::全局_库止栈,
                  库止帧 = 槽::全局_库止帧, 库空串 = 槽::全局_库空串, 库毒文 = 槽::全局_库毒文;
// Runtime words the bridge resets.
constexpr int64_t 清零字[] = {生成abi::全局_线程字就绪, 生成abi::全局_调度已启动, 生成abi::全局_调度锁,
                              生成abi::全局_分配锁, 生成abi::全局_GC请求};
// kernel32 import slots.
constexpr int64_t 槽_VirtualAlloc = 3, 槽_Sleep = 45, 槽_VirtualFree = 52, 槽_GetCurrentThreadId = 53;

using 字节表 = std::initializer_list<uint8_t>;

// The emitters the bridge routines share.
struct 桥 {
  原生x86后端& b;

  void 发(字节表 字) {
    for (uint8_t c : 字) b.发字节(c);
  }
  void 记(字节表 字) {
    if (b.调试信息) ELF调试::记展开(b.调试记, 字);
  }
  void 落函数(std::string_view 名) {
    b.落标(名);
    ELF调试::开原语(b.调试记, 名);
  }
  void 帧(int64_t n) {
    发({0x55});
    记({0x0E, 0x10, 0x86, 0x02});
    发({0x48, 0x89, 0xE5});
    记({0x0D, 0x06});
    if (n > 0) b.指令_减栈(n);
  }
  void 返() {
    记({0x0A});
    发({0x48, 0x89, 0xEC});
    记({0x0C, 0x07, 0x10});
    发({0x5D});
    记({0x0E, 0x08, 0x08, 0x06});
    发({0xC3});
    记({0x0B});
  }
  void 测(int r) { 发({uint8_t(r >= 8 ? 0x4D : 0x48), 0x85, uint8_t(0xC0 + 8 * (r & 7) + (r & 7))}); }
  void 比(int a, int c) {
    发({uint8_t(0x48 + (a >= 8 ? 1 : 0) + (c >= 8 ? 4 : 0)), 0x39, uint8_t(0xC0 + 8 * (c & 7) + (a & 7))});
  }
  // movq [rsp+偏], xmm x; movdqu [rsp+偏], xmm x; movdqu xmm x, [rsp+偏]
  void 浮槽(int64_t 偏, int x, bool 取, bool 宽) {
    b.发字节(宽 ? 0xF3 : 0x66);
    if (x >= 8) b.发字节(0x44);
    b.发字节(0x0F);
    b.发字节(!宽 ? 0xD6 : 取 ? 0x6F : 0x7F);
    b.发字节(0x84 + 8 * (x & 7));
    b.发字节(0x24);
    b.发4(偏);
  }
  static int64_t 区(int64_t n) { return (n + 15) & ~int64_t(15); }
  int64_t 浮区() const { return b.是PE() ? 0xA0 : 0; }

  // The host's callee-saved registers (and xmm6-xmm15 on PE) around a routine
  // with a local area of n bytes at [rsp].
  void 宿主保存(int64_t n) {
    const int64_t a = 区(n);
    发({0x55});
    记({0x0E, 0x10, 0x86, 0x02});
    发({0x48, 0x89, 0xE5});
    记({0x0D, 0x06});
    const int 寄[] = {rbx, rsi, rdi, r12, r13, r14, r15};
    const uint8_t 矮[] = {3, 4, 5, 12, 13, 14, 15};
    for (int i = 0; i < 7; ++i) {
      b.指令_压(寄[i]);
      记({uint8_t(0x80 + 矮[i]), uint8_t(3 + i)});
    }
    b.指令_减栈(a + 浮区() + 8);
    if (b.是PE())
      for (int i = 6; i <= 15; ++i) 浮槽(a + 16 * (i - 6), i, false, true);
  }
  void 宿主恢复(int64_t n) {
    const int64_t a = 区(n);
    if (b.是PE())
      for (int i = 6; i <= 15; ++i) 浮槽(a + 16 * (i - 6), i, true, true);
    b.指令_加栈(a + 浮区() + 8);
    const int 寄[] = {r15, r14, r13, r12, rdi, rsi, rbx};
    const uint8_t 矮[] = {15, 14, 13, 12, 5, 4, 3};
    for (int i = 0; i < 7; ++i) {
      b.指令_弹(寄[i]);
      记({0x08, 矮[i]});
    }
    发({0x5D});
    记({0x0C, 0x07, 0x08, 0x08, 0x06});
    发({0xC3});
  }

  // Gives the block at rax back to the system: VirtualFree(rax, 0,
  // MEM_RELEASE) on PE; munmap on Linux with the length in the block's
  // word 1 (有长) or 定长.
  void 归还(bool 有长, int64_t 定长) {
    if (b.是PE()) {
      b.指令_寄存器(rcx, rax);
      b.指令_移32(rdx, 0);
      b.指令_移32(r8, 0x8000);
      win准备(b);
      win调用(b, 槽_VirtualFree);
      win收尾(b);
    } else {
      b.指令_寄存器(rdi, rax);
      if (有长) 发({0x48, 0x8B, 0x70, 0x08});  // mov rsi, [rax+8]
      else b.指令_移32(rsi, 定长);
      b.指令_移32(rax, 11);  // munmap
      发({0x0F, 0x05});
    }
  }

  // Releases every block of the chain whose head is the global word 偏, then
  // clears the head.  [rsp] keeps the next link across the release call.
  void 释放链(int64_t 偏, bool 有长) {
    标签 环 = b.新标号("库释放链"), 结 = b.新标号("库释放结");
    b.指令_取全局(rax, 偏);
    b.落标(环);
    测(rax);
    b.指令_条件跳(条件_等, 结);
    发({0x4C, 0x8B, 0x08});        // mov r9, [rax]
    发({0x4C, 0x89, 0x0C, 0x24});  // mov [rsp], r9
    归还(有长, 0x1000);
    发({0x48, 0x8B, 0x04, 0x24});  // mov rax, [rsp]
    b.指令_跳(环);
    b.落标(结);
    b.指令_移32(rax, 0);
    b.指令_存全局(偏, rax);
  }

  // Walks the error-node list for the thread id in rax; r8 = the node, or
  // continues at 无 when the thread has none.
  void 找节点(标签 到, 标签 无, std::string_view 环名) {
    b.指令_取全局(r8, 库错链);
    标签 环 = b.新标号(环名);
    b.落标(环);
    测(r8);
    b.指令_条件跳(条件_等, 无);
    b.指令_取基偏(r9, r8, 8);
    比(r9, rax);
    b.指令_条件跳(条件_等, 到);
    b.指令_取基偏(r8, r8, 0);
    b.指令_跳(环);
  }

  void 清零(int64_t 偏) { b.指令_存全局(偏, rax); }

  // ---------------------------------------------------------------- routines

  void 入口() {
    落函数("_start");
    if (b.是PE()) {
      标签 返回 = b.新标号("DLL入口返回");
      测(rdx);
      b.指令_条件跳(条件_不等, 返回);
      测(r8);
      b.指令_条件跳(条件_不等, 返回);
      b.指令_减栈(0x28);
      b.指令_调用("lib:fini");
      b.指令_加栈(0x28);
      b.落标(返回);
    }
    b.指令_移32(rax, 1);
    发({0xC3});
  }

  void 线程号() {
    落函数("lib:tid");
    if (b.是PE()) {
      win准备(b);
      win调用(b, 槽_GetCurrentThreadId);
      win收尾(b);
    } else {
      b.指令_移32(rax, 186);  // gettid
      发({0x0F, 0x05});
    }
    发({0xC3});
  }

  void 拷贝与记错() {
    落函数("lib:copy");
    标签 结 = b.新标号("库拷结"), 限好 = b.新标号("库拷限好"), 截尾 = b.新标号("库拷截尾"), 环 = b.新标号("库拷环");
    发({0x48, 0x85, 0xFF});  // test rdi, rdi
    b.指令_条件跳(条件_等, 结);
    发({0x49, 0x81, 0xF8});  // cmp r8, 0x3ff
    b.发4(0x3FF);
    b.指令_条件跳(条件_不高于, 限好);
    b.指令_移32(r8, 0x3FF);
    b.落标(截尾);
    测(r8);
    b.指令_条件跳(条件_等, 限好);
    发({0x42, 0x0F, 0xB6, 0x04, 0x06, 0x25, 0xC0, 0x00, 0x00, 0x00, 0x3D, 0x80, 0x00, 0x00, 0x00});
    b.指令_条件跳(条件_不等, 限好);
    b.指令_加立即(r8, -1);
    b.指令_跳(截尾);
    b.落标(限好);
    b.落标(环);
    测(r8);
    标签 补零 = b.新标号("库拷补零");
    b.指令_条件跳(条件_等, 补零);
    发({0x8A, 0x06, 0x88, 0x07});  // mov al, [rsi]; mov [rdi], al
    b.指令_加立即(rsi, 1);
    b.指令_加立即(rdi, 1);
    b.指令_加立即(r8, -1);
    b.指令_跳(环);
    b.落标(补零);
    发({0xC6, 0x07, 0x00});  // mov byte [rdi], 0
    b.落标(结);
    发({0xC3});

    落函数("lib:write_error");
    b.指令_寄存器(rsi, rdx);
    发({0x4C, 0x8B, 0x06});  // mov r8, [rsi]
    b.指令_加立即(rsi, 0x10);
    b.指令_取全局(rdi, 库当前错);
    b.指令_跳("lib:copy");

    落函数("lib:poison");
    发({0x52});  // push rdx
    记({0x0E, 0x10});
    b.指令_调用("lib:write_error");
    发({0x5A});  // pop rdx
    记({0x0E, 0x08});
    b.指令_寄存器(rsi, rdx);
    发({0x4C, 0x8B, 0x06});
    b.指令_加立即(rsi, 0x10);
    b.指令_全局绝对(rdi, 库毒文);
    b.指令_移32(rax, 1);
    b.指令_存全局(库已毒, rax);
    b.指令_跳("lib:copy");
  }

  void 错节点() {
    落函数("lib:error_node");
    帧(0x20);
    b.指令_入槽(-8, rax);
    标签 新 = b.新标号("库新错节点"), 到 = b.新标号("库错节点找到"), 结 = b.新标号("库错节点结");
    找节点(到, 新, "库找错节点");
    b.落标(新);
    if (b.是PE()) {
      b.指令_移32(rcx, 0);
      b.指令_移32(rdx, 0x1000);
      b.指令_移32(r8, 0x3000);
      b.指令_移32(r9, 4);
      win准备(b);
      win调用(b, 槽_VirtualAlloc);
      win收尾(b);
    } else {
      b.指令_移32(rax, 9);  // mmap
      b.指令_移32(rdi, 0);
      b.指令_移32(rsi, 0x1000);
      b.指令_移32(rdx, 3);
      b.指令_移32(r10, 0x22);
      b.指令_移64(r8, -1);
      b.指令_移32(r9, 0);
      发({0x0F, 0x05});
    }
    标签 缺 = b.新标号("库错节点内存不足");
    测(rax);
    b.指令_条件跳(条件_不大于, 缺);
    b.指令_取全局(r8, 库错链);
    b.指令_存基偏(rax, 0, r8);
    b.指令_出槽(r9, -8);
    b.指令_存基偏(rax, 8, r9);
    b.指令_存全局(库错链, rax);  // the node is complete before it is published
    b.指令_寄存器(r8, rax);
    b.落标(到);
    b.指令_寄存器(rax, r8);
    b.指令_加立即(rax, 0x10);
    b.指令_跳(结);
    b.落标(缺);
    b.指令_移32(rax, 0);
    b.指令_存全局(库当前错, rax);
    b.指令_绝对(rdx, b.加串(运行时文本::错误缓冲区内存不足));
    b.指令_调用("lib:poison");
    b.指令_移32(rax, 0);
    b.落标(结);
    返();

    落函数("lib:last_error");
    宿主保存(0x10);
    b.指令_调用("lib:tid");
    标签 查到 = b.新标号("库查错到"), 查无 = b.新标号("库查无错"), 查结 = b.新标号("库查结");
    找节点(查到, 查无, "库查错");
    b.落标(查到);
    b.指令_寄存器(rax, r8);
    b.指令_加立即(rax, 0x10);
    b.指令_跳(查结);
    b.落标(查无);
    b.指令_取全局(rax, 库已毒);
    测(rax);
    标签 空 = b.新标号("库空错");
    b.指令_条件跳(条件_等, 空);
    b.指令_全局绝对(rax, 库毒文);
    b.指令_跳(查结);
    b.落标(空);
    b.指令_全局绝对(rax, 库空串);
    b.落标(查结);
    宿主恢复(0x10);
  }

  void 调用闸() {
    落函数("lib:invoke");
    帧(0x30);
    b.指令_入槽(-8, rdx);
    b.指令_调用("lib:tid");
    b.指令_入槽(-0x10, rax);
    b.指令_取全局(r9, 库主人);
    比(r9, rax);
    标签 重入 = b.新标号("库重入"), 锁环 = b.新标号("库锁环"), 持锁 = b.新标号("库持锁");
    b.指令_条件跳(条件_等, 重入);
    b.落标(锁环);
    b.指令_全局绝对(rcx, 库锁);
    b.指令_移32(rax, 0);
    b.指令_移32(rdx, 1);
    b.指令_比较交换();
    b.指令_条件跳(条件_等, 持锁);
    if (b.是PE()) {
      b.指令_移32(rcx, 1);
      win准备(b);
      win调用(b, 槽_Sleep);
      win收尾(b);
    } else {
      b.指令_全局绝对(rdi, 库锁);
      b.指令_移32(rsi, 0x80);  // FUTEX_WAIT_PRIVATE while the word holds 1
      b.指令_移32(rdx, 1);
      b.指令_移32(r10, 0);
      b.指令_移32(r8, 0);
      b.指令_移32(r9, 0);
      b.指令_移32(rax, 0xCA);
      发({0x0F, 0x05});
    }
    b.指令_跳(锁环);

    b.落标(持锁);
    b.指令_出槽(rax, -0x10);
    b.指令_存全局(库主人, rax);
    b.指令_调用("lib:error_node");
    b.指令_存全局(库当前错, rax);
    测(rax);
    标签 拒绝 = b.新标号("库拒绝");
    b.指令_条件跳(条件_等, 拒绝);
    发({0xC6, 0x00, 0x00});  // mov byte [rax], 0
    b.指令_取全局(r9, 库已毒);
    测(r9);
    b.指令_条件跳(条件_不等, 拒绝);

    b.指令_移32(rax, 1);
    b.指令_存全局(0x80F0, rax);
    b.指令_寄存器(rax, rsp);
    b.指令_存全局(生成abi::全局_主线程栈, rax);
    b.指令_减栈(0x10);
    b.指令_移32(rax, 1);
    b.指令_入栈槽(0, rax);
    b.指令_出槽(rdx, -8);
    b.指令_入栈槽(8, rdx);
    b.指令_寄存器(rax, rsp);
    b.指令_存全局(库止栈, rax);
    b.指令_存全局(库止帧, rbp);
    b.指令_调用(运行时标("原生_库调度"));
    b.落标("lib:invoke_done");
    b.指令_加栈(0x10);
    标签 解锁 = b.新标号("库解锁");
    b.指令_跳(解锁);

    b.落标(拒绝);
    b.指令_全局绝对(rsi, 库毒文);
    b.指令_移32(r8, 0);
    标签 数 = b.新标号("库数错"), 数结 = b.新标号("库数错结");
    b.落标(数);
    发({0x42, 0x80, 0x3C, 0x06, 0x00});  // cmp byte [rsi+r8], 0
    b.指令_条件跳(条件_等, 数结);
    b.指令_加立即(r8, 1);
    b.指令_跳(数);
    b.落标(数结);
    b.指令_取全局(rdi, 库当前错);
    b.指令_调用("lib:copy");
    b.指令_移32(rax, 2);
    b.指令_移32(rdx, 0);

    b.落标(解锁);
    b.指令_入槽(-0x18, rax);
    b.指令_入槽(-0x20, rdx);
    b.指令_移32(rax, 0);
    清零(生成abi::全局_线程字就绪);
    清零(生成abi::全局_调度已启动);
    清零(库主人);
    清零(库当前错);
    b.指令_全局绝对(rcx, 库锁);
    发({0x48, 0x87, 0x01});  // xchg [rcx], rax
    if (!b.是PE()) {
      b.指令_全局绝对(rdi, 库锁);
      b.指令_移32(rsi, 0x81);  // FUTEX_WAKE_PRIVATE, one waiter
      b.指令_移32(rdx, 1);
      b.指令_移32(rax, 0xCA);
      发({0x0F, 0x05});
    }
    b.指令_出槽(rax, -0x18);
    b.指令_出槽(rdx, -0x20);
    返();

    b.落标(重入);
    b.指令_绝对(rdx, b.加串(运行时文本::共享库重入));
    b.指令_调用("lib:write_error");
    b.指令_移32(rax, 2);
    b.指令_移32(rdx, 0);
    返();
  }

  void 中止目标终结() {
    落函数("lib:abort");
    记({0x07, 0x10});
    b.指令_调用("lib:poison");
    b.指令_移32(rax, 0);
    for (int64_t w : 清零字) 清零(w);
    b.指令_全局绝对(rcx, 库止栈);
    发({0x48, 0x8B, 0x21});  // mov rsp, [rcx]
    b.指令_全局绝对(rcx, 库止帧);
    发({0x48, 0x8B, 0x29});  // mov rbp, [rcx]
    b.指令_移32(rax, 2);
    b.指令_移32(rdx, 0);
    b.指令_跳("lib:invoke_done");

    落函数("lib:target");
    帧(0);
    发({0x4C, 0x8B, 0x02});        // mov r8, [rdx]
    发({0x48, 0x8B, 0x4A, 0x08});  // mov rcx, [rdx+8]
    b.指令_寄存器(rsi, rdx);
    b.指令_加立即(rsi, 0x20);
    发({0x48, 0xC1, 0xE1, 0x04, 0x48, 0x29, 0xCC});  // shl rcx, 4; sub rsp, rcx
    b.指令_寄存器(rdi, rsp);
    发({0x48, 0xC1, 0xE9, 0x03, 0xF3, 0x48, 0xA5, 0x45, 0x31, 0xDB, 0x41, 0xFF, 0xD0});
    返();

    落函数("lib:fini");
    宿主保存(0x20);
    b.指令_移32(rax, 0);
    for (int64_t w : 清零字) 清零(w);
    b.指令_调用(运行时标("原生_库清理"));
    释放链(库块链, true);
    释放链(库错链, false);
    b.指令_取全局(rax, 生成abi::全局_表基);
    标签 表结 = b.新标号("库表释放结");
    测(rax);
    b.指令_条件跳(条件_等, 表结);
    归还(false, 生成abi::表长);  // the whole mapping of 原生_建表
    b.落标(表结);
    b.指令_移32(rax, 0);
    b.指令_存全局(生成abi::全局_表基, rax);
    宿主恢复(0x20);
  }

  // One C-ABI wrapper: the C arguments become value pairs of a call block on
  // the wrapper's stack, the gate runs the call, the payload becomes the C
  // result.
  void 导出包装(const 导出::导出项& 项) {
    const C签名::签名& 签 = *项.签;
    const C签名::参数布局 布 = C签名::布局(签, b.是PE() ? "win64" : "sysv");
    const int64_t n = static_cast<int64_t>(布.参数.size());
    const int64_t F = 0x20 + 16 * n;
    落函数(项.标);
    宿主保存(F);
    for (int64_t i = 0; i < n; ++i) {
      const C签名::参数位& p = 布.参数[static_cast<size_t>(i)];
      const int64_t S = 0x28 + 16 * i;
      if (p.类 == C签名::位置类::整寄) {
        b.指令_入栈槽(S, p.位);
      } else if (p.类 == C签名::位置类::浮寄) {
        浮槽(S, p.位, false, false);
      } else {
        b.指令_取基偏(rax, rbp, 0x10 + p.位);
        b.指令_入栈槽(S, rax);
      }
    }
    const std::string& R = 签.返回;
    const int64_t 类 = R == "void" ? 0 : C签名::是浮点(R) ? 6 : R == "ptr" ? 8 : 1;
    b.指令_代码绝对(rax, 函数标签(项.函->模块, 项.函->名));
    b.指令_入栈槽(0, rax);
    b.指令_移32(rax, n);
    b.指令_入栈槽(8, rax);
    b.指令_移32(rax, 类);
    b.指令_入栈槽(0x10, rax);
    b.指令_移32(rax, 0);
    b.指令_入栈槽(0x18, rax);
    for (int64_t i = 0; i < n; ++i) {
      const std::string& t = 布.参数[static_cast<size_t>(i)].类型;
      const int64_t S = 0x28 + 16 * i;
      b.指令_出栈槽(rdx, S);
      if (t == "i32") 发({0x48, 0x63, 0xD2});  // movsxd rdx, edx
      else if (t == "u32") 发({0x89, 0xD2});   // mov edx, edx
      else if (t == "f32")  // movd xmm0, edx; cvtss2sd xmm0, xmm0; movq rdx, xmm0
        发({0x66, 0x0F, 0x6E, 0xC2, 0xF3, 0x0F, 0x5A, 0xC0, 0x66, 0x48, 0x0F, 0x7E, 0xC2});
      b.指令_移32(rax, C签名::是浮点(t) ? 6 : 1);
      b.指令_入栈槽(0x20 + 16 * i, rax);
      b.指令_入栈槽(S, rdx);
    }
    b.指令_寄存器(rdx, rsp);
    b.指令_调用("lib:invoke");
    if (C签名::是浮点(R)) {
      发({0x66, 0x48, 0x0F, 0x6E, 0xC2});  // movq xmm0, rdx
      if (R == "f32") 发({0xF2, 0x0F, 0x5A, 0xC0});  // cvtsd2ss xmm0, xmm0
    } else {
      b.指令_寄存器(rax, rdx);
    }
    宿主恢复(F);
    ELF调试::完原语(b.调试记);
  }
};

// The allocator's chunk chain and the uncaught-error path of a library.
class 库挂钩 : public x86运行时挂钩 {
 public:
  void 库登记映射(x86编码器& e, int 长度寄存器) override {
    e.指令_取全局(r9, 库块链);
    e.指令_存基偏(rax, 0, r9);
    e.指令_存基偏(rax, 8, 长度寄存器);
    e.指令_存全局(库块链, rax);
  }
  void 库跳过堆头(x86编码器& e, int64_t 全局偏) override {
    e.指令_取全局(r9, 全局偏);
    e.指令_加立即(r9, 生成abi::堆_块头长);
    e.指令_存全局(全局偏, r9);
  }
  void 库未捕获(x86编码器& e) override {
    e.指令_绝对(rdx, e.加串("共享库协程出现未捕获异常"));
    e.指令_跳("lib:abort");
  }
};

}  // namespace

void 原生x86后端::生成库桥() {
  const int64_t 行 = 调用跟踪行;
  调用跟踪行 = 0;
  桥 q{*this};
  q.入口();
  q.线程号();
  q.拷贝与记错();
  q.错节点();
  q.调用闸();
  q.中止目标终结();
  for (const 导出::导出项& 项 : 导出表)
    if (项.签) q.导出包装(项);
  ELF调试::完原语(调试记);
  调用跟踪行 = 行;
}

// lib:templates: its frame, and on PE the standard handles first.
void 原生x86后端::库模板入口() {
  指令_压(rbp);
  指令_寄存器(rbp, rsp);
  if (是PE()) {
    win取句柄(*this, -10, 生成abi::全局_标准输入);
    win取句柄(*this, -11, 生成abi::全局_标准输出);
    win取句柄(*this, -12, 生成abi::全局_标准错误);
  }
}

void 原生x86后端::库模板出口() {
  指令_寄存器(rsp, rbp);
  指令_弹(rbp);
  发字节(0xC3);
}

void 原生x86后端::发库内置(std::string_view 名) {
  if (名 == "原库模板初始化" || 名 == "原库用户初始化") {
    指令_调用(名 == "原库模板初始化" ? "lib:templates" : "lib:initialize");
  } else if (名 == "原库调用目标") {
    检查整数();
    指令_调用("lib:target");
    return;
  } else {
    指令_比32(rax, 3);
    指令_条件跳(条件_不等, "rt类型错");
    if (名 == "原库中止") return 指令_跳("lib:abort");
    指令_调用("lib:write_error");
  }
  值置立即(2, 0);
}

void 原生x86后端::发运行时例程() {
  if (!共享库) return 生成运行时(*this, 需要输出值);
  库挂钩 挂钩;
  生成运行时(*this, 需要输出值, 挂钩);
}

}  // namespace x86
