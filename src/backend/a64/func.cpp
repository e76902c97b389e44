// Function generation: per-function state, the prologue with its frame-size
// fixup, the stack-limit check, frame clearing and the frame record,
// parameters, the body and the epilogue.
#include "backend/a64/backend.h"
#include "backend/abi.h"
#include "middle/arg_binding.h"
#include "middle/frame_text.h"

namespace a64 {

namespace {

// Functions that run where the stack-limit check cannot: the overflow
// report itself and the entries of fresh threads.
bool 无栈检查(std::string_view 名) {
  return 名 == "原生_栈溢出" || 名 == "原生_栈增长" || 名 == "原生_工作线程入口" || 名 == "原生_工作线程入口Win";
}

}  // namespace

void 原生a64后端::生成函数(函数记录* f) {
  // ---- per-function state
  当前模块 = *模块表.找(f->模块);
  设当前模块(f->模块);
  当前函数名 = f->名;
  当前返回类型 = std::string(f->返回类型);
  调用跟踪行 = 0;
  已写跟踪行 = 0;
  // folding of the body's literal trees runs here once constant folding exists
  // debug records open here once symbol output exists
  // the runtime's hand-coded hot paths take over their functions here once they exist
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
  返回标 = 新标号("返回");

  // ---- prologue: STP x29, x30, [sp, #-16]!; MOV x29, sp; the frame size into x9; SUB sp, sp, x9
  落标(函数标签(f->模块, f->名));
  发32(0xa9bf7bfd);
  加立即(29, 31, 0);
  const size_t 帧补 = 待补帧64(9);
  发32(0xcb2963ff);

  // ---- stack-limit check: sp against the current coroutine's guard line
  if (!无栈检查(f->名)) {
    标签 好 = 新标号("栈好");
    取全局(9, 生成abi::全局_线程字就绪);
    比较立即(9, 0);
    条件跳(EQ, 好);
    if (共享库) {
      取全局(9, 生成abi::全局_主工作者);
    } else if (动态链接) {
      取全局(9, 生成abi::全局_动态线程基);
      出内存(9, 9, 0);
    } else {
      发32(0xd53bd049);  // MRS x9, TPIDR_EL0
      出内存(9, 9, 0);
    }
    比较立即(9, 0);
    条件跳(EQ, 好);
    出内存(10, 9, 80);
    比较立即(10, 0);
    条件跳(NE, 好);
    出内存(9, 9, 8);
    比较立即(9, 0);
    条件跳(EQ, 好);
    出内存(9, 9, 生成abi::协程_保护线);
    比较立即(9, 0);
    条件跳(EQ, 好);
    比较栈(9);
    条件跳(HS, 好);
    调用(运行时标("原生_栈增长"));
    落标(好);
  }

  // ---- frame clearing: sixteen zero bytes at a time from sp up to x29
  标签 清 = 新标号("清帧");
  加立即(9, 31, 0);
  落标(清);
  发32(0xa8817d3f);  // STP xzr, xzr, [x9], #16
  发32(0xeb1d013f);  // CMP x9, x29
  条件跳(NE, 清);

  // ---- frame record
  const std::string_view 显示名 = f->显示名.value_or(f->名);
  int 魔数 = 0;
  if (!在运行时模块() && !f->重载) 魔数 = !显示名.empty() && 显示名[0] == '#' ? 2 : 1;
  移64(9, 魔数);
  入槽(生成abi::帧_魔数, 9);
  if (魔数 != 0) {
    移数据绝对(9, 加串(帧文本::帧说明(*当前模块, 显示名, f->行)));
    入槽(生成abi::帧_说明, 9);
  }
  if (魔数 == 1) {
    移数据绝对(9, 加串(显示名));
    入槽(-0x20, 9);
    移64(9, f->行);
    入槽(-0x30, 9);
    入槽(生成abi::帧_当前行, 9);
  } else if (魔数 == 2) {
    移64(9, f->行);
    入槽(生成abi::帧_当前行, 9);
  }

  // ---- captures of a closure body (its record in x11), then the parameters:
  // read where the caller stored them, checked when annotated
  生成捕获入口(f);
  for (size_t i = 0; i < f->参数.size(); ++i) {
    const std::string_view a = i < f->参数类型.size() ? f->参数类型[i] : std::string_view();
    if (!a.empty()) 载入器.找类型结构体(a, f->行);
    绑定* b = 新绑定();
    b->类 = 绑定类::参;
    b->位 = static_cast<int>(i);
    b->行 = f->行;
    b->参数标注 = std::string(a);
    定义名(f->参数[i], b);
  }
  for (size_t i = 0; i < f->参数类型.size() && i < f->参数.size(); ++i) {
    if (f->参数类型[i].empty()) continue;
    生成读名(查名(f->参数[i]));
    检查类型值(f->参数类型[i], f->行);
  }
  装箱参数(f);
  // every element of a typed rest parameter, as a typed constant would be
  if (节点* 检 = 参数绑定::元素检查(池(), *f)) 生成语句(检);

  // ---- body, the result false of a body that runs off its end, the epilogue
  生成语句们(f->体);
  移64(0, 2);
  移64(1, 0);
  if (!当前返回类型.empty()) 检查类型值(当前返回类型, f->行);
  落标(返回标);
  加立即(31, 29, 0);  // MOV sp, x29
  发32(0xa8c17bfd);   // LDP x29, x30, [sp], #16
  返回指令();
  待补[帧补].值 = 16 * 槽;

  作用域出();
  作用域出();
  整名.clear();
  当前类 = 旧类;
}

}  // namespace a64
