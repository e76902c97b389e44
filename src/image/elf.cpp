#include "image/elf.h"

#include "image/texts.h"

namespace 映像 {

uint32_t 系统库哈希(std::string_view 名) {
  uint32_t h = 0;
  for (unsigned char c : 名) {
    h = (h << 4) + c;
    uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

namespace {
constexpr int64_t 读执行 = 5, 读写 = 6, 只读 = 4;
}  // namespace

void 写ELF头(字节缓冲& a, int64_t 机器, int64_t 入口, int64_t 程序头数, int64_t 节头项长) {
  for (int v : {0x7F, 0x45, 0x4C, 0x46, 2, 1, 1, 0}) 发(a, v);
  补零(a, 8);
  出16(a, 2);     // ET_EXEC
  出16(a, 机器);
  出32(a, 1);
  出64(a, 入口);
  出64(a, 0x40);  // e_phoff
  出64(a, 0);     // e_shoff
  出32(a, 0);
  出16(a, 0x40);  // e_ehsize
  出16(a, 0x38);  // e_phentsize
  出16(a, 程序头数);
  出16(a, 节头项长);
  出16(a, 0);
  出16(a, 0);
}

void 写程序头(字节缓冲& a, int64_t 类型, int64_t 标志, int64_t 偏移, int64_t 地址, int64_t 文件长, int64_t 内存长,
            int64_t 对齐) {
  出32(a, 类型);
  出32(a, 标志);
  出64(a, 偏移);
  出64(a, 地址);
  出64(a, 地址);
  出64(a, 文件长);
  出64(a, 内存长);
  出64(a, 对齐);
}

字节组 组装静态ELF(const 映像输入& 输入, double 起始, const 剖记函数& 记) {
  const auto l = 静态ELF布局::计算(static_cast<int64_t>(输入.码.size()), static_cast<int64_t>(输入.数据.size()),
                                    输入.入口, 输入.缓存数);
  字节缓冲 像(l.文件长);
  写ELF头(像, EM_X86_64, l.入口地址, 2, 0x40);
  // The file is padded to a page so that the global area's (empty) file
  // offset is congruent to its address modulo the segment alignment.
  写程序头(像, PT_LOAD, 读执行, 0, ELF装载基, l.文件长, l.文件长, 0x1000);
  写程序头(像, PT_LOAD, 读写, l.文件长, ELF全局基, 0, l.全局区长, 0x1000);
  像.添数组(输入.码);
  像.补零到(静态头长 + l.对齐码长);
  像.添数组(输入.数据);
  像.补零到(l.文件长);
  剖记(记, 文案::阶段ELF镜像, 起始);
  return std::move(像).取出();
}

void 追加动态节(链接表& 表, int64_t B) {
  const int64_t 项[动态节项数][2] = {
      {1, 表.库名偏移},                 // DT_NEEDED
      {5, B},                           // DT_STRTAB
      {6, B + 表.符号表偏移},           // DT_SYMTAB
      {10, 表.串表长},                  // DT_STRSZ
      {11, 24},                         // DT_SYMENT
      {4, B + 表.哈希表偏移},           // DT_HASH
      {7, B + 表.重定位表偏移},         // DT_RELA
      {8, 表.重定位表长},               // DT_RELASZ
      {9, 24},                          // DT_RELAENT
      {23, B + 表.重定位表偏移},        // DT_JMPREL
      {2, 表.重定位表长},               // DT_PLTRELSZ
      {20, 7},                          // DT_PLTREL = DT_RELA
      {24, 0},                          // DT_BIND_NOW
      {30, 8},                          // DT_FLAGS = DF_BIND_NOW
      {0, 0},                           // DT_NULL
  };
  for (const auto& e : 项) {
    出64(表.块, e[0]);
    出64(表.块, e[1]);
  }
}

字节组 组装动态(const 映像输入& 输入, double 起始, const 剖记函数& 记) {
  auto l = 动态ELF布局::计算(输入.头长, static_cast<int64_t>(输入.码.size()),
                             static_cast<int64_t>(输入.数据.size()), 输入.入口, 输入.缓存数);
  追加动态节(l.表, l.链接表地址);

  字节缓冲 像(l.文件长);
  写ELF头(像, EM_X86_64, l.入口地址, 4, 0);
  const int64_t 路径长 = static_cast<int64_t>(解释器路径.size()) + 1;
  写程序头(像, PT_LOAD, 读执行, 0, ELF装载基, l.文件长, l.文件长, 0x1000);
  写程序头(像, PT_LOAD, 读写, l.文件长, ELF全局基, 0, l.全局区长, 0x1000);
  写程序头(像, PT_INTERP, 只读, 0x120, ELF装载基 + 0x120, 路径长, 路径长, 1);
  写程序头(像, PT_DYNAMIC, 只读, l.动态节文件偏移, ELF装载基 + l.动态节文件偏移, l.动态节长, l.动态节长, 8);
  像.补零到(0x120);
  像.添串(解释器路径);
  发(像, 0);
  像.补零到(l.头长);
  像.添数组(输入.码);
  像.补零到(l.头长 + l.对齐码长);
  像.添数组(输入.数据);
  像.补零到(l.头长 + l.对齐码长 + l.补齐数据长);
  像.合并(l.表.块);
  像.补零到(l.文件长);
  剖记(记, 文案::阶段ELF镜像, 起始);
  return std::move(像).取出();
}

}  // namespace 映像
