// ELF64 executables for AArch64 Linux: statically linked, and dynamically
// linked against libc.so.6 for dlopen, dlsym and dlerror.
#pragma once
#include <cstdint>
#include <string_view>

#include "image/layout.h"

namespace 映像 {

inline constexpr std::string_view a64解释器路径 = "/lib/ld-linux-aarch64.so.1";
inline constexpr int64_t a64段对齐 = 0x4000;
inline constexpr int64_t R_AARCH64_JUMP_SLOT = 1026;

// Header, code, zero fill to 16, data; two segments aligned to 16 KiB: the
// whole file at 0x400000 (read, execute) and the zero-filled global area
// with the inline-cache slots at 0x10000000 (read, write).
字节组 组装a64静态ELF(const 映像输入& 输入);

// Header area of 头长 bytes with the interpreter path, code, data padded to
// 8, the link tables and dynamic section, zero fill to 16 KiB.  The writable
// segment also holds the three import slots at 0x10300000.
字节组 组装a64动态ELF(const 映像输入& 输入);

}  // namespace 映像
