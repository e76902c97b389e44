// The parts of back-patching that both CPUs share: the image addresses of
// an ELF executable and of a shared object, and label resolution.  The
// fixup kinds and their fields stay with each encoder.
#pragma once
#include <cstdint>
#include <string>

#include "support/abi.h"
#include "image/labels.h"
#include "support/compile_error.h"

namespace 生成 {

// An ELF executable: the code right behind the headers, the data behind it
// at a 16-byte boundary, the global area at its fixed address.
template <class 地址型>
地址型 ELF可执行地址(int64_t 头长, int64_t 码长) {
  地址型 a{};
  a.代码基 = 生成abi::ELF装载基 + 头长;
  a.数据基 = a.代码基 + 生成abi::对齐16(码长);
  a.全局基 = 生成abi::ELF全局基;
  return a;
}

// A shared object: the code at its fixed start, the data and the global
// area where the layout put them.
template <class 地址型>
地址型 ELF共享库地址(int64_t 数据起, int64_t 全局) {
  地址型 a{};
  a.代码基 = 生成abi::ELF共享库代码基;
  a.数据基 = 数据起;
  a.全局基 = 全局;
  return a;
}

// The bound code offset of L; an unbound label is an error that names it.
inline int64_t 解标签(const 标签表& 标, 标签 L) {
  int64_t t = 标.位置(L);
  if (t < 0) throw 编译错误(std::string("原生后端:未定义的标签「").append(标.名(L)).append("」"));
  return t;
}

}  // namespace 生成
