// The raw primitives the runtime text is written with, and the emitter
// operations of printing and 长度.
#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"

namespace x86 {

// ---------------------------------------------------------------- emitter: printing, 长度

void 原生x86后端::发写串(int64_t 串偏) {
  指令_绝对(rdx, 串偏);
  if (!是PE()) 指令_寄存器(rdi, rdx);
  指令_调用("rt写串");
}

void 原生x86后端::发错误写串(int64_t 串偏) {
  指令_绝对(rdx, 串偏);
  指令_调用("rt错误写串");
}

// The offset is emitted as one signed byte, so it must stay within -128 to 127; 200 would be read
// as -56.
void 原生x86后端::载取载址字(int64_t 偏) {
  if (偏 == 0) {
    发3(0x128B48);  // mov rdx, [rdx]
    return;
  }
  发3(0x528B48);  // mov rdx, [rdx+disp8]
  发字节(static_cast<uint8_t>(偏));
}

// ---------------------------------------------------------------- the raw primitives

// 原系统: the number and six arguments in the Linux system-call registers.
void 原生x86后端::发原系统(const 调用节点*, const int64_t* s) {
  // Linux takes the fourth argument in r10 because syscall itself overwrites rcx. All seven values
  // already sit in frame slots, so loading one register cannot disturb another. The kernel's
  // result is returned raw, with errors as negative numbers.
  const int 寄[7] = {rax, rdi, rsi, rdx, r10, r8, r9};
  for (int i = 0; i < 7; ++i) 指令_出槽(寄[i], s[i] + 8);
  发2(0x050F);  // syscall
  指令_寄存器(rdx, rax);
  指令_移32(rax, 1);
}

bool 原生x86后端::是本端内置调用(std::string_view 名) { return 内置名::是内置调用(名); }

// The Windows forms get the first chance at a name and the general ones the last. False means that
// none of the three emitted anything for it.
bool 原生x86后端::生成本端原语(const 调用节点* n, std::string_view 名) {
  bool 已 = false;
  生成Win原语(n, 名, 已);
  if (!已) 生成OS原语(n, 名, 已);  // operating-system layer
  if (!已) 生成原语(n, 名, 已);
  return 已;
}

// 已 is set at once so that every early return counts as handled; only reaching the end without a
// match clears it. Results are left as a tag in rax and a payload in rdx.
void 原生x86后端::生成原语(const 调用节点* n, std::string_view 名, bool& 已) {
  已 = true;
  const auto& P = n->参数;
  const size_t k = P.size();
  auto 需 = [&](size_t c) {
    if (k != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  auto 整参 = [&](const 节点* a) {
    生成值(a);
    // The run-time tag check is dropped when the operand is statically known to be an integer.
    if (!静整(a)) 检查整数();
  };
  auto 假值 = [&] {
    指令_移32(rax, 2);
    指令_移32(rdx, 0);
  };
  if (名 == "原是Windows" || 名 == "原是ARM64") {
    需(0);
    指令_移32(rax, 2);
    指令_移(rdx, 名 == "原是Windows" && 是PE() ? 1 : 0);
    return;
  }
  if (名 == "原初始化网络" && !是PE()) {
    需(0);
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  if (名 == "原宽串" && !是PE()) {
    需(1);
    生成值(P[0]);
    指令_比32(rax, 3);
    指令_条件跳(条件_不等, "rt类型错");
    // 原生_串扁平 takes the record's address as an integer
    指令_移32(rax, 1);
    指令_减栈(16);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rdx);
    指令_调用(运行时标("原生_串扁平"));
    指令_加栈(16);
    指令_移32(rax, 1);
    return;
  }
  // The argument is still evaluated and checked for its effects, but the result is the integer 0.
  if (名 == "原窄串" && !是PE()) {
    需(1);
    整参(P[0]);
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  if (名 == "原网系统解析" && !是PE()) {  // no system resolver to ask
    需(1);
    整参(P[0]);
    指令_移32(rax, 1);
    指令_移(rdx, -1);
    return;
  }
  if (名 == "原全局基") {
    需(0);
    指令_移全局基(rdx, 0);
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原栈指针") {
    需(0);
    发3(0xE28948);  // mov rdx, rsp
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原帧指针") {
    需(0);
    指令_移32(rax, 1);
    指令_寄存器(rdx, rbp);
    return;
  }
  if (名 == "原Win线程参数") {
    需(0);
    // Reads rcx as it stands, the first argument register of Win64. It is meaningful only while no
    // earlier code in the thread's entry has changed rcx.
    指令_寄存器(rdx, rcx);
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原Win栈顶") {
    需(0);
    if (是PE()) {
      // The gs prefix addresses the Windows thread block, whose word at offset 8 is the upper end
      // of the thread's stack.
      发字节(0x65);
      发4(0x25148B48);  // mov rdx, gs:[8]
      发4(8);
    } else {
      指令_移32(rdx, 0);
    }
    指令_移32(rax, 1);
    return;
  }
  if ((名 == "原线程取" || 名 == "原线程存") && 是PE() && !共享库) {
    // A Windows executable keeps the thread word in a TLS slot.
    if (名 == "原线程取") return 生成运行调用(n, "原生_线程取PE", 0, 0, 名);
    return 生成运行调用(n, "原生_线程存PE", 1, 1, 名);
  }
  if (名 == "原线程取" && !(是PE() && !共享库)) {
    需(0);
    指令_线程取();
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原线程存" && !(是PE() && !共享库)) {
    需(1);
    生成值(P[0]);
    检查整数();
    指令_线程存();
    假值();
    return;
  }
  if (名 == "原设线程基") {
    需(1);
    // Here the argument is not even evaluated.
    if (是PE() || 共享库) return 假值();
    生成值(P[0]);
    检查整数();
    发3(0xD68948);  // mov rsi, rdx
    // System call 158 is arch_prctl. A dynamically linked program sets the gs base, because fs
    // already belongs to the C library's thread data; a static one sets fs.
    指令_移32(rax, 158);
    指令_移32(rdi, 动态链接 ? 0x1001 : 0x1002);
    发2(0x050F);  // syscall
    假值();
    return;
  }
  if (名 == "原原子加64" || 名 == "原原子交换64") {
    需(2);
    生成值(P[0]);
    // The address waits on the stack while the operand is evaluated. The atomic step then finds
    // the address in rax and the operand in rcx, and its result is read from rcx.
    指令_压(rdx);
    生成值(P[1]);
    发3(0xD18948);  // mov rcx, rdx
    指令_弹(rax);
    if (名 == "原原子加64") 指令_原子加();
    else 指令_原子交换();
    指令_寄存器(rdx, rcx);
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原比较交换64") {
    需(3);
    生成值(P[0]);
    指令_压(rdx);
    生成值(P[1]);
    指令_压(rdx);
    生成值(P[2]);
    // Pops run in reverse: rax gets the second argument, rcx the first, and rdx still holds the
    // third. rax is the register cmpxchg compares with, and the result is read from it.
    指令_弹(rax);
    指令_弹(rcx);
    指令_比较交换();
    指令_寄存器(rdx, rax);
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原原子读64") {
    需(1);
    生成值(P[0]);
    // An aligned 64-bit mov is already atomic on x86-64, so no lock prefix is needed.
    发3(0x128B48);  // mov rdx, [rdx]
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原原子写64") {
    需(2);
    生成值(P[0]);
    指令_压(rdx);
    生成值(P[1]);
    指令_弹(rcx);
    发3(0x118948);  // mov [rcx], rdx
    假值();
    return;
  }
  if (名 == "原暂停") {
    需(0);
    指令_暂停();
    假值();
    return;
  }
  if (名 == "原分配") {
    需(1);
    生成值(P[0]);
    检查整数();
    指令_寄存器(rdi, rdx);
    指令_调用("rt分配");
    return;
  }
  if (名 == "原读64" || 名 == "原读8") {
    需(2);
    // A non-negative result is a literal offset that can go into the instruction itself. Otherwise
    // the offset is computed at run time, added to the address, and the displacement becomes 0.
    int64_t 偏 = 整规则::非负立即(P[1]);
    if (偏 >= 0) {
      整参(P[0]);
    } else {
      整参(P[0]);
      指令_压(rdx);
      整参(P[1]);
      发3(0xD18948);  // mov rcx, rdx
      指令_弹(rdx);
      发3(0xCA0148);  // add rdx, rcx
      偏 = 0;
    }
    if (名 == "原读64") {
      指令_取基偏(rdx, rdx, 偏);
    } else {
      发3(0xB60F48);  // movzx rdx, byte [rdx+disp]
      // The short form holds a signed byte: 127 is emitted as 52 7F, while 200 needs the four-byte
      // form 92 C8 00 00 00. The byte read is zero-extended, so FF gives 255.
      if (偏 < 128) {
        发字节(0x52);
        发字节(偏);
      } else {
        发字节(0x92);
        发4(偏);
      }
    }
    指令_移32(rax, 1);
    return;
  }
  if (名 == "原写64" || 名 == "原写8") {
    需(3);
    int64_t 偏 = 整规则::非负立即(P[1]);
    if (偏 >= 0) {
      整参(P[0]);
      指令_压(rdx);
      整参(P[2]);
      指令_寄存器(r8, rdx);
      指令_弹(rdx);
    } else {
      整参(P[0]);
      指令_压(rdx);
      整参(P[1]);
      指令_压(rdx);
      整参(P[2]);
      指令_寄存器(r8, rdx);
      // The value is already in r8, so the pops return the offset and then the address.
      指令_弹(rcx);
      指令_弹(rdx);
      发3(0xCA0148);  // add rdx, rcx
      偏 = 0;
    }
    if (名 == "原写64") {
      指令_存基偏(rdx, 偏, r8);
    } else {
      // Only the low byte of the value is stored: 300 writes 44.
      发2(0x8844);  // mov byte [rdx+disp], r8b
      if (偏 < 128) {
        发字节(0x42);
        发字节(偏);
      } else {
        发字节(0x82);
        发4(偏);
      }
    }
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  if ((名 == "原打开" || 名 == "原读" || 名 == "原写" || 名 == "原定位") && !是PE()) {
    需(3);
    const std::vector<int64_t> s = 整参入槽(P, 0, 3, true);
    指令_出槽(rdi, s[0] + 8);
    指令_出槽(rsi, s[1] + 8);
    指令_出槽(rdx, s[2] + 8);
    指令_调用(名 == "原打开" ? "rt打开" : 名 == "原读" ? "rt读" : 名 == "原写" ? "rt写" : "rt定位");
    return;
  }
  if ((名 == "原关闭" || 名 == "原删除") && !是PE()) {
    需(1);
    生成值(P[0]);
    检查整数();
    指令_寄存器(rdi, rdx);
    指令_调用(名 == "原关闭" ? "rt关闭" : "rt删除");
    return;
  }
  // Keeps the payload and relabels it as an integer, whatever its tag was; a string gives its
  // record's address.
  if (名 == "原载荷") {
    需(1);
    生成值(P[0]);
    指令_移32(rax, 1);
    return;
  }
  // The reverse of 原载荷: the second argument becomes the tag. Nothing checks that the payload fits
  // it, so the caller must pair them correctly.
  if (名 == "原标签") {
    需(2);
    生成值(P[0]);
    压值();
    生成值(P[1]);
    检查整数();
    发3(0xD18948);  // mov rcx, rdx
    弹值();
    指令_寄存器(rax, rcx);
    return;
  }
  if (名 == "原拷贝") {
    需(3);
    生成值(P[0]);
    检查整数();
    指令_压(rdx);
    生成值(P[1]);
    检查整数();
    指令_压(rdx);
    生成值(P[2]);
    检查整数();
    发3(0xD18948);  // mov rcx, rdx
    指令_弹(rsi);
    指令_弹(rdi);
    // Copies upwards byte by byte, and a count of 0 copies nothing. If the destination starts
    // inside the source, bytes repeat: copying three bytes of "abcd" one place up gives "aaaa".
    发2(0xA4F3);  // rep movsb
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    return;
  }
  if (名 == "原错误") {
    需(1);
    生成值(P[0]);
    // Records the source line in the frame before the error routine runs. r11 is used because
    // rax:rdx hold the error value.
    指令_移32(r11, n->行);
    指令_入槽(生成abi::帧_当前行, r11);
    指令_调用("rt错误值");
    return;
  }
  const bool 乘宽 = 名 == "原乘128" || 名 == "原乘高64" || 名 == "原乘低64";
  if (乘宽 || 名 == "原加" || 名 == "原减" || 名 == "原乘" || 名 == "原无符号右移" || 名 == "原无符号比" ||
      名 == "原无符号除" || 名 == "原无符号余") {
    需(2);
    const std::vector<int64_t> s = 整参入槽(P, 0, 2, true);
    const int64_t A = s[0], B = s[1];
    if (乘宽) {
      指令_出槽(rax, A + 8);
      指令_出槽(rcx, B + 8);
      // The unsigned product fills rdx:rax, high half first: 2^32 times 2^32 leaves 1 in rdx and 0
      // in rax. The high half is therefore already in place as a payload.
      发3(0xE1F748);  // mul rcx
      if (名 == "原乘低64") 指令_寄存器(rdx, rax);
      if (名 != "原乘128") {
        指令_移32(rax, 1);
        return;
      }
      int64_t L = 分配槽(), H = 分配槽();
      // rax is about to be overwritten with the tag, so the low half moves to rcx first.
      指令_寄存器(rcx, rax);
      指令_移32(rax, 1);
      指令_入槽(L, rax);
      指令_入槽(L + 8, rcx);
      指令_移32(rax, 1);
      指令_入槽(H, rax);
      指令_入槽(H + 8, rdx);
      指令_减栈(32);
      槽取值(H);
      指令_入栈槽(0, rax);
      指令_入栈槽(8, rdx);
      槽取值(L);
      指令_入栈槽(16, rax);
      指令_入栈槽(24, rdx);
      指令_调用(运行时标("原生_数组二值"));
      指令_加栈(32);
      return;
    }
    指令_出槽(rdx, A + 8);
    指令_出槽(r8, B + 8);
    if (名 == "原加") 发3(0xC2014C);
    else if (名 == "原减") 发3(0xC2294C);
    else if (名 == "原乘") 发4(0xD0AF0F49);
    else if (名 == "原无符号右移") {
      发3(0xC1894C);  // mov rcx, r8
      // The processor uses only the low six bits of the count, so shifting by 64 leaves the value
      // unchanged.
      发3(0xEAD348);  // shr rdx, cl
    } else if (名 == "原无符号比") {
      // Gives -1, 0 or 1 by unsigned order, in which -1 is the largest value: comparing -1 with 1
      // gives 1.
      发3(0xC2394C);  // cmp rdx, r8
      标签 大 = 新标号("无符号大"), 小 = 新标号("无符号小"), 结 = 新标号("无符号结");
      指令_条件跳(条件_高于, 大);
      指令_条件跳(条件_低于, 小);
      指令_移32(rax, 1);
      指令_移32(rdx, 0);
      指令_跳(结);
      落标(大);
      指令_移32(rax, 1);
      指令_移32(rdx, 1);
      指令_跳(结);
      落标(小);
      指令_移32(rax, 1);
      指令_移64(rdx, -1);
      落标(结);
      return;
    } else {
      发3(0xC0854D);  // test r8, r8
      指令_条件跳(条件_等, "rt除零");
      发3(0xD08948);  // mov rax, rdx
      // div takes rdx:rax as its dividend, so rdx must be cleared after its value has moved to
      // rax; a leftover high half could make the quotient overflow and fault. The remainder ends
      // up in rdx, the quotient in rax.
      发2(0xD231);    // xor edx, edx
      发3(0xF0F749);  // div r8
      if (名 == "原无符号除") 指令_寄存器(rdx, rax);
    }
    指令_移32(rax, 1);
    return;
  }
  已 = false;
}

}  // namespace x86
