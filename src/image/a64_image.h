// The image of a finished AArch64 back end: its fixups are resolved once and
// the executable writer of its kind lays out the file.
#pragma once
#include <cstdint>

#include "backend/a64/encoder.h"
#include "image/bytes.h"

namespace 映像 {

struct a64映像参数 {
  bool 动态链接 = false;
  int64_t 缓存数 = 0;  // 8-byte inline-cache words of the global area
};

// Resolves the fixups and writes a static or dynamically linked executable.
字节组 组装a64(a64编码器& 后端, const a64映像参数& 参数);

}  // namespace 映像
