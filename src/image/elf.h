// ELF64 executables for x86-64 Linux: statically linked, and dynamically
// linked against libc.so.6 for dlopen, dlsym and dlerror.
#pragma once
#include <cstdint>
#include <string_view>

#include "image/layout.h"

namespace 映像 {

// System V ELF hash of the name's bytes (the DT_HASH table's hash).
uint32_t 系统库哈希(std::string_view 名);

// Header, code, zero fill to 16, data, zero fill to a page.  Two segments:
// the file at 0x400000 (read, execute) and the zero-filled global area at
// 0x10000000 (read, write).
字节组 组装静态ELF(const 映像输入& 输入, double 起始 = 0, const 剖记函数& 记 = {});

// The dynamic section of the link tables at `地址` (15 entries), appended to
// the tables' block.
void 追加动态节(链接表& 表, int64_t 地址);

// Header area of 头长 bytes with the interpreter path, code, data padded to
// 8, the link tables and dynamic section, zero fill to a page.
字节组 组装动态(const 映像输入& 输入, double 起始 = 0, const 剖记函数& 记 = {});

}  // namespace 映像
