// Where code, data, the global area and the import slots of an image lie.
// Code generation, the fixup pass and the writers all take their addresses
// from here, so nothing is moved once the code is generated.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "support/abi.h"
#include "image/bytes.h"

namespace 映像 {

// ---- fixed addresses (the shared ones come from the generated-code ABI) ----
inline constexpr int64_t ELF装载基 = 生成abi::ELF装载基;
inline constexpr int64_t ELF全局基 = 生成abi::ELF全局基;
inline constexpr int64_t 静态头长 = 生成abi::ELF头长_静态;  // ELF header and two program headers
inline constexpr int64_t 动态头长 = 生成abi::ELF头长_动态;  // dynamically linked executables and shared objects
inline constexpr int64_t 全局固定区长 = 生成abi::全局_缓存起;  // fixed global words; inline-cache words follow
inline constexpr int64_t 动态导入槽偏移 = 生成abi::全局_动态导入槽;
inline constexpr int64_t PE映像基 = 生成abi::PE映像基;
inline constexpr int64_t PE代码RVA = 生成abi::PE代码RVA;
inline constexpr int64_t PE导入区长 = 生成abi::PE数据偏;  // import area at the head of .rdata, before the data
inline constexpr int64_t PE地址表偏移 = 生成abi::PE导入表偏;  // import address table inside the import area
inline constexpr int64_t PE头区长 = 0x400;
inline constexpr int64_t PE映像上限 = 0x70000000;

// The read-execute segment at 0x400000 must end below the global area.
inline constexpr int64_t ELF段上限 = ELF全局基 - ELF装载基;

// What the writers read of a finished back end.  `码` is final (fixups
// applied) by the time a writer runs.
struct 映像输入 {
  std::span<const uint8_t> 码;
  std::span<const uint8_t> 数据;
  std::optional<int64_t> 入口;  // code offset of "_start"; absent: the first code byte
  int64_t 缓存数 = 0;           // 8-byte inline-cache words in the global area
  int64_t 头长 = 静态头长;      // ELF: file offset of the first code byte
  bool 共享库 = false;
};

// Profiling mark: prints the stage's time when profiling is on and returns
// the current time (seconds since 1970), the start of the next stage.
using 剖记函数 = std::function<double(std::string_view 阶段, double 起始)>;
double 现在();
double 剖记(const 剖记函数& 记, std::string_view 阶段, double 起始);

// RVA of the PE .rdata section for a code buffer of that length.
int64_t PE数据RVA(int64_t 码长);

// Absolute addresses of a PE image or an ELF executable.
struct 地址基 {
  bool 是PE = false;
  int64_t 头长 = 静态头长;
  int64_t 码长 = 0;
  int64_t 数据长 = 0;

  int64_t 代码绝对基() const;  // first code byte
  int64_t 数据绝对基() const;  // first byte of the data buffer
  int64_t 全局基() const;      // the global area (PE: the .data section)
  // The 8-byte word through which an imported function is reached: kernel32
  // import-address-table entry (PE) or dlopen/dlsym/dlerror slot (ELF).
  int64_t 导入槽地址(int64_t 槽) const;
};

// Throws "原生后端:ELF 映像过大(…)" when a read-execute segment of 段长
// bytes from 0x400000 would reach the global area.
void 检查ELF段长(int64_t 段长);
// Length of an executable's read-execute segment, rounded up to 页: header,
// code, data and (dynamic linking) the link tables.  Known before the fixup
// pass, so an image that cannot be laid out is refused before it.
int64_t ELF段长(int64_t 头长, int64_t 码长, int64_t 数据长, bool 动态链接, int64_t 页);
// Throws "原生后端:PE 映像过大(…)" when the sections up to .data already pass the limit.
void 检查PE前段(int64_t 码长, int64_t 数据长, int64_t 缓存数);

// ---- statically linked ELF executable ----
struct 静态ELF布局 {
  int64_t 码长 = 0;
  int64_t 对齐码长 = 0;
  int64_t 数据长 = 0;
  int64_t 内容长 = 0;  // header, code, pad to 16, data
  int64_t 文件长 = 0;  // 内容长 raised to a page, so the writable segment's offset is page-aligned
  int64_t 入口地址 = 0;
  int64_t 全局区长 = 0;

  static 静态ELF布局 计算(int64_t 码长, int64_t 数据长, std::optional<int64_t> 入口, int64_t 缓存数);
};

// ---- dynamically linked ELF executable ----
inline constexpr std::string_view 动态库名 = "libc.so.6";
inline constexpr std::string_view 解释器路径 = "/lib64/ld-linux-x86-64.so.2";
inline constexpr std::string_view 动态导入名[] = {"dlopen", "dlsym", "dlerror"};
inline constexpr int64_t 动态节项数 = 15;

// String, symbol, hash and relocation tables of the three imports; the
// dynamic section is appended behind them at 动态节偏移.
struct 链接表 {
  字节缓冲 块{256 + 16 * 动态节项数};
  int64_t 库名偏移 = 0;
  int64_t 串表长 = 0;
  int64_t 符号表偏移 = 0;
  int64_t 哈希表偏移 = 0;
  int64_t 重定位表偏移 = 0;
  int64_t 重定位表长 = 0;
  int64_t 动态节偏移 = 0;
};
// 重定位类型: R_X86_64_JUMP_SLOT (7) or, for AArch64, R_AARCH64_JUMP_SLOT (1026).
链接表 建链接表(int64_t 重定位类型 = 7);

struct 动态ELF布局 {
  int64_t 头长 = 动态头长;
  int64_t 码长 = 0;
  int64_t 对齐码长 = 0;
  int64_t 补齐数据长 = 0;      // data padded to a multiple of 8
  int64_t 链接表地址 = 0;
  int64_t 动态节长 = 0;
  int64_t 动态节文件偏移 = 0;
  int64_t 文件长 = 0;          // raised to a page
  int64_t 入口地址 = 0;
  int64_t 全局区长 = 0;
  链接表 表;                   // without the dynamic section

  // Throws when the inline-cache words would reach the import slots.
  static 动态ELF布局 计算(int64_t 头长, int64_t 码长, int64_t 数据长, std::optional<int64_t> 入口,
                          int64_t 缓存数);
};

// ---- PE32+ image ----
// Laid out in stages: the sections up to .data from the code and data
// lengths, then .edata, .rsrc and .reloc, each once the size of the one
// before it (and so its own RVA) is known.
struct PE布局 {
  bool 共享库 = false;
  int64_t 代码长 = 0, 代码文件长 = 0;
  int64_t 只读RVA = 0, 只读长 = 0, 只读文件长 = 0;
  int64_t 数据区RVA = 0, 数据区长 = 0;
  int64_t 导出RVA = 0, 导出长 = 0, 导出文件长 = 0;
  int64_t 资源RVA = 0, 资源长 = 0, 资源文件长 = 0;
  int64_t 重定位RVA = 0, 重定位长 = 0, 重定位文件长 = 0;
  int64_t 映像长 = 0;
  int64_t 入口RVA = 0;
  int64_t 只读文件偏移 = 0, 导出文件偏移 = 0, 资源文件偏移 = 0, 重定位文件偏移 = 0;
  int64_t 文件长 = 0;

  static PE布局 开始(int64_t 码长, int64_t 数据长, int64_t 缓存数, std::optional<int64_t> 入口, bool 共享库);
  void 定导出(int64_t 长);
  void 定资源(int64_t 长);
  // Completes the layout; throws "原生后端:PE 映像过大(…)" above the size limit.
  void 定重定位(int64_t 长);
  int64_t 节数() const { return 共享库 ? 6 : 5; }
};

}  // namespace 映像
