// Foreign calls: the dynamic loader (原载入库, 原取符号, 原库错误), calls
// of a machine address under the C convention of the target (原调用 with
// integer arguments, 原调用签名 by signature text) and the code address of
// a function value (原函数地址).  Every value is evaluated and checked into
// frame slots first; the target then places the arguments and calls.
#pragma once
#include "backend/gen/generator.h"
#include "middle/c_signature.h"
#include "middle/messages.h"

namespace 生成 {

// The loader's stubs, in the order of the image's import slots.
template <class 后端>
void 生成器<后端>::生成系统库桩() {
  const std::string_view 名[] = {"plt:dlopen", "plt:dlsym", "plt:dlerror"};
  for (int64_t i = 0; i < 3; ++i) 后().生成PLT桩(名[i], i);
}

template <class 后端>
bool 生成器<后端>::生成FFI内置(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  const auto& P = n->参数;
  auto 需 = [&](size_t c) {
    if (P.size() != c) 报错(n->行, 生成消息::需要参数(名, static_cast<int>(c)));
  };
  // the string in the pair becomes a NUL-terminated copy (an integer pair)
  auto C串 = [&](std::string_view 例程) {
    B.标不等跳(3, "rt类型错");
    B.留参区(16);
    B.入参对(0);
    B.发调用(运行时标(例程));
    B.还参区(16);
  };
  if (名 == "原载入库") {
    需(1);
    B.生成值(P[0]);
    C串(B.是PE() ? "原生_文件C路径" : "原生_C路径");
    B.发载入库调用();
    return true;
  }
  if (名 == "原取符号") {
    需(2);
    const int64_t H = 分配槽(), S = 分配槽();
    B.生成值(P[0]);
    B.检查整数();
    B.槽存值(H);
    B.生成值(P[1]);
    C串("原生_C路径");
    B.槽存值(S);
    B.发取符号调用(H, S);
    return true;
  }
  if (名 == "原库错误") {
    需(0);
    B.发库错误调用();
    return true;
  }
  if (名 == "原函数地址") {
    需(1);
    B.生成值(P[0]);
    B.函数值取码址();
    return true;
  }
  if (名 != "原调用" && 名 != "原调用签名") return false;
  C签名::签名 签;
  size_t 首参 = 1;
  if (名 == "原调用签名") {
    const bool 字面 = P.size() >= 2 && P[1]->种 == 节点种::STR;
    签 = C签名::解析(字面 ? std::string_view(P[1]->template as<字面节点>()->值) : std::string_view(),
                     static_cast<int>(n->行), P.size(), 字面);
    首参 = 2;
  } else {
    if (P.empty() || P.size() > 16) 报错(n->行, 生成消息::调用参数数);
    签.返回 = "i64";
    签.类型.assign(P.size() - 1, "i64");
  }
  const C签名::参数布局 L = C签名::布局(签, B.FFI约定());
  const int64_t A = 分配槽();
  B.生成值(P[0]);
  B.检查整数();
  B.槽存值(A);
  std::vector<int64_t> 槽们;
  for (size_t i = 0; i < L.参数.size(); ++i) {
    槽们.push_back(分配槽());
    B.生成值(P[首参 + i]);
    const std::string& t = L.参数[i].类型;
    if (C签名::是浮点(t)) B.FFI浮点载荷(t == "f32");
    else B.检查整数();
    B.槽存载(槽们.back() + 8);
  }
  B.FFI前(L.栈字节);
  // 原调用 stores its stack words before it loads the registers; a signature
  // call places the parameters in their order
  for (int 轮 = 名 == "原调用" ? 0 : 1; 轮 < 2; ++轮)
    for (size_t i = 0; i < L.参数.size(); ++i)
      if (名 != "原调用" || (L.参数[i].类 == C签名::位置类::栈) == (轮 == 0)) B.FFI置参(L.参数[i], 槽们[i] + 8);
  B.FFI调用(A + 8);
  B.FFI后(L.栈字节);
  B.FFI结果(签.返回);
  return true;
}

}  // namespace 生成

// The foreign-call family's members, instantiated once per target.
#define TOVIK_GEN_FFI(B)                                                       \
  template void 生成::生成器<B>::生成系统库桩();                               \
  template bool 生成::生成器<B>::生成FFI内置(const 调用节点*, std::string_view);
