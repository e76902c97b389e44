// Parallel generation's shards: dealing a list into shards, and merging a
// worker encoder into the main one on both CPUs (offsets, labels, fixups,
// the duplicate-label error, and code that calls across shards).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "backend/a64/encoder.h"
#include "backend/shard_merge.h"
#include "backend/x86/encoder.h"
#include "support/compile_error.h"
#include "error_text_util.h"

namespace {

std::vector<uint8_t> 字节(const 字节缓冲& b) { return b.字节(); }

}  // namespace

TEST(分片, 分组) {
  struct 例 {
    size_t 长, n;
    std::vector<std::vector<int>> 期望;
  };
  for (const 例& e : {例{7, 3, {{0, 3, 6}, {1, 4}, {2, 5}}}, 例{5, 2, {{0, 2, 4}, {1, 3}}}, 例{3, 1, {{0, 1, 2}}},
                      例{2, 4, {{0}, {1}, {}, {}}}, 例{0, 3, {{}, {}, {}}}, 例{4, 0, {}}}) {
    std::vector<int> 列;
    for (size_t i = 0; i < e.长; ++i) 列.push_back(static_cast<int>(i));
    EXPECT_EQ(分片::分组<int>(列, e.n), e.期望) << e.长 << " items, " << e.n << " shards";
  }
}

// The worked example: 13 code and 21 data bytes in the main encoder, a worker
// with 5 code and 16 data bytes, one label, three fixups and a rel32 field.
TEST(分片, X86合并) {
  x86编码器 主, 片;
  主.码.补零到(13);
  主.数据.补零到(21);
  for (int i = 0; i < 5; ++i) 片.码.添字节(0xA0 + i);
  for (int i = 0; i < 16; ++i) 片.数据.添字节(0x10 + i);
  标签 L = 片.标.取("#p0_h#1");
  片.标.落(L, 2);
  片.待补 = {{补类::abs64, 3, 8}, {补类::codeabs64, 1, 0, L}, {补类::global64, 0, 36864}};
  片.相对回填 = {{2, L}};
  主.合并分片(片);

  ASSERT_EQ(主.码.缓长(), 18);
  EXPECT_EQ(主.码[13], 0xA0);
  ASSERT_EQ(主.数据.缓长(), 40);
  for (int i = 21; i < 24; ++i) EXPECT_EQ(主.数据[i], 0) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(主.数据[24 + i], 0x10 + i) << i;
  const 标签 M = 主.标.查("#p0_h#1");
  EXPECT_EQ(主.标.位置(M), 15);
  ASSERT_EQ(主.待补.size(), 3u);
  EXPECT_EQ(主.待补[0], (待补项{补类::abs64, 16, 32}));
  EXPECT_EQ(主.待补[1], (待补项{补类::codeabs64, 14, 0, M}));
  EXPECT_EQ(主.待补[2], (待补项{补类::global64, 13, 36864}));
  ASSERT_EQ(主.相对回填.size(), 1u);
  EXPECT_EQ(主.相对回填[0], (相对项{15, M}));

  // the data kinds move by the data base, the others keep their target
  for (补类 k : {补类::abs32, 补类::datarel32, 补类::globalrel32, 补类::iat64}) {
    x86编码器 a, b;
    a.数据.补零到(3);
    b.待补 = {{k, 0, 8, 无标签, 2}};
    a.合并分片(b);
    const bool 数据 = k != 补类::globalrel32 && k != 补类::iat64;
    EXPECT_EQ(a.待补[0], (待补项{k, 0, 数据 ? 16 : 8, 无标签, 2})) << 补类名(k);
  }
}

TEST(分片, A64合并) {
  a64编码器 主, 片;
  主.码.补零到(8);
  主.数据.补零到(13);
  片.码.补零到(12);
  片.数据.补零到(8);
  标签 L = 片.标.取("#p1_栈好#4"), F = 片.标.取("fn:m:f");
  片.标.落(L, 0);
  片.待补 = {{a64::补类::b26, 4, F},       {a64::补类::b19, 8, L},        {a64::补类::abs64, 0, 无标签, 0},
             {a64::补类::abs64code, 0, L}, {a64::补类::globalpic, 4, 无标签, 0x9000},
             {a64::补类::帧64, 8, 无标签, 0, 96}};
  主.合并分片(片);
  EXPECT_EQ(主.码.缓长(), 20);
  EXPECT_EQ(主.数据.缓长(), 24);  // 3 zero bytes, then the shard's 8 at 16
  const 标签 M = 主.标.查("#p1_栈好#4"), G = 主.标.查("fn:m:f");
  EXPECT_EQ(主.标.位置(M), 8);
  EXPECT_EQ(主.标.位置(G), -1);  // referenced, bound by nobody yet
  const std::vector<a64::待补项> 期望 = {
      {a64::补类::b26, 12, G},       {a64::补类::b19, 16, M},        {a64::补类::abs64, 8, 无标签, 16},
      {a64::补类::abs64code, 8, M}, {a64::补类::globalpic, 12, 无标签, 0x9000},
      {a64::补类::帧64, 16, 无标签, 0, 96}};
  EXPECT_EQ(主.待补, 期望);
}

// An empty shard adds nothing but the zero bytes that fill the main data up
// to a multiple of 8.
TEST(分片, 空分片) {
  for (int64_t 长 : {0, 13, 16, 21}) {
    const int64_t 期望 = (长 + 7) / 8 * 8;
    x86编码器 a, b;
    a.码.补零到(5);
    a.数据.补零到(长);
    a.合并分片(b);
    EXPECT_EQ(a.码.缓长(), 5);
    EXPECT_EQ(a.数据.缓长(), 期望) << 长;
    EXPECT_TRUE(a.待补.empty() && a.相对回填.empty() && a.标.落序().empty());
    a64编码器 c, d;
    c.数据.补零到(长);
    c.合并分片(d);
    EXPECT_EQ(c.码.缓长(), 0);
    EXPECT_EQ(c.数据.缓长(), 期望) << 长;
  }
}

// A label the main encoder or an earlier shard has bound stops the merge at
// that label: the code, the data and the labels before it are in, the
// fixups are not.
TEST(分片, 标签重复) {
  x86编码器 主, 甲, 乙;
  甲.落标("fn:m:f");
  甲.发字节(0x90);
  乙.发字节(0xC3);
  乙.落标("#p1_h#1");
  乙.落标("fn:m:f");
  乙.待补 = {{补类::codeabs64, 0, 0, 乙.标.取("fn:m:f")}};
  乙.相对回填 = {{0, 乙.标.取("#p1_h#1")}};
  主.合并分片(甲);
  EXPECT_EQ(错误文本([&] { 主.合并分片(乙); }), "原生后端内部错误:并行编译标签重复「fn:m:f」");
  EXPECT_EQ(主.码.缓长(), 2);
  EXPECT_EQ(主.标.位置("#p1_h#1"), 2);
  EXPECT_EQ(主.标.位置("fn:m:f"), 0);
  EXPECT_TRUE(主.待补.empty() && 主.相对回填.empty());

  a64编码器 a, b;
  a.落标("rt绑定调用");
  b.落标("rt绑定调用");
  EXPECT_EQ(错误文本([&] { a.合并分片(b); }), "原生后端(a64)内部错误:并行编译标签重复「rt绑定调用」");
}

// Two functions that call each other, each with a local loop and a string,
// generated in one encoder or in two workers that are then merged: after
// back-patching the code and the data are the same bytes.
TEST(分片, 跨分片调用) {
  auto x86函数 = [](x86编码器& e, const char* 名, const char* 调, const char* 串) {
    e.落标(名);
    标签 回 = e.新标号("回");
    e.落标(回);
    e.指令_调用(调);
    e.指令_绝对(x86::rdx, e.加串(串));
    e.指令_跳(回);
  };
  x86编码器 一;
  x86函数(一, "fn:m:a", "fn:m:b", "甲");
  x86函数(一, "fn:m:b", "fn:m:a", "乙乙乙乙乙乙乙乙乙");
  一.回填();
  x86编码器 主, w0, w1;
  w0.标前缀 = "#p0_";
  w1.标前缀 = "#p1_";
  x86函数(w0, "fn:m:a", "fn:m:b", "甲");
  x86函数(w1, "fn:m:b", "fn:m:a", "乙乙乙乙乙乙乙乙乙");
  主.合并分片(w0);
  主.合并分片(w1);
  主.回填();
  EXPECT_EQ(字节(主.码), 字节(一.码));
  EXPECT_EQ(字节(主.数据), 字节(一.数据));

  auto a64函数 = [](a64编码器& e, const char* 名, const char* 调, const char* 串) {
    e.落标(名);
    标签 回 = e.新标号("回");
    e.落标(回);
    e.调用(调);
    e.移数据绝对(0, e.加串(串));
    e.跳(回);
  };
  a64编码器 二;
  a64函数(二, "fn:m:a", "fn:m:b", "甲");
  a64函数(二, "fn:m:b", "fn:m:a", "乙乙乙乙乙乙乙乙乙");
  二.回填();
  a64编码器 主2, v0, v1;
  v0.标前缀 = "#p0_";
  v1.标前缀 = "#p1_";
  a64函数(v0, "fn:m:a", "fn:m:b", "甲");
  a64函数(v1, "fn:m:b", "fn:m:a", "乙乙乙乙乙乙乙乙乙");
  主2.合并分片(v0);
  主2.合并分片(v1);
  主2.回填();
  EXPECT_EQ(字节(主2.码), 字节(二.码));
  EXPECT_EQ(字节(主2.数据), 字节(二.数据));
}
