// The ELF symbol table and DWARF v4 debug information of a finished Linux
// ELF64 image (x86-64 or AArch64; static, dynamic or shared object).
//
// 附加 is the last step between a back end's image writer and the output
// file: without --sym and --debug-info it hands the image back untouched;
// otherwise it appends .symtab and .strtab, with --debug-info the sections
// .debug_abbrev, .debug_info, .debug_line, .debug_ranges and .debug_frame,
// always a GNU build-id note and the section names, and writes a new section
// header table at the end.  Nothing that is loaded at run time changes.
//
// The parts below are the steps 附加 takes; they are public for the tests
// and for a back end that needs one of them on its own.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/labels.h"
#include "image/debug_encode.h"
#include "image/debug_record.h"
#include "support/bytebuf.h"

namespace ELF调试 {

// An exported function of a shared object: its C name and the label of its
// wrapper routine.
struct 导出符号 {
  std::string_view 名;
  std::string_view 标;
};

// What the writers read of the back end that made the image.
struct 调试输入 {
  const 记录器& 记;
  const 标签表& 标;
  int64_t 码长 = 0;    // length of the code buffer
  int64_t 数据长 = 0;  // length of the read-only data buffer
  int64_t 头长 = 176;  // file offset of the first code byte
  bool 共享库 = false;
  std::span<const 导出符号> 导出 = {};
};

// ---- the entry ----
std::vector<uint8_t> 附加(const 调试输入& 入, std::vector<uint8_t> 像);

// ---- source modules: the kept function records grouped by module, in
// order of first appearance; records with 止 <= 起 are left out ----
struct 模块项 {
  std::string_view 名;
  std::string_view 路径;
  std::vector<const 调试函数记录*> 函数;
};
std::vector<模块项> 源模块们(const 记录器& 记);

// ---- section records and the image's own sections ----
struct 节记录 {
  std::string 名;
  int64_t 种 = 0, 权 = 0, 址 = 0, 偏 = 0, 大小 = 0, 链 = 0, 信息 = 0, 对齐 = 0, 项长 = 0;
};
struct 段记录 {
  int64_t 种 = 0, 权 = 0, 偏 = 0, 址 = 0, 文件长 = 0, 内存长 = 0;
};
节记录 节(std::string 名, int64_t 种, int64_t 权, int64_t 址, int64_t 偏, int64_t 大小, int64_t 链, int64_t 信息,
          int64_t 对齐, int64_t 项长);
// Pads the image to the alignment, records the section there and appends
// its content; gives the new record's index.
int64_t 添内容(字节缓冲& 像, std::vector<节记录>& 表, std::string_view 名, int64_t 种, const 字节缓冲& 内容,
               int64_t 对齐, int64_t 项长);
// The bytes from 起 up to the first zero byte or 止.
std::string 取C串(const uint8_t* 址, int64_t 起, int64_t 止);
// The file offset of a virtual address inside the file part of a PT_LOAD.
int64_t 文件偏(std::span<const 段记录> 段, int64_t 地址);
// The image's sections and the index of its name table (-1 when the image
// has no section header table and the list was rebuilt from its layout).
std::pair<std::vector<节记录>, int64_t> 读节们(const 调试输入& 入, const 字节缓冲& 像);

// ---- section headers and the build-id note ----
void 添节头(字节缓冲& b, int64_t 名偏, const 节记录& 节);
// NT_GNU_BUILD_ID with the SHA-256 digest of the buffer's bytes (48 bytes).
字节缓冲 构建标识(const 字节缓冲& 像);

// ---- symbols and the routines that are not compiled functions ----
struct 原语项 {
  std::string_view 标;  // empty: the start of a compiled function
  int64_t 起 = 0;
  int64_t 止 = 0;
};
void 符号项(字节缓冲& b, int64_t 名偏, int64_t 信息, int64_t 节号, int64_t 值, int64_t 大小);
// Recorded bridge routines, "rt…"/"lib:…" labels without "#" and "_start",
// and one boundary per function, by start; a label entry ends where the
// next entry starts.
std::vector<原语项> 原语们(const 调试输入& 入);
void 写符号(const 调试输入& 入, 字节缓冲& 像, std::vector<节记录>& 表, int64_t 代码址, std::span<const 原语项> 原语);

// ---- DWARF ----
字节缓冲 缩略表();
int64_t 写范围(字节缓冲& b, const 模块项& 模块, int64_t 代码址);
void 写单元(字节缓冲& b, const 模块项& 模块, int64_t 代码址, int64_t 行偏, int64_t 范围偏, std::string_view 目录);
int64_t 写行表(字节缓冲& b, const 模块项& 模块, int64_t 代码址);
void 行前进(字节缓冲& b, int64_t 差);
void 行改变(字节缓冲& b, int64_t 差);
字节缓冲 写展开(const 记录器& 记, int64_t 代码址, int64_t 机器号, std::span<const 原语项> 原语);
void 写FDE(字节缓冲& b, int64_t 代码址, int64_t 起, int64_t 止, std::span<const 展开行> 行);
void 展开前进(字节缓冲& b, int64_t 差);
void 写DWARF(const 调试输入& 入, 字节缓冲& 像, std::vector<节记录>& 表, int64_t 代码址, int64_t 机器号,
             std::span<const 原语项> 原语);

}  // namespace ELF调试
