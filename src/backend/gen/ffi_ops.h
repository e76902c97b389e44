// The emitter operations of the foreign calls (gen/ffi.tpp), declared by
// both back-end classes with this one list; x86/ffi.cpp and a64/ffi.cpp
// define them.
#pragma once
#include <cstdint>
#include <string_view>

#include "middle/c_signature.h"

// FFI约定: the convention name for C签名::布局.  FFI浮点载荷: the number in the
// pair as the C bits of an f64 (单: f32) in the payload.  FFI前 aligns the
// stack and reserves n bytes for the arguments, FFI后 undoes it.  FFI置参
// loads the payload word at 载偏 into the parameter's register or stack
// word; FFI调用 calls the address in the payload word at 址载偏; FFI结果
// makes the C result a value pair.  The loader calls take the C string in
// the pair (发载入库调用) or the slots of the handle and of the name's C
// string (发取符号调用).  函数值取码址: the function value in the pair
// becomes its code address.  生成PLT桩: one loader stub, a jump through
// import slot 槽.
#define TOVIK_FFI_EMITTER_OPS                                  \
  void 生成PLT桩(std::string_view 标签名, int64_t 槽);         \
  std::string_view FFI约定() const;                            \
  void FFI浮点载荷(bool 单);                                   \
  void FFI前(int64_t n);                                       \
  void FFI后(int64_t n);                                       \
  void FFI置参(const C签名::参数位& p, int64_t 载偏);           \
  void FFI调用(int64_t 址载偏);                                \
  void FFI结果(std::string_view 返回);                         \
  void 发载入库调用();                                         \
  void 发取符号调用(int64_t H, int64_t S);                     \
  void 发库错误调用();                                         \
  void 函数值取码址();
