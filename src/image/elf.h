// ELF64 executables for x86-64 Linux: statically linked, and dynamically
// linked against libc.so.6 for dlopen, dlsym and dlerror.
#pragma once
#include <cstdint>
#include <string_view>

#include "image/layout.h"

namespace 映像 {

inline constexpr int64_t EM_X86_64 = 0x3E, EM_AARCH64 = 0xB7;
inline constexpr int64_t PT_LOAD = 1, PT_DYNAMIC = 2, PT_INTERP = 3;

// The 64-byte ELF64 header of a little-endian System V executable whose
// program header table follows it directly; no section headers.
void 写ELF头(字节缓冲& a, int64_t 机器, int64_t 入口, int64_t 程序头数, int64_t 节头项长);
// One 56-byte program header; p_paddr equals p_vaddr.
void 写程序头(字节缓冲& a, int64_t 类型, int64_t 标志, int64_t 偏移, int64_t 地址, int64_t 文件长, int64_t 内存长,
              int64_t 对齐);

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
