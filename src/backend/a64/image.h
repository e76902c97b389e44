// The image of a finished AArch64 back end: its fixups are resolved once and
// the executable writer of its kind lays out the file.
#pragma once
#include <cstdint>

#include "backend/a64/encoder.h"
#include <span>
#include <string_view>

#include "image/bytes.h"
#include "image/shared_object.h"

namespace 映像 {

struct a64映像参数 {
  bool 动态链接 = false;
  int64_t 缓存数 = 0;  // 8-byte inline-cache words of the global area
  // A shared object: its exports (C name and wrapper label) and file name.
  std::span<const 导出名标> 导出 = {};
  std::string_view 库名;
};

// Resolves the fixups and writes a static or dynamically linked executable,
// or, when the back end builds a shared library, the ELF shared object.
字节组 组装a64(a64编码器& 后端, const a64映像参数& 参数);

}  // namespace 映像
