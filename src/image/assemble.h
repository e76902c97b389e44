// The image assembly driver: picks the kind of image, runs the fixup pass
// once with the image's final addresses, and hands over to the writer.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "image/elf.h"
#include "image/layout.h"
#include "image/pe.h"

namespace 映像 {

enum class 映像种类 { PE, ELF共享对象, 动态ELF, 静态ELF };

// The first that holds: PE target; shared library; dynamic linking; static.
映像种类 选映像种类(bool 是PE, bool 共享库, bool 动态链接);

struct 组装参数 {
  映像输入 输入;  // 码 views the buffer that the fixup pass patches in place
  bool 是PE = false;
  bool 动态链接 = false;
};

// What the driver needs of the back end around it.
struct 组装接口 {
  // Resolves every pending fixup of the code buffer in place with these
  // addresses; returns the code offsets of its 64-bit absolute fields (the
  // PE base relocations; empty for ELF).
  std::function<std::vector<int64_t>(const 地址基&)> 回填;
  // The ELF shared-object writer.
  std::function<字节组()> 组装ELF;
  PE节来源 PE节;
  剖记函数 剖记;
};

// The addresses the code of this build is generated against.
地址基 地址基于(const 组装参数& 参数);

字节组 组装(const 组装参数& 参数, const 组装接口& 接口);

}  // namespace 映像
