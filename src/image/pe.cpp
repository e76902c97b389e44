/*
 * Assembles a Windows PE32+ image from finished code and data. 组装PE settles the layout first: a
 * section whose contents hold addresses is built once its own RVA is known, and its length goes to
 * the layout before the next one is built. The header and import areas are then written at fixed
 * offsets into zeroed buffers, so a field without a store stays zero. Last, the parts are appended
 * in file order, with padding up to the planned offsets.
 */
#include "image/pe.h"

#include <string>

#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

namespace {

void 节头(字节缓冲& a, int64_t 位, std::string_view 名, int64_t 虚长, int64_t RVA, int64_t 文件长, int64_t 文件偏移,
          int64_t 特征) {
  写串到(a, 位, 名);
  写下32(a, 位 + 8, 虚长);
  写下32(a, 位 + 12, RVA);
  写下32(a, 位 + 16, 文件长);
  写下32(a, 位 + 20, 文件偏移);
  写下32(a, 位 + 36, 特征);
}

}  // namespace

字节缓冲 PE头区(const PE布局& l) {
  字节缓冲 a(PE头区长);
  补零(a, PE头区长);
  auto& b = a.字节();
  b[0x00] = 0x4D;  // "MZ"
  b[0x01] = 0x5A;
  b[0x3C] = 0x40;  // e_lfanew
  b[0x40] = 0x50;  // "PE\0\0"
  b[0x41] = 0x45;

  // COFF file header.
  写下16(a, 0x44, 0x8664);
  // Must equal the number of section headers written below: .text, .rdata, .data, .rsrc and
  // .reloc, and .edata for a DLL.
  写下16(a, 0x46, l.节数());
  写下16(a, 0x54, 0xF0);
  写下16(a, 0x56, l.共享库 ? 0x2022 : 0x0022);

  // Optional header (PE32+).
  写下16(a, 0x58, 0x20B);
  写下32(a, 0x5C, l.代码文件长);
  写下32(a, 0x60, l.只读文件长 + l.导出文件长 + l.资源文件长 + l.重定位文件长);
  写下32(a, 0x64, l.数据区长);
  写下32(a, 0x68, l.入口RVA);
  写下32(a, 0x6C, PE代码RVA);
  写下64(a, 0x70, PE映像基);
  写下32(a, 0x78, 0x1000);
  写下32(a, 0x7C, 0x200);
  写下16(a, 0x80, 6);
  写下16(a, 0x88, 6);
  写下32(a, 0x90, l.映像长);
  写下32(a, 0x94, PE头区长);
  写下16(a, 0x9C, 3);       // console subsystem
  写下16(a, 0x9E, 0x8160);  // high-entropy VA, dynamic base, NX, terminal-server aware
  写下64(a, 0xA0, 0x100000);
  写下64(a, 0xA8, 0x1000);
  写下64(a, 0xB0, 0x100000);
  写下64(a, 0xB8, 0x1000);
  写下32(a, 0xC4, 16);

  // Data directories.
  if (l.共享库) {
    写下32(a, 0xC8, l.导出RVA);
    写下32(a, 0xCC, l.导出长);
  }
  // PE导入区 puts its descriptor 0x2000 bytes into .rdata; 0x28 covers it and the zero descriptor
  // that ends the list, 20 bytes each.
  写下32(a, 0xD0, l.只读RVA + 0x2000);
  写下32(a, 0xD4, 0x28);
  写下32(a, 0xD8, l.资源RVA);
  写下32(a, 0xDC, l.资源长);
  写下32(a, 0xF0, l.重定位RVA);
  写下32(a, 0xF4, l.重定位长);
  写下32(a, 0x128, l.只读RVA + PE地址表偏移);
  写下32(a, 0x12C, 0x200);

  // Section table.
  节头(a, 0x148, ".text", l.代码长, PE代码RVA, l.代码文件长, PE头区长, 0x60000020);
  节头(a, 0x170, ".rdata", l.只读长, l.只读RVA, l.只读文件长, l.只读文件偏移, 0x40000040);
  // No file bytes, so the loader provides this section as zeros; the input's initialised data lie
  // in .rdata.
  节头(a, 0x198, ".data", l.数据区长, l.数据区RVA, 0, 0, 0xC0000080);
  int64_t 下 = 0x1C0;
  if (l.共享库) {
    节头(a, 下, ".edata", l.导出长, l.导出RVA, l.导出文件长, l.导出文件偏移, 0x40000040);
    下 += 40;
  }
  节头(a, 下, ".rsrc", l.资源长, l.资源RVA, l.资源文件长, l.资源文件偏移, 0x40000040);
  节头(a, 下 + 40, ".reloc", l.重定位长, l.重定位RVA, l.重定位文件长, l.重定位文件偏移, 0x42000040);
  return a;
}

字节缓冲 PE导入区(int64_t R, std::span<const std::string_view> 名) {
  constexpr int64_t 描述符 = 0x2000, 查找表 = 0x2028, 地址表 = PE地址表偏移, 名区 = 0x2460, DLL名 = 0x2C00;
  字节缓冲 a(PE导入区长);
  补零(a, PE导入区长);
  const int64_t n = static_cast<int64_t>(名.size());
  // The address table's directory entry spans 0x200 bytes, 64 slots of 8, and one slot is the zero
  // terminator, so 63 names fit.
  if (n + 1 > 64) throw 编译错误(std::string(文案::PE导入项过多));

  写下32(a, 描述符, R + 查找表);
  写下32(a, 描述符 + 4, 0);
  写下32(a, 描述符 + 8, 0);
  写下32(a, 描述符 + 12, R + DLL名);
  写下32(a, 描述符 + 16, R + 地址表);

  // Hint/name entries, packed: a zero hint, the name, a NUL.  Checked once
  // the last one is placed; the area has room past 0x2C00 for the writes.
  std::vector<int64_t> RVA;
  RVA.reserve(名.size());
  int64_t 游标 = 名区;
  for (std::string_view s : 名) {
    // Points at the hint, not the name. "GetStdHandle" at 0x2460 takes 2 + 12 + 1 bytes, so the
    // next entry starts at 0x246F.
    RVA.push_back(R + 游标);
    const int64_t 末 = 游标 + 2 + static_cast<int64_t>(s.size()) + 1;
    if (末 > PE导入区长) throw 编译错误(std::string(文案::PE导入名溢出));
    写串到(a, 游标 + 2, s);
    游标 = 末;
  }
  if (游标 > DLL名) throw 编译错误(std::string(文案::PE导入名溢出));

  for (int64_t i = 0; i < n; ++i) {
    写下64(a, 查找表 + 8 * i, RVA[static_cast<size_t>(i)]);
    // Both tables start out alike; the loader overwrites this one with the function addresses.
    写下64(a, 地址表 + 8 * i, RVA[static_cast<size_t>(i)]);
  }
  写下64(a, 查找表 + 8 * n, 0);
  写下64(a, 地址表 + 8 * n, 0);
  写串到(a, DLL名, kernel32名);
  return a;
}

字节组 组装PE(const 映像输入& 输入, std::span<const int64_t> 重定位位置, const PE节来源& 节, double 起始,
              const 剖记函数& 记) {
  auto l = PE布局::开始(static_cast<int64_t>(输入.码.size()), static_cast<int64_t>(输入.数据.size()), 输入.缓存数,
                        输入.入口, 输入.共享库);
  字节组 导出;
  if (l.共享库 && 节.导出) 导出 = 节.导出(l.导出RVA);
  l.定导出(static_cast<int64_t>(导出.size()));
  字节组 资源 = 节.资源 ? 节.资源(l.资源RVA) : 字节组{};
  l.定资源(static_cast<int64_t>(资源.size()));
  字节组 重定位 = 节.重定位 ? 节.重定位(重定位位置, PE代码RVA) : 字节组{};
  l.定重定位(static_cast<int64_t>(重定位.size()));

  const 字节缓冲 头 = PE头区(l);
  const 字节缓冲 导入 = PE导入区(l.只读RVA);
  起始 = 剖记(记, 文案::阶段PE导入数据, 起始);

  字节缓冲 像(l.文件长);
  像.合并(头);
  像.添数组(输入.码);
  像.补零到(l.只读文件偏移);
  像.合并(导入);
  像.添数组(输入.数据);
  像.补零到(l.导出文件偏移);
  像.添数组(导出);
  像.补零到(l.资源文件偏移);
  像.添数组(资源);
  像.补零到(l.重定位文件偏移);
  像.添数组(重定位);
  像.补零到(l.文件长);
  // The sum is taken after the last byte is in place and while the field itself is still zero.
  写下32(像, 0x98, static_cast<int64_t>(校验和(像.字节())));
  剖记(记, 文案::阶段PE镜像, 起始);
  return std::move(像).取出();
}

}  // namespace 映像
