// Section records, the sections of a finished image, section header entries
// and the build-id note.
#include <string>
#include <unordered_map>

#include "image/debug_info.h"
#include "image/debug_texts.h"
#include "support/compile_error.h"
#include "support/sha256.h"

namespace ELF调试 {

节记录 节(std::string 名, int64_t 种, int64_t 权, int64_t 址, int64_t 偏, int64_t 大小, int64_t 链, int64_t 信息,
          int64_t 对齐, int64_t 项长) {
  return {std::move(名), 种, 权, 址, 偏, 大小, 链, 信息, 对齐, 项长};
}

int64_t 添内容(字节缓冲& 像, std::vector<节记录>& 表, std::string_view 名, int64_t 种, const 字节缓冲& 内容,
               int64_t 对齐值, int64_t 项长) {
  // Padding must come first, since the record below takes the buffer's length as the content's
  // offset.
  像.补零到(对齐(像.缓长(), 对齐值));
  const int64_t n = static_cast<int64_t>(表.size());
  表.push_back(节(std::string(名), 种, 0, 0, 像.缓长(), 内容.缓长(), 0, 0, 对齐值, 项长));
  像.合并(内容);
  return n;
}

std::string 取C串(const uint8_t* 址, int64_t 起, int64_t 止) {
  int64_t i = 起;
  while (i < 止 && 址[i] != 0) ++i;
  return i > 起 ? std::string(reinterpret_cast<const char*>(址 + 起), static_cast<size_t>(i - 起)) : std::string();
}

// Only file-backed addresses match: one in the zero-filled tail of a segment has no byte in the
// file and ends in the error.
int64_t 文件偏(std::span<const 段记录> 段, int64_t 地址) {
  for (const 段记录& s : 段)
    if (s.种 == 1 && s.址 <= 地址 && 地址 - s.址 < s.文件长) return s.偏 + 地址 - s.址;
  throw 编译错误(std::string(文案::地址不在加载段));
}

namespace {

// Little-endian reads inside the image; headers that point outside it are
// refused rather than read past the end.
struct 读器 {
  const 字节缓冲& 像;
  int64_t 读(int64_t 位, int 宽) const {
    // When the buffer is shorter than 宽, the right side is negative and every offset is refused.
    if (位 < 0 || 位 > 像.缓长() - 宽) throw 编译错误(std::string(文案::映像头越界));
    uint64_t v = 0;
    // Goes from the highest byte down: the bytes 34 12 read with width 2 give 0x1234.
    for (int i = 宽 - 1; i >= 0; --i) v = v << 8 | 像[位 + i];
    return static_cast<int64_t>(v);
  }
  int64_t u16(int64_t 位) const { return 读(位, 2); }
  int64_t u32(int64_t 位) const { return 读(位, 4); }
  int64_t u64(int64_t 位) const { return 读(位, 8); }
};

constexpr int64_t PT_LOAD = 1, PT_DYNAMIC = 2, PT_INTERP = 3, PF_W = 2;

// Path A: the section header table that the image carries, repeated.
std::vector<节记录> 读节头表(const 读器& r, int64_t 表偏, int64_t 项数, int64_t 名表号) {
  const int64_t 名头 = 表偏 + 64 * 名表号;
  // Offsets 24 and 32 of a section header are sh_offset and sh_size, so S and E bound the name
  // table in the file.
  const int64_t S = r.u64(名头 + 24), E = S + r.u64(名头 + 32);
  if (S < 0 || E < S || E > r.像.缓长()) throw 编译错误(std::string(文案::映像头越界));
  std::vector<节记录> 表;
  表.reserve(static_cast<size_t>(项数));
  for (int64_t i = 0; i < 项数; ++i) {
    const int64_t h = 表偏 + 64 * i;
    const int64_t 名偏 = r.u32(h);
    // A name offset beyond the table yields an empty name instead of an error.
    std::string 名 = 名偏 < E - S ? 取C串(r.像.data(), S + 名偏, E) : std::string();
    表.push_back(节(std::move(名), r.u32(h + 4), r.u64(h + 8), r.u64(h + 16), r.u64(h + 24), r.u64(h + 32),
                   r.u32(h + 40), r.u32(h + 44), r.u64(h + 48), r.u64(h + 56)));
  }
  return 表;
}

// Path B: an executable without section headers; the list follows from the
// layout the executable writers fix and from the program headers.
std::vector<节记录> 重建节表(const 调试输入& 入, const 读器& r) {
  // R is where the data starts, after code padded to 16: H = 176 and C = 100 give 176 + 112 = 288.
  const int64_t H = 入.头长, C = 入.码长, D = 入.数据长, R = H + 对齐(C, 16);
  const int64_t 基 = 0x400000;
  std::vector<节记录> 表;
  // ELF reserves index 0 for an empty section, so the real sections start at 1.
  表.push_back(节("", 0, 0, 0, 0, 0, 0, 0, 0, 0));
  表.push_back(节(".text", 1, 0x6, 基 + H, H, C, 0, 0, 16, 0));
  表.push_back(节(".rodata", 1, 0x2, 基 + R, R, D, 0, 0, 16, 0));

  std::vector<段记录> 段;
  const int64_t 头偏 = r.u64(0x20), 头数 = r.u16(0x38);
  int64_t 动态 = -1;
  for (int64_t j = 0; j < 头数; ++j) {
    const int64_t h = 头偏 + 56 * j;
    段.push_back({r.u32(h), r.u32(h + 4), r.u64(h + 8), r.u64(h + 16), r.u64(h + 32), r.u64(h + 40)});
    const 段记录& s = 段.back();
    // For a writable segment only the memory beyond its file bytes is listed, as type 8
    // (SHT_NOBITS), which occupies no file space.
    if (s.种 == PT_LOAD && (s.权 & PF_W))
      表.push_back(节(".bss", 8, 0x3, s.址 + s.文件长, s.偏 + s.文件长, s.内存长 - s.文件长, 0, 0, 16, 0));
    else if (s.种 == PT_INTERP)
      表.push_back(节(".interp", 1, 0x2, s.址, s.偏, s.文件长, 0, 0, 1, 0));
    else if (s.种 == PT_DYNAMIC)
      动态 = j;
  }
  if (动态 < 0) return 表;

  const 段记录 d = 段[static_cast<size_t>(动态)];
  std::unordered_map<int64_t, int64_t> 项;
  // Each dynamic entry is a tag and a value of 8 bytes each; tag 0 (DT_NULL) ends the list, and a
  // repeated tag keeps its last value.
  for (int64_t pos = d.偏; pos + 16 <= d.偏 + d.文件长; pos += 16) {
    const int64_t 标 = r.u64(pos);
    if (标 == 0) break;
    项[标] = r.u64(pos + 8);
  }
  auto 取 = [&](int64_t 标) {
    auto it = 项.find(标);
    if (it == 项.end()) throw 编译错误(std::string(文案::缺键) + std::to_string(标));
    return it->second;
  };
  auto 有 = [&](int64_t 标) { return 项.count(标) != 0; };

  // Tags are read in the order the sections are made, so a missing one is
  // named the same way every time.
  const int64_t s = static_cast<int64_t>(表.size());
  const int64_t 串址 = 取(5), 串偏 = 文件偏(段, 串址), 串长 = 取(10);
  表.push_back(节(".dynstr", 3, 0x2, 串址, 串偏, 串长, 0, 0, 1, 0));
  const int64_t h = 文件偏(段, 取(4));
  // The chain count of an ELF hash table equals the number of dynamic symbols, which gives .dynsym
  // its size below: 4 symbols of 24 bytes make 96.
  const int64_t 桶数 = r.u32(h), 链数 = r.u32(h + 4);
  // Index .dynsym is about to get; .hash and .rela.plt link to it, just as .dynsym and .dynamic
  // link to .dynstr through s. Pushing a section in between would break these links.
  const int64_t y = static_cast<int64_t>(表.size());
  const int64_t 符址 = 取(6), 符偏 = 文件偏(段, 符址), 符项长 = 取(11);
  表.push_back(节(".dynsym", 11, 0x2, 符址, 符偏, 链数 * 符项长, s, 1, 8, 符项长));
  // The 8 extra bytes are the two counts at the head of the table: 1 bucket and 4 chains make 5 *
  // 4 + 8 = 28.
  表.push_back(节(".hash", 5, 0x2, 取(4), h, (桶数 + 链数) * 4 + 8, y, 0, 4, 4));
  // DT_JMPREL (23) and DT_PLTRELSZ (2) are preferred, with DT_RELA (7) and DT_RELASZ (8) as
  // fallback. If the address or the size is absent, the section is left out.
  const int64_t A = 有(23) ? 取(23) : 有(7) ? 取(7) : 0;
  const int64_t Z = 有(2) ? 取(2) : 有(8) ? 取(8) : 0;
  if (A != 0 && Z > 0) 表.push_back(节(".rela.plt", 4, 0x2, A, 文件偏(段, A), Z, y, 0, 8, 24));
  表.push_back(节(".dynamic", 6, 0x2, d.址, d.偏, d.文件长, s, 0, 8, 16));
  return 表;
}

}  // namespace

std::pair<std::vector<节记录>, int64_t> 读节们(const 调试输入& 入, const 字节缓冲& 像) {
  const 读器 r{像};
  const int64_t 表偏 = r.u64(0x28), 项数 = r.u16(0x3C), 名表号 = r.u16(0x3E);
  // A table index of -1 makes 附加 add a name table of its own.
  if (项数 > 0) return {读节头表(r, 表偏, 项数, 名表号), 名表号};
  return {重建节表(入, r), -1};
}

// Order and widths follow Elf64_Shdr: 8 + 32 + 8 + 16 = 64 bytes, the entry size that 附加 stores at
// 0x3A.
void 添节头(字节缓冲& b, int64_t 名偏, const 节记录& 节) {
  b.添32(名偏);
  b.添32(节.种);
  b.添64(节.权);
  b.添64(节.址);
  b.添64(节.偏);
  b.添64(节.大小);
  b.添32(节.链);
  b.添32(节.信息);
  b.添64(节.对齐);
  b.添64(节.项长);
}

字节缓冲 构建标识(const 字节缓冲& 像) {
  const auto 摘要 = SHA256(像.字节());
  字节缓冲 b(65536);
  // The name size 4 counts the zero byte of "GNU", and 32 is the digest length: 12 + 4 + 32 = 48
  // bytes in all.
  b.添32(4);
  b.添32(32);
  b.添32(3);  // NT_GNU_BUILD_ID
  C串(b, "GNU");
  b.添数组(摘要);
  return b;
}

}  // namespace ELF调试
