// Library builtins of the builtin dispatcher: those that are one call of a
// runtime routine, square root and absolute value inline, the
// environment-variable read and the single-worker request.
#pragma once
#include "backend/gen/generator.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"

namespace 生成 {

template <class 后端>
bool 生成器<后端>::有运行时函数(std::string_view 名) {
  return 载入器.有运行时函数(名);
}

template <class 后端>
bool 生成器<后端>::生成库内置(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  const size_t k = n->参数.size();
  if (名 == "平方根") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    B.生成值(n->参数[0]);
    B.数值平方根值();
    return true;
  }
  if (名 == "绝对值") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    B.生成值(n->参数[0]);
    B.发绝对值();
    return true;
  }
  if (名 == "堆统计" || 名 == "堆整理" || 名 == "堆回收") {
    if (k != 0) 报错(n->行, 生成消息::需要参数(名, 0));
    生成运行调用标(n, 名 == "堆统计" ? "原生_堆统计" : 名 == "堆整理" ? "原生_堆整理" : "原生_堆回收", 0, 0, 名,
                   名 == "堆统计" ? 5 : 2);
    return true;
  }
  if (名 == "确保归档") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    B.生成值(n->参数[0]);
    B.值置串(B.加串(""));
    return true;
  }
  if (名 == "编译C") 报错(n->行, 生成消息::不支持编译C);
  if (名 == "调度单线程") {
    if (k != 0) 报错(n->行, 生成消息::需要参数(名, 0));
    B.发单工作者请求();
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
    B.留参区(32);
    B.生成值(n->参数[0]);
    B.入参对(0);
    B.标置(2);
    B.载置短立即(0);
    B.入参对(16);
    B.发调用(运行时标("原生_环境变量"));
    B.还参区(32);
    return true;
  }
  const auto 项 = 内置名::运行调用(名, k);
  // a builtin whose routine the runtime lacks compiles as an ordinary call
  if (!项 || !有运行时函数(项->例程)) return false;
  if (项->标) 生成运行调用标(n, 项->例程, 项->最少, 项->最多, 名, 项->标);
  else 生成运行调用(n, 项->例程, 项->最少, 项->最多, 名);
  return true;
}

}  // namespace 生成

// The library builtin family's members, instantiated once per target.
#define TOVIK_GEN_LIBRARY_BUILTINS(B)                                       \
  template bool 生成::生成器<B>::有运行时函数(std::string_view);            \
  template bool 生成::生成器<B>::生成库内置(const 调用节点*, std::string_view);
