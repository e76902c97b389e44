// Program generation on x86-64: the stage timer, the code at _start before
// the templates and the runtime routines (the stages are gen/pipeline.tpp).
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "support/abi.h"
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "support/console.h"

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
    写标准输出(行);
  }
  return 现在();
}

double 原生x86后端::时钟() { return 现在(); }

double 原生x86后端::阶段起() {
  剖开 = !环境("TKC_PROFILE").empty();
  return 现在();
}

// The single-worker switch, then the process's argument count, argument
// vector and environment vector (Linux) or the three standard handles (PE).
void 原生x86后端::发启动码(bool 单工作者) {
  if (单工作者) {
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
}

// The breakdown of function generation, after the last stage line.
void 原生x86后端::报生成细分() {
  if (!剖开) return;
  std::string 行 = "[profile]   生成函数细分: 前置 " + 浮点文本(剖前) + "s 体 " + 浮点文本(剖体) + "s 收尾 " +
                   浮点文本(剖尾) + "s / " + std::to_string(剖函数数) + " 个\n";
  写标准输出(行);
}

void 原生x86后端::生成执行入口标(std::string_view 入口标签) { 生成执行入口(*this, 入口标签, 需要调度); }

void 原生x86后端::发协程运行时() { 生成协程运行时(*this); }

}  // namespace x86
