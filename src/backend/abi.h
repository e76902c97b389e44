// Fixed numbers shared by generated code, the runtime text and the image
// writers: global-area offsets, frame-record slots and image addresses.
#pragma once
#include <cstdint>

namespace 生成abi {

// ---- global area (offsets from its base) ----
inline constexpr int64_t 全局_分配起 = 0x9000;    // first word handed out to modules
inline constexpr int64_t 全局_根区长 = 0x40000;   // words below are GC roots
inline constexpr int64_t 全局_缓存起 = 0x40000;   // inline-cache pairs from here
inline constexpr int64_t 全局_主工作者 = 0x8078;  // worker 0's record; a shared library's thread word
inline constexpr int64_t 全局_线程槽PE = 0x8090;  // PE: the TLS index of the thread word
inline constexpr int64_t 全局_线程字就绪 = 0x80E8; // 1 once the first thread word is set

// ---- frame record (offsets from rbp) ----
inline constexpr int64_t 帧_当前行 = -0x40;

// ---- image addresses ----
inline constexpr int64_t ELF装载基 = 0x400000;
inline constexpr int64_t ELF全局基 = 0x10000000;
inline constexpr int64_t ELF头长_静态 = 176;
inline constexpr int64_t ELF头长_动态 = 512;      // dynamically linked executables and shared objects
inline constexpr int64_t ELF共享库代码基 = 0x200; // virtual address of a shared object's code
inline constexpr int64_t PE映像基 = 0x140000000;
inline constexpr int64_t PE代码RVA = 0x1000;
inline constexpr int64_t PE导入表偏 = 0x2240;     // import address table, from the read-only section
inline constexpr int64_t PE数据偏 = 0x2d00;       // data area, from the read-only section

}  // namespace 生成abi

namespace 生成abi {

// Alignment of image offsets and addresses upward.
constexpr int64_t 对齐16(int64_t n) { return (n + 15) & ~int64_t(15); }
constexpr int64_t 对齐4k(int64_t n) { return (n + 4095) & ~int64_t(4095); }

}  // namespace 生成abi
