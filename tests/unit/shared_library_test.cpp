/*
 * Pins down, as exact offsets, bytes and error texts, how a shared library image is laid out and
 * written for ELF and PE, along with C call signatures, file names and alignment. The ELF writer
 * test calls ELF布局 again with the writer's own inputs and uses the returned offsets to find fields
 * in the image, so it relies on the layout tests for those offsets. Writers resolve addresses
 * through a 标签表, whose labels must be placed before the call. Failures are checked by the message
 * 错误于 returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "middle/exports.h"
#include "image/shared_object.h"
#include "middle/c_signature.h"
#include "support/compile_error.h"
#include "image_test_util.h"

using namespace 映像;
using 映像测试::错误于;

namespace {
std::string 串(const 字节缓冲& b) { return b.取串(); }
// Reads n bytes little-endian by starting at the highest one: bytes 08 02 give 0x0208. The caller
// keeps p + n within v and n at most 8.
uint64_t 读(const 字节组& v, size_t p, int n) {
  uint64_t r = 0;
  for (int i = n - 1; i >= 0; --i) r = r << 8 | v[p + i];
  return r;
}
}  // namespace

TEST(SharedObjectLayout, OffsetsAndStringTable) {
  // Code starts at 0x200, so it ends at 0x1434 and the data start is rounded up to 0x1440.
  EXPECT_EQ(ELF布局(0x1234, 0, false, {}, "x").数据起, 0x1440);
  EXPECT_EQ(ELF布局(0, 0, false, {}, "x").数据起, 0x200);
  const 导出名标 一[] = {{"f", "lib:export:f"}};
  const 共享对象布局 l = ELF布局(0x100, 0x30, false, 一, "libx.so");
  // The explicit length 11 keeps the embedded NULs, which would otherwise end the string at once.
  EXPECT_EQ(串(l.名表), std::string("\0f\0libx.so\0", 11));
  ASSERT_EQ(l.符号.size(), 2u);
  EXPECT_EQ(l.符号[1].偏, 1);
  EXPECT_EQ(l.库名偏, 3);
  EXPECT_EQ(l.依赖偏, 0);
  EXPECT_EQ(l.桶数, 2);
  EXPECT_EQ(l.哈起, l.符起 + 48);
  // Two header words, two buckets and two chain entries of 4 bytes each make 24.
  EXPECT_EQ(l.重起, l.哈起 + 24);
  EXPECT_EQ(l.只读末, l.重起);
  EXPECT_EQ(l.全局, l.可写 + 0x4000);
  EXPECT_EQ(l.可写 % 0x4000, 0);
  // The dynamic form puts three more symbols ahead of the exports, so f moves from index 1 to 4;
  // three 24-byte relocations give 72.
  const 共享对象布局 d = ELF布局(0x100, 0x30, true, 一, "libx.so");
  EXPECT_EQ(d.名表.缓长(), 42);
  EXPECT_EQ(d.符号[1].偏, 1);
  EXPECT_EQ(d.符号[2].偏, 8);
  EXPECT_EQ(d.符号[3].偏, 14);
  EXPECT_EQ(d.符号[4].偏, 22);
  EXPECT_EQ(d.库名偏, 24);
  EXPECT_EQ(d.依赖偏, 32);
  EXPECT_EQ(d.重长, 72);
}

TEST(SharedObjectLayout, Hash) {
  EXPECT_EQ(哈希(""), 0u);
  EXPECT_EQ(哈希("a"), 0x61u);
  EXPECT_EQ(哈希("tk_last_error") >> 28, 0u);
  EXPECT_EQ(哈希("printf"), 0x077905a6u);  // the System V value
}

TEST(SharedObjectWriter, MachinesLengthAndRelocations) {
  标签表 标;
  标.落(标.取("lib:fini"), 4);
  标.落(标.取("lib:last_error"), 8);
  const std::vector<uint8_t> 码(16, 0x90), 数据(3, 1);
  const 导出名标 末[] = {{"tk_last_error", "lib:last_error"}};
  for (bool 动 : {false, true}) {
    for (int 机 : {62, 183}) {
      const 共享对象输入 入{码, 数据, 动, 0, 末, "l.so", &标};
      const 字节组 像 = 组装ELF(入, 机);
      const 共享对象布局 l = ELF布局(16, 3, 动, 末, "l.so");
      EXPECT_EQ(像.size(), static_cast<size_t>(l.可写 + 0x4310));
      EXPECT_EQ(读(像, 18, 2), static_cast<uint64_t>(机));
      // the last-error symbol: global function at 0x200 + its label
      const size_t s = static_cast<size_t>(l.符起) + 24 * (动 ? 4 : 1);
      // 0x12 packs global binding (1) above function type (2).
      EXPECT_EQ(像[s + 4], 0x12);
      EXPECT_EQ(读(像, s + 8, 8), 0x208u);
      // The high half of the relocation info is symbol index 1, the low half the machine's own
      // relocation type.
      if (动) EXPECT_EQ(读(像, static_cast<size_t>(l.重起) + 8, 8), (1ull << 32) | (机 == 183 ? 1025u : 6u));
      // DT_FINI names lib:fini
      const size_t 动起 = static_cast<size_t>(l.可写) + (动 ? 16 : 0);
      // Entries are 16-byte tag and value pairs; the dynamic form shifts this one by a single
      // entry.
      EXPECT_EQ(读(像, 动起 + 16 * 6, 8), 13u);
      EXPECT_EQ(读(像, 动起 + 16 * 6 + 8, 8), 0x204u);
    }
  }
  // With no label placed, the writer must throw and name the one it lacks.
  标签表 空;
  const 共享对象输入 缺{码, 数据, false, 0, 末, "l.so", &空};
  EXPECT_NE(错误于([&] { 组装ELF(缺, 62); }).find("lib:fini"), std::string::npos);
}

TEST(PeExportDirectory, SortsByBytesAndPacksTheTables) {
  标签表 标;
  std::vector<导出::导出项> 表;
  for (const char* n : {"sum2", "a", "B", "_b", "sum"}) {
    表.push_back({n, std::nullopt, nullptr, std::string("L") + n});
    // The size is read after the push, so addresses run from 0x10 for "sum2" to 0x50 for "sum".
    标.落(标.取(std::string("L") + n), 0x10 * static_cast<int64_t>(表.size()));
  }
  // Sorts 表 in place, which is why the order is read back from it below.
  const 字节组 d = PE导出(表, "x.dll", 0x5000, 标);
  std::vector<std::string> 序;
  for (const auto& e : 表) 序.push_back(e.名);
  EXPECT_EQ(序, (std::vector<std::string>{"B", "_b", "a", "sum", "sum2"}));
  // A 40-byte directory, then per name two 4-byte addresses and a 2-byte ordinal: the strings
  // start at 90.
  const size_t n = 5, B = 40 + 10 * n;
  EXPECT_EQ(读(d, 12, 4), 0x5000u + B);
  EXPECT_EQ(读(d, 16, 4), 1u);
  EXPECT_EQ(读(d, 40, 4), 0x1000u + 0x30);  // "B" was the third entry
  EXPECT_EQ(std::string(d.begin() + B, d.begin() + B + 6), std::string("x.dll\0", 6));
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(读(d, 40 + 8 * n + 2 * i, 2), i);
  EXPECT_EQ(d.size(), B + 6 + 2 + 3 + 2 + 4 + 5);
  // One entry more than 16-bit ordinals can number.
  std::vector<导出::导出项> 多(65537, 导出::导出项{"x", std::nullopt, nullptr, "L"});
  EXPECT_EQ(错误于([&] { PE导出(多, "x.dll", 0, 标); }), "共享库 PE 名称序号表最多支持 65536 项(含 tk_last_error)");
  EXPECT_LT(比较导出名("Zeta", "_x"), 0);
  EXPECT_LT(比较导出名("_x", "alpha"), 0);
}

TEST(CSignature, ParseAndLayout) {
  // The last argument is two more than the parameter count: 4 fits these two parameters but fails
  // for i32(i32) below.
  const C签名::签名 s = C签名::解析(" 整数 ( 指针 , 双精度 ) ", 3, 4);
  EXPECT_EQ(s.返回, "i64");
  EXPECT_EQ(s.类型, (std::vector<std::string>{"ptr", "f64"}));
  EXPECT_EQ(错误于([] { C签名::解析("i32(i32,)", 3, 4); }), "第 3 行: 原调用签名 不支持类型「」；可用 void/i32/u32/i64/u64/ptr/f32/f64");
  EXPECT_EQ(错误于([] { C签名::解析("I32()", 3, 2); }).find("不支持类型「I32」") != std::string::npos, true);
  EXPECT_EQ(错误于([] { C签名::解析("i32(i32)", 3, 4); }), "第 3 行: 原调用签名 的实参数量与签名不符(需要 1 个)");
  using C签名::位置类;
  // Mixed kinds tell the conventions apart: sysv and aapcs64 count integer and float registers
  // separately, while win64 uses up one shared position per parameter.
  const C签名::签名 混{"void", {"ptr", "f64", "i64", "f32"}};
  struct 例 {
    const char* 约定;
    int 位[4];
    位置类 类[4];
    int 栈;
  } 表[] = {{"sysv", {7, 0, 6, 1}, {位置类::整寄, 位置类::浮寄, 位置类::整寄, 位置类::浮寄}, 0},
           {"win64", {1, 1, 8, 3}, {位置类::整寄, 位置类::浮寄, 位置类::整寄, 位置类::浮寄}, 32},
           {"aapcs64", {0, 0, 1, 1}, {位置类::整寄, 位置类::浮寄, 位置类::整寄, 位置类::浮寄}, 0}};
  for (const 例& e : 表) {
    const auto l = C签名::布局(混, e.约定);
    EXPECT_EQ(l.栈字节, e.栈) << e.约定;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.参数[i].位, e.位[i]) << e.约定 << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.参数[i].类, e.类[i]) << e.约定 << i;
  }
  // Six integers fill the sysv registers; the seventh takes 8 stack bytes, rounded up to 16.
  const auto 七 = C签名::布局({"i64", std::vector<std::string>(7, "i64")}, "sysv");
  EXPECT_EQ(七.参数[6].类, 位置类::栈);
  EXPECT_EQ(七.参数[6].位, 0);
  EXPECT_EQ(七.栈字节, 16);
  // On win64 the fifth argument lies just past the 32 reserved bytes.
  const auto 六 = C签名::布局({"i64", std::vector<std::string>(6, "i64")}, "win64");
  EXPECT_EQ(六.参数[4].位, 32);
  EXPECT_EQ(六.参数[5].位, 40);
  EXPECT_EQ(六.栈字节, 48);
}

TEST(ExportTable, FileNameAndAlignment) {
  EXPECT_EQ(导出::文件名("a\\b\\c.dll"), "c.dll");
  EXPECT_EQ(导出::文件名("out/"), "");
  EXPECT_EQ(导出::文件名("x.so"), "x.so");
  EXPECT_EQ(导出::对齐(0, 16), 0);
  EXPECT_EQ(导出::对齐(1, 16), 16);
  EXPECT_EQ(导出::对齐(17, 16), 32);
  EXPECT_EQ(导出::对齐(100, 8), 104);
  // Rounding up would pass the 64-bit limit, so it throws instead of wrapping.
  EXPECT_EQ(错误于([] { 导出::对齐(INT64_MAX, 16); }), "整数溢出");
}
