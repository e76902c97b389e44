// Program generation: the stages of one compile, the process entry code,
// the seeding of the generation queue, and the stage timer.
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "backend/abi.h"
#include "backend/trimming.h"
#include "backend/feature_scan.h"
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "frontend/field_check.h"
#include "frontend/lint.h"

namespace x86 {

namespace {

double 现在() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

std::string 环境(const char* 名) {
  const char* v = std::getenv(名);
  return v ? std::string(v) : std::string();
}

// The shortest decimal text of a float that reads back the same.
std::string 浮点文本(double v) {
  char buf[40];
  for (int p = 15; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

double 原生x86后端::剖记(std::string_view 标签名, double 上次) {
  if (!环境("TKC_PROFILE").empty()) {
    std::string 行 = "[profile] " + std::string(标签名) + ": " + 浮点文本(现在() - 上次) + "s\n";
    std::fwrite(行.data(), 1, 行.size(), stdout);
    std::fflush(stdout);
  }
  return 现在();
}

double 原生x86后端::时钟() { return 现在(); }

void 原生x86后端::生成执行入口标(std::string_view 入口标签) { 生成执行入口(*this, 入口标签, 需要调度); }

void 原生x86后端::发协程运行时() { 生成协程运行时(*this); }

void 原生x86后端::生成程序() {
  剖开 = !环境("TKC_PROFILE").empty();
  double t = 现在();
  载入器.载入运行时();
  t = 剖记("载入运行时", t);
  载入模块* 主 = &载入器.载入模块树();
  t = 剖记("载入模块树", t);
  静态检查::检查(模块序, 静态检查选项);
  t = 剖记("静态检查", t);
  字段检查::检查(模块序);
  t = 剖记("字段分析", t);
  // constant folding of module declarations runs here once it exists
  t = 剖记("声明字面量折叠", t);
  预分配全局();
  裁剪准备();
  // export collection for shared libraries runs here once the bridge exists
  t = 剖记("全局与裁剪准备", t);
  // the feature scan for HTTPS and system libraries runs here once those
  // builtins exist; 需要输出值 is also set by the print generator
  需要HTTPS = false;
  动态链接 = false;
  需要调度 = 共享库 || 动态链接;
  if (共享库) 头长 = 512;
  for (载入模块* m : 模块序) {
    for (节点* s : m->语句) 扫描输出值(s);
    for (函数记录* f : m->函数)
      for (节点* s : f->体) 扫描输出值(s);
  }
  t = 剖记("扫描HTTPS", t);

  // ---- entry code
  当前模块 = 主;
  落标("_start");
  const std::string 单 = std::getenv("TKC_TARGET_SINGLE") ? 环境("TKC_TARGET_SINGLE") : 环境("TKC_COMPILER_SINGLE");
  if (动态链接 || 单 == "1") {
    指令_移32(rax, 1);
    指令_存全局(0x80F0, rax);
  }
  if (!是PE()) {
    发4(0x24048B48);  // mov rax, [rsp]
    指令_存全局(0x28, rax);
    发字节(0x48);     // lea rdx, [rsp+8]
    发4(0x0824548D);
    指令_存全局(0x30, rdx);
    发字节(0x48);     // lea rcx, [rdx+rax*8+8]
    发4(0x08C24C8D);
    指令_寄存器(rdx, rcx);
    指令_存全局(0x38, rdx);
  } else {
    win取句柄(*this, -10, 生成abi::全局_标准输入);
    win取句柄(*this, -11, 生成abi::全局_标准输出);
    win取句柄(*this, -12, 生成abi::全局_标准错误);
  }
  生成全部模板();
  载入模块* rt = *模块表.找("#原生运行时");
  if (!rt->语句.empty()) 指令_调用(函数标签("#原生运行时", "#运行时初始化"));
  指令_跳("rt程序入口");
  载入模块& TLS = 载入器.载入TLS(需要HTTPS);
  // the TLS module's declarations are folded here once constant folding exists

  裁剪::排程序种子<原生x86后端, 直调节点>(*this, 种_直调, 主, TLS);
  t = 剖记("模板/任务收集", t);

  生成运行时(*this, 需要输出值);
  t = 剖记("运行时支撑例程", t);
  裁剪生成队列(函数标签(主->名, "#顶层"));
  t = 剖记("函数代码生成", t);
  裁剪生成初始化();
  t = 剖记("初始化挂载", t);
  if (剖开) {
    std::string 行 = "[profile]   生成函数细分: 前置 " + 浮点文本(剖前) + "s 体 " + 浮点文本(剖体) + "s 收尾 " +
                     浮点文本(剖尾) + "s / " + std::to_string(剖函数数) + " 个\n";
    std::fwrite(行.data(), 1, 行.size(), stdout);
    std::fflush(stdout);
  }
  释放表();
}

// A function the back end makes itself: no parameters, line 1.
函数记录& 原生x86后端::新函数(std::string_view 名, const 载入模块& m) {
  函数记录& f = 函数存.emplace_back();
  f.名 = 池().存(名);
  f.模块 = m.名;
  f.行 = 1;
  return f;
}

void 原生x86后端::释放表() {
  任务队列.clear();
  已排任务.clear();
  挂载索引.clear();
  挂载表.clear();
  引用方法.clear();
  是过滤模块.clear();
  待生成.clear();
  作用域.clear();
  循环栈.clear();
  整名.clear();
  模块全局.clear();
  全局项.clear();
  函数存.clear();
  绑定存.clear();
  载入器.释放();
}

// Whether a print of a value other than string literals appears: the core
// value printer is emitted only then.
void 原生x86后端::扫描输出值(const 节点* n) {
  if (!需要输出值) 需要输出值 = 特征::打印非字面(n);
}

}  // namespace x86
