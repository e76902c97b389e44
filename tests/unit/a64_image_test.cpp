// The AArch64 executable writers: the static layout with 16 KiB segment
// alignment, and the dynamically linked image with its interpreter, link
// tables and import slots, judged by the header fields and by readelf.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "image/a64_elf.h"
#include "image/bytes.h"
#include "image/layout.h"
#include "support/compile_error.h"

namespace {

using namespace 映像;

uint64_t 读(const 字节组& b, size_t p, int 宽) {
  uint64_t v = 0;
  for (int i = 宽 - 1; i >= 0; --i) v = v << 8 | b[p + static_cast<size_t>(i)];
  return v;
}

struct 程序头 {
  uint64_t 类型, 标志, 偏移, 地址, 文件长, 内存长, 对齐;
};
程序头 头(const 字节组& b, int i) {
  const size_t p = 64 + 56 * static_cast<size_t>(i);
  return {读(b, p, 4), 读(b, p + 4, 4), 读(b, p + 8, 8), 读(b, p + 16, 8), 读(b, p + 32, 8), 读(b, p + 40, 8), 读(b, p + 48, 8)};
}

映像输入 输入于(const std::vector<uint8_t>& 码, const std::vector<uint8_t>& 数据, int64_t 入口, int64_t 缓存数,
                int64_t 头长 = 静态头长) {
  映像输入 r;
  r.码 = 码;
  r.数据 = 数据;
  r.入口 = 入口;
  r.缓存数 = 缓存数;
  r.头长 = 头长;
  return r;
}

std::string 读elf(const 字节组& 像) {
  // One file per test: the tests of this suite may run at the same time.
  const std::string 文件 = ::testing::TempDir() + "a64_image_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".elf";
  std::ofstream(文件, std::ios::binary).write(reinterpret_cast<const char*>(像.data()), static_cast<std::streamsize>(像.size()));
  std::string r;
  if (FILE* p = popen(("readelf -h -l -d " + 文件 + " 2>&1").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.append(buf, n);
    pclose(p);
  }
  std::remove(文件.c_str());
  return r;
}

TEST(A64Image, StaticExecutableLayout) {
  const std::vector<uint8_t> 码(1000, 0x1f), 数据(200, 0xab);
  const 字节组 像 = 组装a64静态ELF(输入于(码, 数据, 40, 2));
  ASSERT_EQ(像.size(), 1384u);  // 176 + 1008 + 200
  EXPECT_EQ(读(像, 18, 2), 183u);
  EXPECT_EQ(读(像, 24, 8), 0x4000d8u);
  EXPECT_EQ(读(像, 58, 2), 64u);
  const 程序头 文件段 = 头(像, 0), 全局段 = 头(像, 1);
  EXPECT_EQ(文件段.文件长, 1384u);
  EXPECT_EQ(文件段.内存长, 1384u);
  EXPECT_EQ(文件段.对齐, 0x4000u);
  EXPECT_EQ(全局段.标志, 6u);
  EXPECT_EQ(全局段.地址, 0x10000000u);
  EXPECT_EQ(全局段.文件长, 0u);
  EXPECT_EQ(全局段.内存长, 0x41000u);
  EXPECT_EQ(像[176 + 999], 0x1f);
  EXPECT_EQ(像[176 + 1000], 0);   // padding to 16
  EXPECT_EQ(像[176 + 1008], 0xab);  // the data pool at the next multiple of 16
  // The inline-cache words rounded up to a page.
  for (auto [缓存, 长] : {std::pair{0, 0x40000u}, {512, 0x41000u}, {514, 0x42000u}})
    EXPECT_EQ(头(组装a64静态ELF(输入于({}, {}, 0, 缓存)), 1).内存长, 长) << 缓存;
  const std::string r = 读elf(像);
  EXPECT_NE(r.find("AArch64"), std::string::npos) << r;
}

TEST(A64Image, DynamicExecutableLayout) {
  const std::vector<uint8_t> 码(100, 0x1f), 数据(5, 0xab);
  const 字节组 像 = 组装a64动态ELF(输入于(码, 数据, 0, 0, 动态头长));
  ASSERT_EQ(像.size(), 0x4000u);
  EXPECT_EQ(读(像, 24, 8), 0x400200u);
  EXPECT_EQ(读(像, 56, 2), 4u);
  EXPECT_EQ(读(像, 58, 2), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(像.data() + 288)), a64解释器路径);
  // Code at 512 padded to 624, the data padded to 8 at 624, the tables behind.
  EXPECT_EQ(像[512 + 99], 0x1f);
  EXPECT_EQ(像[624], 0xab);
  EXPECT_EQ(像[632 + 1], 'd');  // "dlopen" in the string table
  const 程序头 写段 = 头(像, 1), 解释 = 头(像, 2), 动态 = 头(像, 3);
  EXPECT_EQ(写段.偏移, 0x4000u);
  EXPECT_EQ(写段.内存长, 0x300000u + 40);
  EXPECT_EQ(解释.类型, 3u);
  EXPECT_EQ(解释.文件长, 27u);
  EXPECT_EQ(动态.类型, 2u);
  EXPECT_EQ(动态.标志, 4u);
  EXPECT_EQ(动态.偏移, 632u + 256);
  EXPECT_EQ(动态.文件长, 240u);
  // The jump-slot relocation of dlopen: slot 0x10300000, symbol 1, type 1026.
  EXPECT_EQ(读(像, 632 + 184, 8), 0x10300000u);
  EXPECT_EQ(读(像, 632 + 192, 8), (1ull << 32) | 1026);
  const std::string r = 读elf(像);
  EXPECT_NE(r.find("/lib/ld-linux-aarch64.so.1"), std::string::npos) << r;
  EXPECT_NE(r.find("libc.so.6"), std::string::npos) << r;
  EXPECT_NE(r.find("BIND_NOW"), std::string::npos) << r;
}

}  // namespace

// Code and data that would reach the global area at 0x10000000 are refused
// before anything is written; the read-execute segment is measured in 16 KiB
// pages.
TEST(A64Image, OversizedImageIsRefused) {
  constexpr int64_t 上限 = 0x10000000 - 0x400000;
  std::unique_ptr<uint8_t[]> 块(new uint8_t[上限 + 16]);  // measured only, never read
  for (const bool 动态 : {false, true}) {
    映像输入 输入;
    输入.头长 = 动态 ? 动态头长 : 静态头长;
    输入.码 = std::span<const uint8_t>(块.get(), 上限 - 输入.头长 + 16);
    try {
      动态 ? 组装a64动态ELF(输入) : 组装a64静态ELF(输入);
      ADD_FAILURE() << 动态;
    } catch (const 编译错误& e) {
      EXPECT_EQ(e.文本(), "原生后端:ELF 映像过大(264257536 字节,代码与数据须在 0x10000000 的全局区之前结束)");
    }
  }
}
