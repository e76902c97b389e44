/*
 * Publishes exported functions in two formats: a whole ELF64 shared object and the export
 * directory of a PE DLL. For ELF, ELF布局 collects the names and fixes the offsets, then 组装ELF
 * appends the parts in the same order and pads up to each planned offset, so a change in one has
 * to be made in the other. Both formats turn wrapper labels into code addresses through 标位, which
 * throws for a label that has no position.
 */
#include "image/shared_object.h"

#include <algorithm>

#include "middle/exports.h"
#include "support/compile_error.h"

namespace 映像 {

namespace {
constexpr int64_t 代码址 = 0x200;  // a shared object's first code byte
constexpr std::string_view 依赖库 = "libc.so.6";
constexpr std::string_view 动态名[] = {"dlopen", "dlsym", "dlerror"};
constexpr std::string_view 节名[] = {".text", ".rodata", ".dynstr", ".dynsym", ".hash",
                                     ".rela.dyn", ".dynamic", ".got", ".bss", ".shstrtab"};
}  // namespace

int64_t 标位(const 标签表& 标, std::string_view 名) {
  auto p = 标.位置(名);
  if (!p || *p < 0) throw 编译错误("原生后端:未定义的标签「" + std::string(名) + "」");
  return *p;
}

// The results are views, so the strings behind the table must outlive them.
std::vector<导出名标> 导出名标们(const std::vector<导出::导出项>& 表) {
  std::vector<导出名标> r;
  for (const 导出::导出项& x : 表) r.push_back({x.名, x.标});
  return r;
}

int64_t 添C串(字节缓冲& b, std::string_view 文本) {
  const int64_t 起 = b.缓长();
  b.添串(文本);
  b.添字节(0);
  return 起;
}

// The dynamic loader computes the same hash to find a symbol, so the steps are fixed by the
// format. The top four bits are folded into bits 4 to 7 and cleared: "ab" gives 0x61, then 0x610 +
// 0x62 = 0x672.
uint32_t 哈希(std::string_view 文本) {
  uint32_t h = 0;
  for (unsigned char c : 文本) {
    h = (h << 4) + c;
    const uint32_t g = h & 0xF0000000u;
    if (g) h = (h ^ (g >> 24)) & ~g;
  }
  return h;
}

void 程序头(字节缓冲& b, int64_t 类型, int64_t 标志, int64_t 偏, int64_t 址, int64_t 文件长, int64_t 内存长,
            int64_t 对齐) {
  b.添32(类型), b.添32(标志), b.添64(偏), b.添64(址), b.添64(址), b.添64(文件长), b.添64(内存长), b.添64(对齐);
}

void 动态项(字节缓冲& b, int64_t 标, int64_t 值) { b.添64(标), b.添64(值); }

void 节头(字节缓冲& b, int64_t 名, int64_t 类型, int64_t 标志, int64_t 址, int64_t 偏, int64_t 长, int64_t 链,
          int64_t 信息, int64_t 对齐, int64_t 项长) {
  b.添32(名), b.添32(类型), b.添64(标志), b.添64(址), b.添64(偏), b.添64(长), b.添32(链), b.添32(信息);
  b.添64(对齐), b.添64(项长);
}

共享对象布局 ELF布局(int64_t 码长, int64_t 数据长, bool 动态链接, std::span<const 导出名标> 导出,
                    std::string_view 库名) {
  using 导出::对齐;
  共享对象布局 l;
  l.数据起 = 代码址 + 对齐(码长, 16);
  int64_t 游 = 对齐(l.数据起 + 数据长, 8);
  // Offset 0 must hold the empty name, and symbol 0 must be the null symbol.
  l.名表.添字节(0);
  l.符号.push_back({});
  // These imports have to come right after the null symbol, because the relocations name them as
  // symbols 1 to 3.
  if (动态链接)
    for (std::string_view n : 动态名) l.符号.push_back({std::string(n), 添C串(l.名表, n), {}});
  for (const 导出名标& e : 导出) l.符号.push_back({std::string(e.名), 添C串(l.名表, e.名), std::string(e.标)});
  l.库名偏 = 添C串(l.名表, 库名);
  if (动态链接) l.依赖偏 = 添C串(l.名表, 依赖库);
  const int64_t N = static_cast<int64_t>(l.符号.size());
  l.名起 = 游;
  游 = 对齐(游 + l.名表.缓长(), 8);
  l.符起 = 游;
  游 += 24 * N;
  l.哈起 = 游;
  // One bucket per symbol, the null one included, so the count is never 0 and the modulo in 组装ELF
  // is defined. With four symbols the table takes 8 + 4 * 8 = 40 bytes.
  l.桶数 = N;
  游 = 对齐(游 + 8 + 4 * (l.桶数 + N), 8);
  l.重起 = 游;
  // Three relocations of 24 bytes, one per imported function.
  l.重长 = 动态链接 ? 72 : 0;
  游 += l.重长;
  l.只读末 = 游;
  l.可写 = 对齐(游, 0x4000);
  l.全局 = l.可写 + 0x4000;
  return l;
}

字节组 组装ELF(const 共享对象输入& 入, int 机器) {
  using 导出::对齐;
  const 共享对象布局 l = ELF布局(static_cast<int64_t>(入.码.size()), static_cast<int64_t>(入.数据.size()),
                                入.动态链接, 入.导出, 入.库名);
  const 标签表& 标 = *入.标;
  // At most 15 entries of 16 bytes follow, 240 in all, so the table ends before the address slots
  // at 可写 + 0x200.
  字节缓冲 动(0x10000);
  if (入.动态链接) 动态项(动, 1, l.依赖偏);
  动态项(动, 14, l.库名偏);
  动态项(动, 4, l.哈起);
  动态项(动, 5, l.名起);
  动态项(动, 6, l.符起);
  动态项(动, 10, l.名表.缓长());
  动态项(动, 11, 24);
  // The code must bind this label even when nothing is exported.
  动态项(动, 13, 代码址 + 标位(标, "lib:fini"));
  if (入.动态链接) {
    动态项(动, 7, l.重起);
    动态项(动, 8, l.重长);
    动态项(动, 9, 24);
    动态项(动, 3, l.可写 + 0x200);
  }
  动态项(动, 30, 8);
  动态项(动, 0x6ffffffb, 1);
  动态项(动, 0, 0);
  const int64_t B = 0x40000 + 对齐(8 * 入.缓存数, 0x1000);
  字节缓冲 节名表(0x10000);
  节名表.添字节(0);
  int64_t 名偏[10];
  for (int k = 0; k < 10; ++k) 名偏[k] = 添C串(节名表, 节名[k]);
  const int64_t SH = 对齐(l.可写 + 0x4000 + 节名表.缓长(), 8);

  // 704 bytes hold 11 section headers of 64: the null header and the ten named ones.
  字节缓冲 像(SH + 704);
  for (int c : {0x7f, 0x45, 0x4c, 0x46, 2, 1, 1, 0}) 像.添字节(c);
  像.补零到(16);
  像.添字节(3), 像.添字节(0), 像.添字节(机器 & 0xff), 像.添字节(机器 >> 8);
  像.添32(1), 像.添64(0), 像.添64(64), 像.添64(SH), 像.添32(0);
  for (int c : {0x40, 0, 0x38, 0, 5, 0, 0x40, 0, 0x0b, 0, 0x0a, 0}) 像.添字节(c);
  // Five headers of 0x38 bytes after the 0x40-byte file header end at 0x158, before the code at
  // 0x200.
  程序头(像, 1, 5, 0, 0, l.只读末, l.只读末, 0x4000);
  // Memory exceeds the file part by B bytes, which the loader fills with zeros for .bss.
  程序头(像, 1, 6, l.可写, l.可写, 0x4000, 0x4000 + B, 0x4000);
  程序头(像, 2, 6, l.可写, l.可写, 动.缓长(), 动.缓长(), 8);
  程序头(像, 0x6474e551, 6, 0, 0, 0, 0, 16);
  程序头(像, 0x6474e552, 4, l.可写, l.可写, 0x4000, 0x4000, 1);
  像.补零到(代码址);
  像.添数组(入.码);
  像.补零到(l.数据起);
  像.添数组(入.数据);
  像.补零到(l.名起);
  像.合并(l.名表);
  像.补零到(l.符起);
  for (size_t i = 0; i < l.符号.size(); ++i) {
    const 动态符号& s = l.符号[i];
    像.添32(s.偏);
    像.添字节(i == 0 ? 0 : 0x12);
    像.添字节(0);
    // Section 0 leaves the symbol undefined, for the loader to resolve; 1 is the index of .text.
    像.添字节(s.标.empty() ? 0 : 1);
    像.添字节(0);
    像.添64(s.标.empty() ? 0 : 代码址 + 标位(标, s.标));
    像.添64(0);
  }
  std::vector<uint32_t> 桶(static_cast<size_t>(l.桶数), 0), 链(l.符号.size(), 0);
  for (size_t i = 1; i < l.符号.size(); ++i) {
    const size_t b = 哈希(l.符号[i].名) % static_cast<uint32_t>(l.桶数);
    // Each symbol goes to the head of its bucket, and 0 ends a chain. If symbols 1 and 3 share a
    // bucket, it holds 3, 链[3] is 1 and 链[1] is 0.
    链[i] = 桶[b];
    桶[b] = static_cast<uint32_t>(i);
  }
  像.添32(l.桶数), 像.添32(static_cast<int64_t>(l.符号.size()));
  for (uint32_t w : 桶) 像.添32(w);
  for (uint32_t w : 链) 像.添32(w);
  像.补零到(l.重起);
  if (入.动态链接)
    for (int64_t i = 0; i < 3; ++i) {
      像.添64(l.可写 + 0x200 + 8 * i);
      // Slot i belongs to symbol i + 1; the relocation type depends on the machine.
      像.添64(((i + 1) << 32) | (机器 == 183 ? 1025 : 6));
      像.添64(0);
    }
  像.补零到(l.可写);
  像.合并(动);
  像.补零到(l.可写 + 0x4000);
  像.合并(节名表);
  像.补零到(SH + 64);
  const int64_t 码长 = static_cast<int64_t>(入.码.size()), N = static_cast<int64_t>(l.符号.size());
  // Section indexes count the null header left as zeros above: links 3 and 4 mean .dynstr and
  // .dynsym, so reordering 节名 changes them too.
  节头(像, 名偏[0], 1, 6, 代码址, 代码址, 码长, 0, 0, 16, 0);
  节头(像, 名偏[1], 1, 2, l.数据起, l.数据起, static_cast<int64_t>(入.数据.size()), 0, 0, 16, 0);
  节头(像, 名偏[2], 3, 2, l.名起, l.名起, l.名表.缓长(), 0, 0, 1, 0);
  节头(像, 名偏[3], 11, 2, l.符起, l.符起, 24 * N, 3, 1, 8, 24);
  节头(像, 名偏[4], 5, 2, l.哈起, l.哈起, 8 + 8 * l.桶数, 4, 0, 4, 4);
  节头(像, 名偏[5], 4, 2, l.重起, l.重起, l.重长, 4, 0, 8, 24);
  节头(像, 名偏[6], 6, 3, l.可写, l.可写, 动.缓长(), 3, 0, 8, 16);
  节头(像, 名偏[7], 1, 3, l.可写 + 0x200, l.可写 + 0x200, 24, 0, 0, 8, 8);
  节头(像, 名偏[8], 8, 3, l.全局, l.可写 + 0x4000, B, 0, 0, 16, 0);
  节头(像, 名偏[9], 3, 0, 0, l.可写 + 0x4000, 节名表.缓长(), 0, 0, 1, 0);
  return std::move(像).取出();
}

int 比较导出名(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared unsigned, so bytes from 0x80 up sort after ASCII.
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return static_cast<int>(static_cast<int64_t>(a.size()) - static_cast<int64_t>(b.size()));
}

字节组 PE导出(std::vector<导出::导出项>& 表, std::string_view 库名, int64_t R, const 标签表& 标) {
  const int64_t n = static_cast<int64_t>(表.size());
  // Ordinals are 16 bits wide, 0 to 65535.
  if (n > 65536) throw 编译错误("共享库 PE 名称序号表最多支持 65536 项(含 tk_last_error)");
  // The loader searches names by bisection, so they must be sorted before the parallel tables are
  // built.
  std::stable_sort(表.begin(), 表.end(),
                   [](const 导出::导出项& a, const 导出::导出项& b) { return 比较导出名(a.名, b.名) < 0; });
  字节缓冲 名区(65536);
  const int64_t 库偏 = 添C串(名区, 库名);
  std::vector<int64_t> 偏;
  for (const 导出::导出项& e : 表) 偏.push_back(添C串(名区, e.名));
  // Each export takes 4 bytes of address, 4 of name pointer and 2 of ordinal: with three, the
  // tables start at 40, 52 and 64 and the strings at 70.
  const int64_t B = 40 + 10 * n;
  字节缓冲 出(B + 名区.缓长());
  出.补零到(40);
  出.补32(12, R + B + 库偏);
  出.补32(16, 1);
  出.补32(20, n);
  出.补32(24, n);
  出.补32(28, R + 40);
  出.补32(32, R + 40 + 4 * n);
  出.补32(36, R + 40 + 8 * n);
  for (const 导出::导出项& e : 表) 出.添32(0x1000 + 标位(标, e.标));
  for (int64_t i = 0; i < n; ++i) 出.添32(R + B + 偏[static_cast<size_t>(i)]);
  // Addresses follow the sorted names, so name i simply has ordinal i.
  for (int64_t i = 0; i < n; ++i) 出.添字节(i & 0xff), 出.添字节(i >> 8);
  出.合并(名区);
  return std::move(出).取出();
}

}  // namespace 映像
