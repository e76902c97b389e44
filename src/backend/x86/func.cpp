// Function generation: per-function state, prologue with stack guard and
// frame zeroing, the frame record, parameters and the epilogue.
#include <sys/time.h>

#include "backend/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"
#include "middle/frame_text.h"

namespace x86 {

namespace {
double 现在() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}
}  // namespace

std::string 原生x86后端::模块源路径(载入模块* m) { return 帧文本::模块源路径(*m); }

std::string 原生x86后端::帧说明(载入模块* m, std::string_view 显示名, int 行) {
  return 帧文本::帧说明(*m, 显示名, 行);
}

void 原生x86后端::生成函数(函数记录* f) {
  double 段起 = 0.0;
  if (剖开) 段起 = 现在();
  当前模块 = *模块表.找(f->模块);
  设当前模块(f->模块);
  当前函数名 = f->名;
  当前返回类型 = f->返回类型;
  调用跟踪行 = 0;
  已写跟踪行 = 0;
  // folding of the body's literal trees runs here once constant folding exists
  if (调试符号 || 调试信息) ELF调试::开函数(调试记, f->名, f->模块, f->行, *当前模块);
  // the runtime's hand-coded GC scan and hot paths take over their functions here once they exist
  const 结构体记录* 旧类 = 当前类;
  当前类 = f->类sd;
  装箱名 = 捕获分析::按址捕获名(f->体);
  槽 = 4;
  作用域.clear();
  auto g = 模块全局.find(std::string(f->模块));
  作用域.push_back(g == 模块全局.end() ? 作用域表{} : g->second);
  作用域入();
  静态检查默认(f);
  // integer inference fills 整名 here once it exists
  整名.clear();
  循环栈.clear();
  尝试栈.clear();

  // ---- prologue
  返回标 = 新标号("返回");
  落标(函数标签(f->模块, f->名));
  发字节(0x55);     // push rbp
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86压帧);
  发3(0xE58948);   // mov rbp, rsp
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86立帧);
  发3(0xEC8148);   // sub rsp, imm32
  const int64_t 帧位 = 码.缓长();
  发4(0);

  // ---- stack guard
  const std::string_view n = f->名;
  if (n != "原生_栈溢出" && n != "原生_栈增长" && n != "原生_线程取PE" && n != "原生_工作线程入口" &&
      n != "原生_工作线程入口Win") {
    标签 好 = 新标号("栈好");
    // A closure body still needs r11 (its record) after the guard; on PE the
    // guard's calls reach the operating system, which may change r11.
    const bool 留r11 = 是PE() && 有捕获(f);
    auto 守调用 = [&](std::string_view 例程) {
      if (留r11) 指令_压(r11), 指令_压(r11);
      指令_调用(运行时标(例程));
      if (留r11) 指令_弹(r11), 指令_弹(r11);
    };
    指令_全局绝对(r10, 生成abi::全局_线程字就绪);
    指令_取基偏(r10, r10, 0);
    发3(0xD2854D);  // test r10, r10
    指令_条件跳(条件_等, 好);
    if (是PE() && !共享库) {
      守调用("原生_线程取PE");
      指令_寄存器(r10, rdx);
    } else {
      指令_线程取到(r10);
    }
    发3(0xD2854D);
    指令_条件跳(条件_等, 好);
    指令_取基偏(r9, r10, 0x50);
    发3(0xC9854D);  // test r9, r9
    指令_条件跳(条件_不等, 好);
    指令_取基偏(r10, r10, 8);
    发3(0xD2854D);
    指令_条件跳(条件_等, 好);
    指令_取基偏(r10, r10, 生成abi::协程_保护线);
    发3(0xD2854D);
    指令_条件跳(条件_等, 好);
    发3(0xD4394C);  // cmp rsp, r10
    指令_条件跳(条件_不低于, 好);
    守调用("原生_栈增长");
    落标(好);
  }

  // ---- frame zeroing
  const bool 线程入口 = 是PE() && n == "原生_工作线程入口Win";
  if (线程入口) 发3(0xCA8949);  // mov r10, rcx
  发3(0xE78948);                 // mov rdi, rsp
  发字节(0xB9);                  // mov ecx, imm32
  const int64_t 清位 = 码.缓长();
  发4(0);
  发2(0xC031);    // xor eax, eax
  发3(0xAB48F3);  // rep stosq
  if (线程入口) 发3(0xD1894C);  // mov rcx, r10

  // ---- frame record
  const std::string 显示名(f->显示名.value_or(f->名));
  int 魔数 = 0;
  if (当前模块->名 != "#原生运行时" && !f->重载) 魔数 = !显示名.empty() && 显示名[0] == '#' ? 2 : 1;
  指令_移32(rax, 魔数);
  指令_入槽(生成abi::帧_魔数, rax);
  if (魔数 != 0) {
    指令_绝对(rdx, 加串(帧说明(当前模块, 显示名, f->行)));
    指令_入槽(生成abi::帧_说明, rdx);
  }
  if (魔数 == 1) {
    指令_绝对(rdx, 加串(显示名));
    指令_入槽(-0x20, rdx);
    指令_移32(rdx, f->行);
    指令_入槽(-0x30, rdx);
    指令_入槽(生成abi::帧_当前行, rdx);
  } else if (魔数 == 2) {
    指令_移32(rdx, f->行);
    指令_入槽(生成abi::帧_当前行, rdx);
  }

  // ---- captures of a closure body, then the parameters
  生成捕获入口(f);
  for (size_t i = 0; i < f->参数.size(); ++i) {
    绑定* b = 新绑定();
    b->类 = 绑定类::参;
    b->位 = static_cast<int>(i);
    b->行 = f->行;
    b->参数标注 = i < f->参数类型.size() ? std::string(f->参数类型[i]) : std::string();
    定义名(std::string(f->参数[i]), b);
  }
  for (size_t i = 0; i < f->参数类型.size() && i < f->参数.size(); ++i) {
    if (f->参数类型[i].empty()) continue;
    生成读名(查名(f->参数[i]));
    检查类型值(f->参数类型[i], f->行);
  }
  装箱参数(f);
  if (节点* 检 = 参数绑定::元素检查(池(), *f)) 生成语句(检);
  if (剖开) {
    double t = 现在();
    剖前 += t - 段起;
    段起 = t;
  }

  // ---- body
  生成语句们(f->体);
  if (剖开) {
    double t = 现在();
    剖体 += t - 段起;
    段起 = t;
  }

  // ---- epilogue
  指令_移32(rax, 2);
  指令_移32(rdx, 0);
  if (!当前返回类型.empty()) 检查类型值(当前返回类型, f->行);
  落标(返回标);
  if (调试信息) ELF调试::记尾声(调试记);
  发字节(0xC9);  // leave
  if (调试信息) ELF调试::记展开(调试记, ELF调试::帧行::x86离帧);
  发字节(0xC3);  // ret
  if (调试符号 || 调试信息) ELF调试::完函数(调试记);
  码.补32(帧位, 16 * 槽);
  码.补32(清位, 2 * 槽);

  作用域出();
  作用域出();
  整名.clear();
  当前类 = 旧类;
  if (剖开) {
    剖尾 += 现在() - 段起;
    ++剖函数数;
  }
}

}  // namespace x86
