// The raw primitives of the builtin dispatcher: platform queries, registers
// and the thread word, atomics, raw memory, file system calls, payloads and
// tags, and unsigned and 128-bit arithmetic.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "middle/messages.h"

namespace a64 {

namespace {

bool 名在(std::string_view 名, std::initializer_list<std::string_view> 表) {
  for (std::string_view s : 表)
    if (s == 名) return true;
  return false;
}

}  // namespace

bool 原生a64后端::生成原语(const 调用节点* n, std::string_view 名) {
  const auto& P = n->参数;
  const size_t k = P.size();
  auto 需 = [&](size_t c) {
    if (k != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  auto 常值 = [&](int64_t 标, int64_t 值) {
    移64(0, 标);
    移64(1, 值);
  };
  // An operand whose integer type is not proven is checked at run time.
  auto 整参 = [&](const 节点* a) {
    生成值(a);
    if (!静整(a)) 检查整数();
  };
  auto 读全局到x9 = [&](int64_t 偏) { 取全局(9, 偏); };

  // ---- platform queries and the Windows-only builtins: constants here
  if (名在(名, {"原宽串", "原窄串", "原DLL函数", "原初始化网络", "原Win", "原Win线程参数", "原Win栈顶"})) {
    常值(1, 0);
    return true;
  }
  if (名 == "原调用指针" || 名 == "原网系统解析") {
    常值(1, -1);
    return true;
  }
  if (名在(名, {"原Win调用1", "原Win调用4", "原是Windows"})) {
    常值(2, 0);
    return true;
  }
  if (名 == "原是ARM64") {
    常值(2, 1);
    return true;
  }
  if (名 == "原命令行" || 名 == "原环境取") {
    需(名 == "原命令行" ? 0 : 1);
    常值(1, 0);
    return true;
  }

  // ---- registers and the thread word
  if (名 == "原全局基") {
    需(0);
    移64(0, 1);
    移全局基(1, 0);
    return true;
  }
  if (名 == "原栈指针") {
    需(0);
    加立即(1, 31, 0);
    移64(0, 1);
    return true;
  }
  if (名 == "原帧指针") {
    需(0);
    移寄存器(1, 29);
    移64(0, 1);
    return true;
  }
  if (名 == "原线程取") {
    需(0);
    if (共享库) {
      取全局(1, 生成abi::全局_主工作者);
    } else {
      if (动态链接) 读全局到x9(生成abi::全局_动态线程基);
      else 发32(0xd53bd049);  // MRS x9, TPIDR_EL0
      出内存(1, 9, 0);
    }
    移64(0, 1);
    return true;
  }
  if (名 == "原线程存") {
    需(1);
    生成值(P[0]);
    检查整数();
    if (共享库) {
      存全局(生成abi::全局_主工作者, 1);
    } else {
      if (动态链接) 读全局到x9(生成abi::全局_动态线程基);
      else 发32(0xd53bd049);  // MRS x9, TPIDR_EL0
      入内存(1, 9, 0);
    }
    常值(2, 0);
    return true;
  }
  if (名 == "原设线程基") {
    需(1);
    if (!共享库) {
      生成值(P[0]);
      检查整数();
      if (动态链接) 存全局(生成abi::全局_动态线程基, 1);
      else 发32(0xd51bd041);  // MSR TPIDR_EL0, x1
    }
    常值(2, 0);
    return true;
  }

  // ---- atomics: exclusive load-acquire / store-release loops
  if (名 == "原原子加64" || 名 == "原原子交换64") {
    需(2);
    生成值(P[0]);
    检查整数();
    压值();
    生成值(P[1]);
    检查整数();
    移寄存器(11, 1);
    弹值();
    标签 环 = 新标号(名 == "原原子加64" ? "原子加" : "原子换");
    落标(环);
    发32(0xc85ffc29);  // LDAXR x9, [x1]
    if (名 == "原原子加64") {
      加(10, 9, 11);
      发32(0xc80cfc2a);  // STLXR w12, x10, [x1]
    } else {
      发32(0xc80cfc2b);  // STLXR w12, x11, [x1]
    }
    比较立即(12, 0);
    条件跳(NE, 环);
    发32(0xd5033bbf);  // DMB ISH
    移寄存器(1, 9);
    移64(0, 1);
    return true;
  }
  if (名 == "原比较交换64") {
    需(3);
    标签 环 = 新标号("原子CAS");
    标签 败 = 新标号("原子CAS败");
    生成值(P[0]);
    检查整数();
    压值();
    生成值(P[1]);
    检查整数();
    压值();
    生成值(P[2]);
    检查整数();
    移寄存器(12, 1);
    弹值();
    移寄存器(2, 1);
    弹值();
    落标(环);
    发32(0xc85ffc29);  // LDAXR x9, [x1]
    比较(9, 2);
    条件跳(NE, 败);
    发32(0xc80dfc2c);  // STLXR w13, x12, [x1]
    比较立即(13, 0);
    条件跳(NE, 环);
    发32(0xd5033bbf);  // DMB ISH
    落标(败);
    移寄存器(1, 9);
    移64(0, 1);
    return true;
  }
  if (名 == "原原子读64") {
    需(1);
    生成值(P[0]);
    检查整数();
    发32(0xc8dffc21);  // LDAR x1, [x1]
    移64(0, 1);
    return true;
  }
  if (名 == "原原子写64") {
    需(2);
    生成值(P[0]);
    检查整数();
    压值();
    生成值(P[1]);
    检查整数();
    移寄存器(2, 1);
    弹值();
    发32(0xc89ffc22);  // STLR x2, [x1]
    常值(2, 0);
    return true;
  }
  if (名 == "原暂停") {
    需(0);
    发32(0xd503203f);  // YIELD
    常值(2, 0);
    return true;
  }

  // ---- raw memory
  if (名 == "原分配") {
    需(1);
    生成值(P[0]);
    检查整数();
    移寄存器(0, 1);
    调用("rt分配");
    return true;
  }
  if (名 == "原读64" || 名 == "原读8") {
    需(2);
    int64_t 偏 = 整规则::非负立即(P[1]);
    整参(P[0]);
    if (偏 < 0) {
      压值();
      整参(P[1]);
      移寄存器(9, 1);
      弹值();
      加(1, 1, 9);
      偏 = 0;
    }
    if (名 == "原读64") 出内存(1, 1, 偏);
    else 出内存8(1, 1, 偏);
    移64(0, 1);
    return true;
  }
  if (名 == "原写64" || 名 == "原写8") {
    需(3);
    int64_t 偏 = 整规则::非负立即(P[1]);
    整参(P[0]);
    压值();
    if (偏 >= 0) {
      整参(P[2]);
      移寄存器(11, 1);
      弹值();
    } else {
      整参(P[1]);
      压值();
      整参(P[2]);
      移寄存器(11, 1);
      弹值();
      移寄存器(9, 1);
      弹值();
      加(1, 1, 9);
      偏 = 0;
    }
    if (名 == "原写64") 入内存(11, 1, 偏);
    else 入内存8(11, 1, 偏);
    常值(1, 0);
    return true;
  }

  // ---- raw file system calls
  if (名在(名, {"原打开", "原读", "原写", "原定位"})) {
    需(3);
    const std::vector<int64_t> s = 整参入槽(P, 0, 3, true);
    if (名 == "原打开") {
      出槽(1, s[0] + 8);
      出槽(2, s[1] + 8);
      出槽(3, s[2] + 8);
      移64(0, -100);  // AT_FDCWD
      移64(8, 56);    // openat
    } else {
      出槽(0, s[0] + 8);
      出槽(1, s[1] + 8);
      出槽(2, s[2] + 8);
      移64(8, 名 == "原读" ? 63 : 名 == "原写" ? 64 : 62);
    }
    系统调用();
    移寄存器(1, 0);
    移64(0, 1);
    return true;
  }
  if (名 == "原关闭" || 名 == "原删除") {
    需(1);
    生成值(P[0]);
    检查整数();
    if (名 == "原关闭") {
      移寄存器(0, 1);
      移64(8, 57);  // close
    } else {
      移64(0, -100);
      移64(2, 0);
      移64(8, 35);  // unlinkat
    }
    系统调用();
    移寄存器(1, 0);
    移64(0, 1);
    return true;
  }
  if (名 == "原建目录") {
    需(2);
    生成值(P[0]);
    检查整数();
    压值();
    生成值(P[1]);
    检查整数();
    移寄存器(2, 1);
    弹值();
    移64(0, -100);
    移64(8, 34);  // mkdirat
    系统调用();
    移寄存器(1, 0);
    移64(0, 1);
    return true;
  }
  // ---- payloads, tags, copies and raised errors
  if (名 == "原载荷") {
    需(1);
    生成值(P[0]);
    移64(0, 1);
    return true;
  }
  if (名 == "原标签") {
    需(2);
    生成值(P[0]);
    压值();
    生成值(P[1]);
    检查整数();
    移寄存器(2, 1);
    弹值();
    移寄存器(0, 2);
    return true;
  }
  if (名 == "原拷贝") {
    需(3);
    for (int i = 0; i < 3; ++i) {
      生成值(P[i]);
      检查整数();
      if (i < 2) 压值();
    }
    移寄存器(4, 1);
    弹值();
    移寄存器(2, 1);
    弹值();
    // One byte at a time from the lowest address up, so a move to a lower
    // overlapping destination is correct.
    标签 结 = 新标号("拷贝结");
    标签 环 = 新标号("拷贝环");
    测试(4);
    条件跳(EQ, 结);
    落标(环);
    发32(0x39400049);  // LDRB w9, [x2]
    发32(0x39000029);  // STRB w9, [x1]
    加立即(1, 1, 1);
    加立即(2, 2, 1);
    减立即(4, 4, 1);
    测试(4);
    条件跳(NE, 环);
    落标(结);
    常值(1, 0);
    return true;
  }
  if (名 == "原错误") {
    需(1);
    生成值(P[0]);
    移64(9, n->行);
    入槽(生成abi::帧_当前行, 9);
    调用("rt错误值");
    return true;
  }

  // ---- unsigned and 128-bit arithmetic
  const bool 乘宽 = 名 == "原乘128" || 名 == "原乘高64" || 名 == "原乘低64";
  if (乘宽 || 名在(名, {"原加", "原减", "原乘", "原无符号右移", "原无符号比", "原无符号除", "原无符号余"})) {
    if (k != 2) 报错(n->行, std::string("「").append(名).append("」需要 2 个参数"));
    const std::vector<int64_t> s = 整参入槽(P, 0, 2, true);
    const int64_t A = s[0], B = s[1];
    出槽(1, A + 8);
    出槽(3, B + 8);
    if (名 == "原乘128") {
      乘(9, 1, 3);
      乘高无(10, 1, 3);
      const int64_t L = 分配槽(), H = 分配槽();
      移寄存器(1, 9);
      移64(0, 1);
      槽存值(L);
      移寄存器(1, 10);
      移64(0, 1);
      槽存值(H);
      减栈(32);
      槽取值(H);
      入栈槽(0, 0);
      入栈槽(8, 1);
      槽取值(L);
      入栈槽(16, 0);
      入栈槽(24, 1);
      调用(运行时标("原生_数组二值"));
      加栈(32);
      return true;
    }
    if (名 == "原无符号比") {
      比较(1, 3);
      标签 大 = 新标号("无符号大"), 小 = 新标号("无符号小"), 结 = 新标号("无符号结");
      条件跳(HI, 大);
      条件跳(LO, 小);
      常值(1, 0);
      跳(结);
      落标(大);
      常值(1, 1);
      跳(结);
      落标(小);
      常值(1, -1);
      落标(结);
      return true;
    }
    if (名 == "原无符号除" || 名 == "原无符号余") {
      测试(3);
      条件跳(EQ, "rt除零");
      if (名 == "原无符号除") 除无(1, 1, 3);
      else 余(1, 1, 3, 9);
    } else if (名 == "原乘高64") {
      乘高无(1, 1, 3);
    } else if (名 == "原乘低64" || 名 == "原乘") {
      乘(1, 1, 3);
    } else if (名 == "原加") {
      加(1, 1, 3);
    } else if (名 == "原减") {
      减(1, 1, 3);
    } else {
      逻辑右移(1, 1, 3);
    }
    移64(0, 1);
    return true;
  }
  return false;
}

}  // namespace a64
