// The image of a finished x86-64 back end: its code, data, labels and
// fixups go through the assembly driver to the writer of its kind.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "backend/x86/encoder.h"
#include "image/assemble.h"
#include "image/perfmap.h"

namespace 映像 {

// What the image needs beyond the back end itself.
struct x86映像选项 {
  PE节来源 PE节;
  // ELF shared objects: the fixup addresses of the shared-object layout,
  // and the shared-object writer.
  std::function<回填地址(const x86编码器&)> 共享库地址;
  std::function<字节组(x86编码器&)> 组装ELF;
  剖记函数 剖记;
};

// The fixup addresses of a PE image or an ELF executable.
回填地址 回填地址于(const 地址基& 基);

// Runs the fixup pass of the back end once and writes its image.
字节组 组装(x86编码器& 后端, const x86映像选项& 选项 = {});

// The back end's labels in the order they were first bound.
std::vector<符号项> 标签序(const x86编码器& 后端);

// The perf symbol map of the back end's functions.
void 写符号表(const std::string& 路径, const x86编码器& 后端);

}  // namespace 映像
