// Shared-library images: the layout and the whole file of an ELF64 shared
// object (x86-64 and AArch64), and the export directory of a PE DLL.  Both
// publish the back end's export table: each export's C name at the code
// label of its wrapper.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "middle/exports.h"
#include "image/labels.h"
#include "image/bytes.h"

namespace 映像 {

// An entry of the export table as the image writers see it.
struct 导出名标 {
  std::string_view 名;
  std::string_view 标;
};

struct 动态符号 {
  std::string 名;
  int64_t 偏 = 0;   // offset of the name in .dynstr
  std::string 标;   // wrapper label; empty for the null and undefined symbols
};

// Where each part of the shared object lies; file offsets equal addresses.
struct 共享对象布局 {
  int64_t 数据起 = 0;
  字节缓冲 名表{65536};
  std::vector<动态符号> 符号;
  int64_t 名起 = 0, 符起 = 0, 哈起 = 0, 桶数 = 0, 重起 = 0, 重长 = 0;
  int64_t 只读末 = 0, 可写 = 0, 全局 = 0, 库名偏 = 0, 依赖偏 = 0;
};

struct 共享对象输入 {
  std::span<const uint8_t> 码;
  std::span<const uint8_t> 数据;
  bool 动态链接 = false;
  int64_t 缓存数 = 0;
  std::span<const 导出名标> 导出;
  std::string_view 库名;
  const 标签表* 标 = nullptr;
};

// The names and wrapper labels of an export table, in its order.
std::vector<导出名标> 导出名标们(const std::vector<导出::导出项>& 表);

共享对象布局 ELF布局(int64_t 码长, int64_t 数据长, bool 动态链接, std::span<const 导出名标> 导出,
                    std::string_view 库名);

// The text, a NUL, and the offset at which the text begins.
int64_t 添C串(字节缓冲& b, std::string_view 文本);
// The System V ELF hash of the text's bytes.
uint32_t 哈希(std::string_view 文本);
void 程序头(字节缓冲& b, int64_t 类型, int64_t 标志, int64_t 偏, int64_t 址, int64_t 文件长, int64_t 内存长,
            int64_t 对齐);
void 动态项(字节缓冲& b, int64_t 标, int64_t 值);
void 节头(字节缓冲& b, int64_t 名, int64_t 类型, int64_t 标志, int64_t 址, int64_t 偏, int64_t 长, int64_t 链,
          int64_t 信息, int64_t 对齐, int64_t 项长);

// The whole shared object; 机器 is 62 (x86-64) or 183 (AArch64).
字节组 组装ELF(const 共享对象输入& 入, int 机器);

// Unsigned byte order of two export names (strcmp).
int 比较导出名(std::string_view a, std::string_view b);

// The .edata section at RVA R for the export table, which it sorts in place
// by name; the code lies at RVA 0x1000.
字节组 PE导出(std::vector<导出::导出项>& 表, std::string_view 库名, int64_t R, const 标签表& 标);

// The code offset of a bound label; a missing one is an internal error.
int64_t 标位(const 标签表& 标, std::string_view 名);

}  // namespace 映像
