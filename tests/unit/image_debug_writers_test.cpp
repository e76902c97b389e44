// The symbol-table and DWARF writers on small records, and the image
// read-back and attachment on images of the ELF writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/debug_info.h"
#include "image/elf.h"
#include "image_test_util.h"
#include "support/compile_error.h"
#include "support/sha256.h"

using namespace ELF调试;
using 映像测试::读LE;

namespace {

using 字节表 = std::vector<uint8_t>;

// Expected bytes written as numbers and texts (a text gets no terminator).
struct 期望 {
  字节表 b;
  期望& 字(std::initializer_list<int> xs) {
    for (int x : xs) b.push_back(static_cast<uint8_t>(x));
    return *this;
  }
  期望& 串(std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  期望& 宽(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
};

调试函数记录 函数(std::string 模块, std::string 名, int64_t 起, int64_t 止) {
  调试函数记录 f;
  f.模块 = std::move(模块);
  f.名 = std::move(名);
  f.起 = 起;
  f.止 = 止;
  return f;
}

// A back end's recorded state: code, labels and records.
struct 端 {
  字节缓冲 码;
  字节缓冲 数据;
  标签表 标;
  记录器 记{码};
  bool 共享库 = false;
  int64_t 头长 = 176;
  std::vector<导出符号> 导出;
  端() {
    记.调试符号 = true;
  }
  void 到(int64_t n) { 码.补零到(n); }
  void 落(std::string_view 名, int64_t 位) { 标.落(标.取(名), 位); }
  调试函数记录& 加函数(std::string 模块, std::string 名, int64_t 起, int64_t 止, std::string 路径 = "p.tk") {
    auto& f = 记.调试函数.emplace_back(函数(std::move(模块), std::move(名), 起, 止));
    f.路径 = std::move(路径);
    return f;
  }
  调试原语记录& 加原语(std::string 标签, int64_t 起, int64_t 止) {
    auto& r = 记.调试原语.emplace_back();
    r.标 = std::move(标签);
    r.起 = 起;
    r.止 = 止;
    return r;
  }
  调试输入 入() const { return {记, 标, 码.缓长(), 数据.缓长(), 头长, 共享库, 导出}; }
};

// The section headers of an ELF image, read back with their names.
struct 读出节 {
  std::string 名;
  uint64_t 种, 偏, 大小, 链, 信息, 对齐, 项长;
};
std::vector<读出节> 节头(const 字节表& 像) {
  const uint64_t 表 = 读LE(像, 0x28, 8), n = 读LE(像, 0x3C, 2), 名表 = 读LE(像, 0x3E, 2);
  const uint64_t 名偏 = 读LE(像, 表 + 64 * 名表 + 24, 8);
  std::vector<读出节> r;
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t h = 表 + 64 * i;
    r.push_back({reinterpret_cast<const char*>(像.data() + 名偏 + 读LE(像, h, 4)), 读LE(像, h + 4, 4),
                 读LE(像, h + 24, 8), 读LE(像, h + 32, 8), 读LE(像, h + 40, 4), 读LE(像, h + 44, 4),
                 读LE(像, h + 48, 8), 读LE(像, h + 56, 8)});
  }
  return r;
}
std::vector<std::string> 名单(const std::vector<读出节>& 表) {
  std::vector<std::string> r;
  for (const auto& s : 表) r.push_back(s.名);
  return r;
}

字节表 静态像(const 端& e) {
  映像::映像输入 in{e.码.字节(), e.数据.字节(), std::nullopt, 0, 映像::静态头长, false};
  return 映像::组装静态ELF(in);
}
字节表 动态像(const 端& e) {
  映像::映像输入 in{e.码.字节(), e.数据.字节(), std::nullopt, 0, 映像::动态头长, false};
  return 映像::组装动态(in);
}

// An ELF64 image that carries a section header table: the null section,
// ".text" at 头长 and ".shstrtab", then `额外` more null entries.
字节表 带节头像(int64_t 头长, int64_t 码长, int64_t 额外 = 0) {
  字节缓冲 b;
  for (int v : {0x7F, 0x45, 0x4C, 0x46, 2, 1, 1, 0}) b.添字节(v);
  b.补零到(16);
  b.添16(3);
  b.添16(62);
  b.补零到(0x40);
  b.补零到(头长 + 码长);
  const int64_t 名表 = b.缓长();
  C串(b, "");
  C串(b, ".text");
  C串(b, ".shstrtab");
  const int64_t 名表长 = b.缓长() - 名表;
  b.补零到(对齐(b.缓长(), 8));
  const int64_t 表 = b.缓长();
  节记录 空 = 节("", 0, 0, 0, 0, 0, 0, 0, 0, 0);
  添节头(b, 0, 空);
  添节头(b, 1, 节(".text", 1, 6, 头长, 头长, 码长, 0, 0, 16, 0));
  添节头(b, 7, 节(".shstrtab", 3, 0, 0, 名表, 名表长, 0, 0, 1, 0));
  for (int64_t i = 0; i < 额外; ++i) 添节头(b, 0, 空);
  b.补64(0x28, 表);
  b.补16(0x3A, 64);
  b.补16(0x3C, 3 + 额外);
  b.补16(0x3E, 2);
  return b.字节();
}

字节缓冲 缓冲(const 字节表& v) {
  字节缓冲 b;
  b.添数组(v);
  return b;
}

template <class F>
std::string 错误(F f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "(no error)";
}

}  // namespace

// ---------------------------------------------------------------- sections

TEST(DebugSections, AppendAlignsAndRecords) {
  字节缓冲 像;
  像.补零到(1001);
  std::vector<节记录> 表(3);
  字节缓冲 内容;
  内容.添串("abc");
  EXPECT_EQ(添内容(像, 表, ".x", 1, 内容, 8, 0), 3);
  EXPECT_EQ(表[3].偏, 1008);
  EXPECT_EQ(表[3].大小, 3);
  EXPECT_EQ(像.缓长(), 1011);
  EXPECT_EQ(添内容(像, 表, ".y", 3, 字节缓冲(), 1, 0), 4);  // empty content, alignment 1
  EXPECT_EQ(表[4].偏, 1011);
  EXPECT_EQ(表[4].大小, 0);
  EXPECT_EQ(表[4].对齐, 1);
}

TEST(DebugSections, CStringsAndFileOffsets) {
  const uint8_t m[] = {'a', 0, 0xE7, 0xA0, 0x81, 'b', 'c'};
  EXPECT_EQ(取C串(m, 0, 7), "a");
  EXPECT_EQ(取C串(m, 1, 7), "");
  EXPECT_EQ(取C串(m, 3, 3), "");
  EXPECT_EQ(取C串(m, 2, 6), "码b");  // no zero before the end: all bytes
  const 段记录 段[] = {{2, 0, 0, 0x1000, 0x100, 0x100},  // not PT_LOAD: never used
                       {1, 5, 0x10, 0x1000, 0x100, 0x200},
                       {1, 5, 0x800, 0x1000, 0x100, 0x100}};
  EXPECT_EQ(文件偏(段, 0x1000), 0x10);  // the first covering segment wins
  EXPECT_EQ(文件偏(段, 0x10FF), 0x10F);
  for (int64_t a : {0x1100, 0x1180, 0xFFF})  // past the file part, or before
    EXPECT_EQ(错误([&] { 文件偏(段, a); }), "ELF 调试信息:动态表地址不在文件加载段内");
}

TEST(DebugSections, StaticExecutableRebuilt) {
  端 e;
  e.到(0x1001);
  e.数据.添串("xyz");
  const 字节表 像 = 静态像(e);
  const auto [表, 名表] = 读节们(e.入(), 缓冲(像));
  EXPECT_EQ(名表, -1);
  ASSERT_EQ(表.size(), 4u);
  EXPECT_EQ(表[0].名, "");
  EXPECT_EQ(表[1].名, ".text");
  EXPECT_EQ(表[1].址, 0x4000B0);
  EXPECT_EQ(表[1].偏, 0xB0);
  EXPECT_EQ(表[1].大小, 0x1001);
  EXPECT_EQ(表[1].权, 6);
  EXPECT_EQ(表[2].名, ".rodata");
  EXPECT_EQ(表[2].偏, 0x10C0);
  EXPECT_EQ(表[2].址, 0x4010C0);
  EXPECT_EQ(表[2].大小, 3);
  EXPECT_EQ(表[3].名, ".bss");
  EXPECT_EQ(表[3].种, 8);
  EXPECT_EQ(表[3].址, 0x10000000);
  EXPECT_EQ(表[3].偏, static_cast<int64_t>(像.size()));
  EXPECT_EQ(表[3].大小, 0x40000);
}

namespace {
// The dynamic entries of an image from 组装动态: offset of the entry with the tag.
int64_t 动态项(const 字节表& 像, uint64_t 标) {
  const uint64_t 头 = 读LE(像, 0x20, 8);
  for (uint64_t j = 0; j < 读LE(像, 0x38, 2); ++j) {
    if (读LE(像, 头 + 56 * j, 4) != 2) continue;
    for (uint64_t p = 读LE(像, 头 + 56 * j + 8, 8);; p += 16)
      if (读LE(像, p, 8) == 标) return static_cast<int64_t>(p);
  }
  return -1;
}
}  // namespace

TEST(DebugSections, DynamicExecutableRebuilt) {
  端 e;
  e.头长 = 映像::动态头长;
  e.到(0x40);
  const 字节表 像 = 动态像(e);
  const auto [表, 名表] = 读节们(e.入(), 缓冲(像));
  EXPECT_EQ(名表, -1);
  // the interpreter's program header follows the writable PT_LOAD
  const std::vector<std::string> 名 = {"", ".text", ".rodata", ".bss", ".interp", ".dynstr", ".dynsym", ".hash",
                                      ".rela.plt", ".dynamic"};
  ASSERT_EQ(表.size(), 名.size());
  for (size_t i = 0; i < 名.size(); ++i) EXPECT_EQ(表[i].名, 名[i]);
  EXPECT_EQ(表[1].偏, 0x200);
  EXPECT_EQ(表[4].偏, 0x120);
  EXPECT_EQ(表[4].大小, 28);  // "/lib64/ld-linux-x86-64.so.2" and its zero
  EXPECT_EQ(表[6].链, 5);
  EXPECT_EQ(表[6].信息, 1);
  EXPECT_EQ(表[6].大小, 4 * 24);  // the null symbol and three imports
  EXPECT_EQ(表[7].链, 6);
  EXPECT_EQ(表[8].链, 6);
  EXPECT_EQ(表[8].大小, 3 * 24);
  EXPECT_EQ(表[9].链, 5);
  EXPECT_EQ(表[9].大小, 15 * 16);
  // The file offsets agree with the addresses: the string table begins with
  // its zero byte and holds the library name.
  const std::string 串(reinterpret_cast<const char*>(像.data() + 表[5].偏), static_cast<size_t>(表[5].大小));
  EXPECT_NE(串.find("libc.so.6"), std::string::npos);

  // Without relocation tags no ".rela.plt" is listed.
  字节表 无 = 像;
  for (uint64_t t : {23, 2, 7, 8}) 无[static_cast<size_t>(动态项(无, t))] = 0x30;  // unknown tags
  const auto 表2 = 读节们(e.入(), 缓冲(无)).first;
  EXPECT_EQ(表2.back().名, ".dynamic");
  EXPECT_EQ(表2[表2.size() - 2].名, ".hash");

  // A missing tag and an address outside the file's segments end the compile.
  字节表 缺 = 像;
  缺[static_cast<size_t>(动态项(缺, 5))] = 0x30;
  EXPECT_EQ(错误([&] { 读节们(e.入(), 缓冲(缺)); }), "字典键不存在:5");
  字节表 外 = 像;
  const int64_t 哈希 = 动态项(外, 4);
  for (int i = 0; i < 8; ++i) 外[static_cast<size_t>(哈希 + 8 + i)] = i == 3 ? 0x20 : 0;  // 0x20000000
  EXPECT_EQ(错误([&] { 读节们(e.入(), 缓冲(外)); }), "ELF 调试信息:动态表地址不在文件加载段内");
}

TEST(DebugSections, ExistingTableRepeated) {
  端 e;
  const 字节表 像 = 带节头像(0x200, 0x30);
  const auto [表, 名表] = 读节们(e.入(), 缓冲(像));
  EXPECT_EQ(名表, 2);
  ASSERT_EQ(表.size(), 3u);
  EXPECT_EQ(表[1].名, ".text");
  EXPECT_EQ(表[1].址, 0x200);
  EXPECT_EQ(表[1].大小, 0x30);
  EXPECT_EQ(表[2].名, ".shstrtab");
  EXPECT_EQ(表[2].种, 3);

  // Headers pointing outside the file are refused, not read past the end.
  字节表 坏 = 像;
  坏[0x28 + 3] = 0x7F;
  EXPECT_EQ(错误([&] { 读节们(e.入(), 缓冲(坏)); }), "ELF 调试信息:映像头指向文件之外");
}

TEST(DebugSections, HeaderEntryAndNote) {
  字节缓冲 b;
  添节头(b, 0, 节("", 0, 0, 0, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(b.字节(), 字节表(64, 0));
  字节缓冲 c;
  添节头(c, 7, 节(".x", 0x100000003, 0x11, 0x22, 0x33, 0x44, 0x100000005, 6, 8, 24));
  const 字节表 期 = 期望()
                        .宽(7, 4)
                        .宽(3, 4)  // low 32 bits only
                        .宽(0x11, 8)
                        .宽(0x22, 8)
                        .宽(0x33, 8)
                        .宽(0x44, 8)
                        .宽(5, 4)
                        .宽(6, 4)
                        .宽(8, 8)
                        .宽(24, 8)
                        .b;
  EXPECT_EQ(c.字节(), 期);

  字节缓冲 像;
  像.添串("abc");
  const auto 摘要 = SHA256(像.字节());
  字节表 期注 = 期望().宽(4, 4).宽(32, 4).宽(3, 4).串("GNU").字({0}).b;
  期注.insert(期注.end(), 摘要.begin(), 摘要.end());
  EXPECT_EQ(构建标识(像).字节(), 期注);
  EXPECT_EQ(期注[16], 0xBA);  // SHA-256("abc") begins ba 78
}

// ---------------------------------------------------------------- symbols

TEST(DebugSymbols, SourceModulesGroupInFirstOrder) {
  端 e;
  e.加函数("A", "1", 0, 4, "a.tk");
  e.加函数("B", "1", 4, 8, "b.tk");
  e.加函数("C", "空", 8, 8);  // no code: no group
  e.加函数("A", "2", 8, 12, "别处.tk");  // a later path is ignored
  e.加函数("D", "未完", 12, 0);
  const auto 组 = 源模块们(e.记);
  ASSERT_EQ(组.size(), 2u);
  EXPECT_EQ(组[0].名, "A");
  EXPECT_EQ(组[0].路径, "a.tk");
  ASSERT_EQ(组[0].函数.size(), 2u);
  EXPECT_EQ(组[0].函数[1]->名, "2");
  EXPECT_EQ(组[1].名, "B");
  EXPECT_TRUE(源模块们(端().记).empty());
}

TEST(DebugSymbols, RoutineList) {
  端 e;
  e.到(100);
  e.落("_start", 0);
  e.落("rt写串", 10);
  e.落("rt换行", 10);       // same offset as the label before: that one is empty
  e.落("rt内#3", 12);       // generated labels never count
  e.落("lib:copy", 20);
  e.落("lib:export:x", 30); // also a recorded routine: listed once, as the record
  e.落("fn:m:f", 40);
  e.落("其他", 45);
  e.加原语("lib:export:x", 30, 33);
  e.加函数("m", "f", 40, 60);
  e.加函数("m", "g", 70, 90);

  const auto 表 = 原语们(e.入());
  struct 期 {
    std::string_view 标;
    int64_t 起, 止;
  } 期望表[] = {{"_start", 0, 10}, {"rt写串", 10, 10}, {"rt换行", 10, 20}, {"lib:copy", 20, 30},
               {"lib:export:x", 30, 33}, {"", 40, 70}, {"", 70, 100}};
  ASSERT_EQ(表.size(), std::size(期望表));
  for (size_t i = 0; i < 表.size(); ++i) {
    EXPECT_EQ(表[i].标, 期望表[i].标) << i;
    EXPECT_EQ(表[i].起, 期望表[i].起) << i;
    EXPECT_EQ(表[i].止, 期望表[i].止) << i;
  }

  // A shared object lists only the "lib:" routines it recorded.
  e.共享库 = true;
  for (const auto& p : 原语们(e.入())) EXPECT_NE(p.标, "lib:copy");
  EXPECT_TRUE(原语们(端().入()).empty());
}

TEST(DebugSymbols, TableOfTheEntryAlone) {
  端 e;
  e.到(16);
  e.落("_start", 0);
  字节缓冲 像;
  像.补零到(5);
  std::vector<节记录> 表(2);
  const auto 原 = 原语们(e.入());
  写符号(e.入(), 像, 表, 0x4000B0, 原);
  ASSERT_EQ(表.size(), 4u);
  EXPECT_EQ(表[2].名, ".symtab");
  EXPECT_EQ(表[2].偏, 8);
  EXPECT_EQ(表[2].大小, 48);
  EXPECT_EQ(表[2].链, 3);
  EXPECT_EQ(表[2].信息, 1);
  EXPECT_EQ(表[3].偏, 56);  // directly behind the symbols
  EXPECT_EQ(表[3].大小, 8);
  const 字节表 期 = 期望().宽(1, 4).字({0x12, 0}).宽(1, 2).宽(0x4000B0, 8).宽(0, 8).字({0}).串("_start").字({0}).b;
  EXPECT_EQ(字节表(像.字节().begin() + 32, 像.字节().end()), 期);
}

TEST(DebugSymbols, FunctionsRoutinesAndExports) {
  端 e;
  e.共享库 = true;
  e.到(64);
  e.落("lib:export:加", 40);
  e.落("lib:last_error", 50);
  e.加函数("模", "加", 0, 20);
  e.加函数("模", "加", 20, 20);  // the same name twice, the second without code
  e.加原语("lib:export:加", 40, 50);
  e.导出 = {{"tk_add", "lib:export:加"}, {"tk_last_error", "lib:last_error"}};
  字节缓冲 像;
  std::vector<节记录> 表(2);
  写符号(e.入(), 像, 表, 0x200, 原语们(e.入()));
  const auto& 符 = 像.字节();
  ASSERT_EQ(表[2].大小, 24 * 6);
  EXPECT_EQ(表[2].信息, 4);  // null, two functions, one routine
  auto 项 = [&](int i, int 偏) { return 读LE(符, static_cast<size_t>(24 * i + 偏), 偏 < 8 ? (偏 == 4 ? 1 : 4) : 8); };
  const char* 名 = reinterpret_cast<const char*>(符.data() + 表[3].偏);
  const std::pair<std::string_view, uint64_t> 期[] = {
      {"模.加", 2}, {"模.加", 2}, {"lib:export:加", 2}, {"tk_add", 0x12}, {"tk_last_error", 0x12}};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(名 + 项(i, 0), 期[i - 1].first) << i;
    EXPECT_EQ(项(i, 4), 期[i - 1].second) << i;
  }
  EXPECT_EQ(项(1, 8), 0x200u);
  EXPECT_EQ(项(1, 16), 20u);
  EXPECT_EQ(项(2, 16), 0u);
  EXPECT_EQ(项(3, 8), 0x200u + 40);
  EXPECT_EQ(项(3, 16), 10u);
  EXPECT_EQ(项(5, 8), 0x200u + 50);
  EXPECT_EQ(项(5, 16), 0u);
  EXPECT_EQ(名 + 项(2, 0), 名 + 项(1, 0) + 8);  // a second copy, not shared

  e.导出.push_back({"tk_gone", "lib:export:gone"});
  std::vector<节记录> 表2(2);
  EXPECT_EQ(错误([&] { 写符号(e.入(), 像, 表2, 0, 原语们(e.入())); }), "字典键不存在:lib:export:gone");
}

// ---------------------------------------------------------------- DWARF

TEST(DebugDwarf, AbbreviationsAndRanges) {
  const 字节表 缩 = 缩略表().字节();
  ASSERT_EQ(缩.size(), 37u);
  EXPECT_EQ(字节表(缩.begin(), 缩.begin() + 3), (字节表{0x01, 0x11, 0x01}));
  EXPECT_EQ(字节表(缩.end() - 5, 缩.end()), (字节表{0x40, 0x18, 0x00, 0x00, 0x00}));

  端 e;
  e.加函数("m", "f", 0x10, 0x30);
  e.加函数("m", "g", 0x30, 0x38);
  const auto 组 = 源模块们(e.记);
  字节缓冲 b;
  b.补零到(8);
  EXPECT_EQ(写范围(b, 组[0], 0x400000), 8);
  const 字节表 期 = 期望().宽(0, 8).宽(0x400010, 8).宽(0x400030, 8).宽(0x400030, 8).宽(0x400038, 8).宽(0, 8).宽(0, 8).b;
  EXPECT_EQ(b.字节(), 期);
}

TEST(DebugDwarf, CompileUnitOfOneFunction) {
  端 e;
  auto& f = e.加函数("m", "f", 0, 100, "a.tk");
  f.行 = 200;
  const auto 组 = 源模块们(e.记);
  字节缓冲 b;
  写单元(b, 组[0], 0x400000, 0x11, 0x22, "");
  期望 体;
  体.字({0x04, 0x00}).宽(0, 4).字({8, 1}).串("a.tk").字({0, 0});
  体.串("tovik native; DWARF v4 function and line information").字({0, 0x00, 0x80}).宽(0x11, 4).宽(0x22, 4);
  体.字({2}).串("f").字({0}).串("m.f").字({0, 1, 0xC8, 0x01}).宽(0x400000, 8).宽(100, 8).字({1, 0x9C, 0});
  const 字节表 期 = 期望().宽(体.b.size(), 4).b;
  字节表 全 = 期;
  全.insert(全.end(), 体.b.begin(), 体.b.end());
  EXPECT_EQ(b.字节(), 全);
}

TEST(DebugDwarf, LineProgramWorkedExample) {
  端 e;
  auto& f = e.加函数("m", "f", 0x10, 0x30, "a.tk");
  f.行 = 5;
  f.行表 = {{0x18, 6}, {0x20, 8}};
  f.尾 = 0x28;
  const auto 组 = 源模块们(e.记);
  字节缓冲 b;
  EXPECT_EQ(写行表(b, 组[0], 0x4000B0), 0);
  const 字节表& p = b.字节();
  EXPECT_EQ(读LE(p, 0, 4), p.size() - 4);
  EXPECT_EQ(读LE(p, 6, 4), 28u);  // header_length for a 4-byte path
  const 字节表 序列 = {0x00, 0x09, 0x02, 0xC0, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x03, 0x04, 0x01,
                       0x02, 0x08, 0x03, 0x01, 0x06, 0x0A, 0x01, 0x02, 0x08, 0x03, 0x02, 0x01, 0x02, 0x08, 0x06,
                       0x0B, 0x01, 0x02, 0x08, 0x00, 0x01, 0x01};
  EXPECT_EQ(字节表(p.begin() + 38, p.end()), 序列);
}

TEST(DebugDwarf, LineProgramEdgeRows) {
  struct 例 {
    const char* 说明;
    int64_t 行, 尾;
    std::vector<行号行> 行表;
    字节表 序列;  // after set_address
  } 表[] = {
      {"no rows, no epilogue", 0, 0, {}, {0x06, 0x01, 0x02, 0x20, 0x00, 0x01, 0x01}},
      {"epilogue without rows", 3, 0x20, {}, {0x06, 0x03, 0x02, 0x01, 0x02, 0x10, 0x0B, 0x01, 0x02, 0x10, 0x00, 0x01, 0x01}},
      {"row at the first byte, then a lower line",
       9,
       0x10,
       {{0x10, 9}, {0x14, 4}},
       {0x06, 0x03, 0x08, 0x01, 0x06, 0x0A, 0x01, 0x02, 0x04, 0x03, 0x7B, 0x01, 0x02, 0x1C, 0x00, 0x01, 0x01}},
      {"end at the last row", 1, 0, {{0x30, 1}}, {0x06, 0x01, 0x02, 0x20, 0x06, 0x0A, 0x01, 0x00, 0x01, 0x01}},
  };
  for (const auto& t : 表) {
    端 e;
    auto& f = e.加函数("m", "f", 0x10, 0x30, "a.tk");
    f.行 = t.行;
    f.行表 = t.行表;
    f.尾 = t.尾;
    字节缓冲 b;
    写行表(b, 源模块们(e.记)[0], 0);
    EXPECT_EQ(字节表(b.字节().begin() + 38 + 11, b.字节().end()), t.序列) << t.说明;
  }
}

TEST(DebugDwarf, CommonEntryAlone) {
  端 e;
  const 字节表 x86 = 写展开(e.记, 0x4000B0, 62, {}).字节();
  EXPECT_EQ(x86, (字节表{0x14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 8, 0, 0x01, 0x78, 0x10, 0x0C, 0x07, 0x08, 0x90,
                         0x01, 0x08, 0x06, 0, 0}));
  const 字节表 a64 = 写展开(e.记, 0x4000B0, 183, {}).字节();
  EXPECT_EQ(字节表(a64.begin() + 14, a64.end()), (字节表{0x1E, 0x0C, 0x1F, 0x00, 0x08, 0x1D, 0x08, 0x1E, 0, 0}));
}

TEST(DebugDwarf, FrameWorkedExampleAndStackBottoms) {
  端 e;
  auto& f = e.加函数("m", "f", 0x100, 0x140);
  f.展开 = {{0x101, {0x0E, 0x10, 0x86, 0x02}}, {0x104, {0x0D, 0x06}}, {0x13E, {0x0C, 0x07, 0x08, 0xC6}}};
  e.加函数("m", "空", 0x140, 0x140);  // no FDE
  auto& r = e.加原语("lib:a", 0x200, 0x210);
  r.展开 = {{0x200, {0x0A}}, {0x250, {}}};  // no advance first; an empty row adds only its advance
  e.加原语("lib:b", 0x300, 0x300);          // empty: no FDE, but its start counts as written
  const 原语项 原[] = {{"rt程序入口", 0x180, 0x190},
                       {"lib:a", 0x200, 0x210},
                       {"_start", 0x200, 0x200},
                       {"rt协程入口", 0x300, 0x308},
                       {"rt调用协程x", 0x400, 0x410}};
  const 字节表 s = 写展开(e.记, 0x4000B0, 62, 原).字节();
  const 字节表 fde = {0x24, 0, 0, 0, 0, 0, 0, 0, 0xB0, 0x01, 0x40, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0,
                      0x41, 0x0E, 0x10, 0x86, 0x02, 0x43, 0x0D, 0x06, 0x7A, 0x0C, 0x07, 0x08, 0xC6, 0, 0, 0};
  ASSERT_EQ(s.size(), 24u + 40 + 32 + 32);
  EXPECT_EQ(字节表(s.begin() + 24, s.begin() + 64), fde);
  const 字节表 原fde = {0x1C, 0, 0, 0, 0, 0, 0, 0, 0xB0, 0x02, 0x40, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0,
                        0x0A, 0x04, 0x50, 0, 0, 0, 0, 0};
  EXPECT_EQ(字节表(s.begin() + 64, s.begin() + 96), 原fde);
  const 字节表 底 = {0x1C, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x02, 0x40, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0,
                     0x07, 0x10, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(字节表(s.begin() + 96, s.end()), 底);

  字节缓冲 b;
  展开前进(b, 63);
  展开前进(b, 0);
  展开前进(b, 64);
  EXPECT_EQ(b.字节(), (字节表{0x7F, 0x04, 0x40, 0, 0, 0}));
}

// ---------------------------------------------------------------- attachment

TEST(DebugAttach, WithoutOptionsTheImageIsUntouched) {
  端 e;
  e.记.调试符号 = false;
  const 字节表 pe = {'M', 'Z', 0x90, 0};
  EXPECT_EQ(附加(e.入(), pe), pe);
  e.记.调试符号 = true;
  EXPECT_EQ(错误([&] { 附加(e.入(), pe); }), "--sym/--debug-info 仅支持 Linux ELF64 目标");
  字节表 像 = 静态像(e);
  像[18] = 40;  // EM_ARM
  EXPECT_EQ(错误([&] { 附加(e.入(), 像); }), "--sym/--debug-info 仅支持 Linux ELF64 目标");
}

TEST(DebugAttach, SymbolsOfAStaticExecutable) {
  端 e;
  e.到(0x40);
  e.落("_start", 0);
  e.加函数("m", "f", 0x10, 0x20);
  const 字节表 原 = 静态像(e);
  const 字节表 像 = 附加(e.入(), 原);
  const auto 表 = 节头(像);
  EXPECT_EQ(名单(表), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab",
                                              ".note.gnu.build-id", ".shstrtab"}));
  EXPECT_EQ(读LE(像, 0x3E, 2), 表.size() - 1);
  EXPECT_EQ(读LE(像, 0x3A, 2), 64u);
  const uint64_t 表偏 = 读LE(像, 0x28, 8);
  EXPECT_EQ(表偏 % 8, 0u);
  EXPECT_EQ(表偏 + 64 * 表.size(), 像.size());
  EXPECT_EQ(表[4].偏 % 8, 0u);
  EXPECT_EQ(表[4].链, 5u);
  EXPECT_EQ(表[4].信息, 2u);  // the null symbol and the function; "_start" is global
  // Loaded bytes are unchanged; only the section-header fields differ.
  for (size_t i = 0; i < 原.size(); ++i)
    if (i < 0x28 || i >= 0x40 || (i >= 0x30 && i < 0x3A)) {
      ASSERT_EQ(像[i], 原[i]) << i;
    }

  // The build id is the digest of the image as handed in and the sections
  // before the note, without the note's padding.
  const auto& 串表 = 表[5];
  字节表 前(像.begin(), 像.begin() + static_cast<long>(串表.偏 + 串表.大小));
  std::copy(原.begin() + 0x28, 原.begin() + 0x40, 前.begin() + 0x28);
  const auto 摘要 = SHA256(前);
  EXPECT_TRUE(std::equal(摘要.begin(), 摘要.end(), 像.begin() + static_cast<long>(表[6].偏 + 16)));
  EXPECT_EQ(附加(e.入(), 原), 像);  // stable

  e.码.字节()[0x15] = 0x90;  // any byte before the note changes it
  const 字节表 别 = 附加(e.入(), 静态像(e));
  EXPECT_FALSE(std::equal(摘要.begin(), 摘要.end(), 别.begin() + static_cast<long>(节头(别)[6].偏 + 16)));
}

TEST(DebugAttach, DebugInformationSections) {
  端 e;
  e.记.调试信息 = true;
  e.到(0x40);
  e.加函数("甲", "f", 0x00, 0x10, "#内嵌/甲.tk");
  e.加函数("乙", "g", 0x10, 0x23, "/不存在/乙.tk");
  const 字节表 像 = 附加(e.入(), 静态像(e));
  const auto 表 = 节头(像);
  EXPECT_EQ(名单(表), (std::vector<std::string>{"", ".text", ".rodata", ".bss", ".symtab", ".strtab", ".debug_abbrev",
                                              ".debug_info", ".debug_line", ".debug_ranges", ".debug_frame",
                                              ".note.gnu.build-id", ".shstrtab"}));
  EXPECT_EQ(表[9].偏 % 8, 0u);
  EXPECT_EQ(表[10].偏 % 8, 0u);
  EXPECT_EQ(表[6].大小, 37u);
  // Two units back to back; the second points behind the first's line
  // program and range list (one function: 32 bytes).
  const uint64_t 信息 = 表[7].偏, 行 = 表[8].偏;
  const uint64_t 一长 = 读LE(像, 信息, 4) + 4;
  const uint64_t 行一长 = 读LE(像, 行, 4) + 4;
  auto 单元串后 = [&](uint64_t u, int 第) {  // offset behind the 第-th text of the unit entry
    uint64_t p = u + 12;
    for (int i = 0; i < 第; ++i) p += std::string(reinterpret_cast<const char*>(像.data() + p)).size() + 1;
    return p;
  };
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(像.data() + 单元串后(信息, 1))), "");  // embedded: no directory
  const std::string 目录(reinterpret_cast<const char*>(像.data() + 单元串后(信息 + 一长, 1)));
  EXPECT_FALSE(目录.empty());
  const uint64_t 尾二 = 单元串后(信息 + 一长, 3);
  EXPECT_EQ(读LE(像, 尾二 + 2, 4), 行一长);
  EXPECT_EQ(读LE(像, 尾二 + 6, 4), 32u);
  EXPECT_EQ(一长 + 读LE(像, 信息 + 一长, 4) + 4, 表[7].大小);
}

TEST(DebugAttach, SharedObjectKeepsItsTable) {
  端 e;
  e.共享库 = true;
  e.头长 = 0x200;
  e.到(0x30);
  e.加函数("m", "f", 0, 0x30);
  const 字节表 原 = 带节头像(0x200, 0x30);
  const 字节表 像 = 附加(e.入(), 原);
  const auto 表 = 节头(像);
  EXPECT_EQ(名单(表), (std::vector<std::string>{"", ".text", ".shstrtab", ".symtab", ".strtab", ".note.gnu.build-id"}));
  EXPECT_EQ(读LE(像, 0x3E, 2), 2u);
  EXPECT_GT(表[2].偏, 原.size());  // the names were written anew at the end
  EXPECT_EQ(读LE(像, 表[3].偏 + 24 + 8, 8), 0x200u);  // the text address has no 0x400000 base
}

TEST(DebugAttach, TooManySections) {
  端 e;
  // 3 own sections and 3 added: 0xFF00 in all is one too many.
  EXPECT_EQ(错误([&] { 附加(e.入(), 带节头像(0x200, 0, 0xFF00 - 6)); }), "ELF 调试信息:节表项数超限");
  EXPECT_NO_THROW(附加(e.入(), 带节头像(0x200, 0, 0xFF00 - 7)));
}
