// The AArch64 side of function generation: the prologue with its frame-size
// fixup, the stack-limit check, frame clearing, the frame record's words and
// the epilogue; the rest is the shared generator's (gen/func.tpp).
#include "backend/a64/backend.h"
#include "support/abi.h"

namespace a64 {

// STP x29, x30, [sp, #-16]!; MOV x29, sp; the frame size into x9 (a fixup
// completed by 发尾声); SUB sp, sp, x9.
原生a64后端::帧补位 原生a64后端::发序言() {
  帧补位 补;
  发32(0xa9bf7bfd);
  记帧行(ELF调试::帧行::a64压帧);
  加立即(29, 31, 0);
  记帧行(ELF调试::帧行::a64立帧);
  补.帧补 = 待补帧64(9);
  发32(0xcb2963ff);
  return 补;
}

// sp against the worker's stack-limit word (the current coroutine's guard
// line); the overflow report itself and the entries of fresh threads run
// where the check cannot.
void 原生a64后端::发栈检查(const 函数记录* f) {
  const std::string_view 名 = f->名;
  if (名 == "原生_栈溢出" || 名 == "原生_栈增长" || 名 == "原生_工作线程入口" || 名 == "原生_工作线程入口Win") return;
  标签 好 = 新标号("栈好");
  // The global's whole address in x10, so no offset register is needed;
  // every branch lands a few words on.
  auto 读全局 = [&](int64_t 偏) {
    移全局基(10, 偏);
    出内存(9, 10, 0);
  };
  读全局(生成abi::全局_线程字就绪);
  零近跳(9, 好);
  if (共享库) {
    读全局(生成abi::全局_主工作者);
  } else if (动态链接) {
    读全局(生成abi::全局_动态线程基);
    出内存(9, 9, 0);
  } else {
    发32(0xd53bd049);  // MRS x9, TPIDR_EL0
    出内存(9, 9, 0);
  }
  零近跳(9, 好);
  // The worker's stack-limit word is 0 where nothing is checked (on the hub,
  // no current coroutine), so one unsigned compare covers every case.
  出内存(9, 9, 生成abi::工作者_栈限);
  比较栈(9);
  条件近跳(HS, 好);
  调用(运行时标("原生_栈增长"));
  落标(好);
}

// The frame is zeroed after the epilogue (发清帧块), where its size is
// known: the prologue branches there and the zeroing branches back.
void 原生a64后端::发清帧(帧补位& 补, const 函数记录*) {
  补.清标 = 新标号("清帧");
  补.回标 = 新标号("清帧回");
  跳(补.清标);
  落标(补.回标);
}

void 原生a64后端::发帧记录(int 魔数, int64_t 说明, int64_t 名串, int64_t 行) {
  移64(9, 魔数);
  入槽(生成abi::帧_魔数, 9);
  if (魔数 != 0) {
    移数据绝对(9, 说明);
    入槽(生成abi::帧_说明, 9);
  }
  if (魔数 == 1) {
    移数据绝对(9, 名串);
    入槽(-0x20, 9);
    移64(9, 行);
    入槽(-0x30, 9);
    入槽(生成abi::帧_当前行, 9);
  } else if (魔数 == 2) {
    移64(9, 行);
    入槽(生成abi::帧_当前行, 9);
  }
}

// MOV sp, x29; LDP x29, x30, [sp], #16; RET; then the frame size; each
// frame instruction with its call-frame row for the debug records.
void 原生a64后端::发尾声(const 帧补位& 补) {
  记尾声();
  加立即(31, 29, 0);
  记帧行(ELF调试::帧行::a64退栈);
  发32(0xa8c17bfd);
  记帧行(ELF调试::帧行::a64离帧);
  返回指令();
  发清帧块(补);
  记函数完();
  待补[补.帧补].值 = 16 * 槽;
}

}  // namespace a64
