// Library builtins of the remaining-builtins generator: those that are one
// call of a runtime routine, square root and absolute value inline, the
// environment-variable read and the single-worker request.
#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/builtin_names.h"
#include "middle/messages.h"

namespace x86 {

bool 原生x86后端::有运行时函数(std::string_view 名) { return 载入器.有运行时函数(名); }

bool 原生x86后端::生成库内置(const 调用节点* n, std::string_view 名) {
  const size_t k = n->参数.size();
  if (名 == "平方根") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    生成值(n->参数[0]);
    数值到xmm(0);
    发4(0xC0510FF2);  // sqrtsd xmm0, xmm0
    浮点结值();
    return true;
  }
  if (名 == "绝对值") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    生成值(n->参数[0]);
    标签 整 = 新标号("绝对整"), 结 = 新标号("绝对结");
    指令_比32(rax, 1);
    指令_条件跳(条件_等, 整);
    指令_比32(rax, 6);
    指令_条件跳(条件_不等, "rt类型错");
    指令_移64(rcx, 0x7FFFFFFFFFFFFFFF);
    发3(0xCA2148);  // and rdx, rcx
    指令_跳(结);
    落标(整);
    发3(0xD28548);  // test rdx, rdx
    指令_条件跳(条件_非负, 结);
    发3(0xDAF748);  // neg rdx
    落标(结);
    return true;
  }
  if (名 == "调度单线程") {
    if (k != 0) 报错(n->行, 生成消息::需要参数(名, 0));
    标签 好 = 新标号("单线程好"), 结 = 新标号("单线程结");
    指令_移全局基(rdx, 0);
    指令_取基偏(rax, rdx, 生成abi::全局_调度已启动);
    指令_测0();
    指令_条件跳(条件_等, 好);
    指令_取基偏(rax, rdx, 生成abi::全局_工作者数);
    指令_比32(rax, 1);
    指令_条件跳(条件_等, 好);
    指令_移32(rax, 2);
    指令_移32(rdx, 0);
    指令_跳(结);
    落标(好);
    指令_移64(rcx, 1);
    指令_存基偏(rdx, 生成abi::全局_强制单工作者, rcx);
    指令_移32(rax, 2);
    指令_移32(rdx, 1);
    落标(结);
    return true;
  }
  if (名 == "环境变量") {
    if (!有运行时函数("原生_环境变量")) return false;
    if (k < 1 || k > 2) 报错(n->行, 生成消息::环境变量参数数);
    if (k == 2) {
      生成运行调用(n, "原生_环境变量", 2, 2, 名);
      return true;
    }
    // the one-argument form passes false as the default
    指令_减栈(32);
    生成值(n->参数[0]);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rdx);
    指令_移32(rax, 2);
    指令_移32(rdx, 0);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rdx);
    指令_调用(运行时标("原生_环境变量"));
    指令_加栈(32);
    return true;
  }
  const auto 项 = 内置名::运行调用(名, k);
  // a builtin whose routine the runtime lacks compiles as an ordinary call
  if (!项 || !有运行时函数(项->例程)) return false;
  if (项->标) 生成运行调用标(n, 项->例程, 项->最少, 项->最多, 名, 项->标);
  else 生成运行调用(n, 项->例程, 项->最少, 项->最多, 名);
  return true;
}

}  // namespace x86
