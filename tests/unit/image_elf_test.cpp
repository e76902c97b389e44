/*
 * Checks the ELF image writers at three levels: layout arithmetic, exact bytes at known file
 * offsets, and finished programs that the kernel loads and runs. The byte tests pass code and data
 * straight to the writers, while the run tests emit a small program into an encoder, assemble it,
 * write it to a temporary directory and compare its output and exit code. readelf then reads the
 * same file as a second opinion on the headers. The static and dynamic formats each go through
 * this sequence, and the dynamic one also has its link tables compared byte for byte.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "image/assemble.h"
#include "image/elf.h"
#include "image/output.h"
#include "backend/x86/image.h"
#include "image_test_util.h"
#include "support/compile_error.h"

using namespace 映像;
using 映像测试::十六进制;
using 映像测试::读LE;
using 映像测试::码字节;

// Each step shifts the hash left by 4, adds a byte and folds the top four bits back in, so results
// stay below 2^28. For the bytes E7 A0 81 it goes 0xE7, 0xF10, 0xF181; sign-extended bytes would
// give another value.
TEST(ImageElfHash, SystemVValues) {
  struct 例 {
    std::string_view 名;
    uint32_t 值;
  } 表[] = {
      {"", 0},
      {"a", 0x61},
      {"printf", 0x077905A6},
      {"dlopen", 0x06B366BE},
      {"dlsym", 0x006B3AFD},
      {"dlerror", 0x0B2C9902},
      {"abcdefghijklmnopqrstuvwxyz0123", 0x0005E5B3},
      {"码", 0xF181},  // UTF-8 bytes counted unsigned
      {"\xff\xfe\xfd\xfc\xfb\xfa\xf9\xf8", 0x0EDCCA78},
  };
  for (const auto& e : 表) EXPECT_EQ(系统库哈希(e.名), e.值) << e.名;
}

TEST(ImageStaticElf, Layout) {
  struct 例 {
    int64_t 码长, 数据长, 缓存数;
    std::optional<int64_t> 入口;
    int64_t 内容长, 入口地址, 全局区长;
  } 表[] = {
      {0, 0, 0, {}, 176, 0x4000B0, 0x40000},
      {1, 0, 2, 0x1234, 192, 0x4012E4, 0x41000},
      {32, 5, 512, {}, 176 + 32 + 5, 0x4000B0, 0x41000},
      {100, 3, 514, {}, 291, 0x4000B0, 0x42000},
  };
  // In the second row, 176 header bytes and 1 code byte make 177, padded to 192 where the data
  // starts, and the entry is 0x4000B0 + 0x1234. Cache words take 8 bytes each in whole pages: 512
  // fill one page exactly, while 514 need 4112 bytes and so a second page.
  for (const auto& e : 表) {
    auto l = 静态ELF布局::计算(e.码长, e.数据长, e.入口, e.缓存数);
    EXPECT_EQ(l.内容长, e.内容长);
    EXPECT_EQ(l.文件长, 对齐4k(e.内容长));
    EXPECT_EQ(l.入口地址, e.入口地址);
    EXPECT_EQ(l.全局区长, e.全局区长);
  }
}

TEST(ImageStaticElf, HeaderAndPlacement) {
  const 字节组 码 = {0x90, 0x90, 0x90}, 数据 = {'x', 'y'};
  映像输入 in{码, 数据, 1, 0, 静态头长, false};
  const 字节组 像 = 组装静态ELF(in);
  ASSERT_EQ(像.size(), 0x1000u);
  EXPECT_EQ(字节组(像.begin(), 像.begin() + 16), 十六进制("7f 45 4c 46 02 01 01 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(读LE(像, 0x18, 8), 0x4000B1u);  // e_entry
  EXPECT_EQ(读LE(像, 0x38, 2), 2u);         // e_phnum
  EXPECT_EQ(读LE(像, 0x3A, 2), 0x40u);      // e_shentsize
  EXPECT_EQ(像[0xB0], 0x90);
  EXPECT_EQ(像[0xB3], 0);                  // zero fill up to 16
  EXPECT_EQ(像[0xC0], 'x');
  EXPECT_EQ(像[0xC1], 'y');
  for (size_t i = 0xC2; i < 像.size(); ++i) ASSERT_EQ(像[i], 0) << i;
  // Global area: offset at the padded end of the file, congruent to its address.
  EXPECT_EQ(读LE(像, 0x60, 8), 0x1000u);  // PH0 p_filesz
  EXPECT_EQ(读LE(像, 0x80, 8), 0x1000u);  // PH1 p_offset
  EXPECT_EQ(读LE(像, 0x98, 8), 0u);       // PH1 p_filesz
  EXPECT_EQ(读LE(像, 0xA0, 8), 0x40000u);
}

namespace {

// write(1, text, n); stores 7 into the last word of the global area, reads
// it back and exits with it + 35.
void 静态示例(x86编码器& e) {
  // Three int3 bytes put _start at offset 3, which readelf later shows as entry 0x4000b3. Starting
  // at the first code byte would trap.
  码字节(e, {0xCC, 0xCC, 0xCC});  // not the entry
  e.落标("_start");
  const std::string 文 = "静态 ok\n";
  const int64_t off = e.数据.缓长();
  e.数据.添串(文);
  e.指令_移32(x86::rax, 1);
  e.指令_移32(x86::rdi, 1);
  e.指令_绝对(x86::rsi, off);
  e.指令_移32(x86::rdx, static_cast<int64_t>(文.size()));
  码字节(e, {0x0F, 0x05});  // syscall
  // With 514 cache words the area is 0x42000 bytes long and this is its last word, so the store
  // and the load back test that the whole area is mapped and writable.
  e.指令_移全局基(x86::rax, 全局固定区长 + 对齐4k(8 * e.缓存数) - 8);
  码字节(e, {0x48, 0xC7, 0x00, 7, 0, 0, 0});  // mov qword [rax], 7
  e.指令_取基偏(x86::rdi, x86::rax, 0);
  e.指令_加立即(x86::rdi, 35);
  e.指令_移32(x86::rax, 60);
  码字节(e, {0x0F, 0x05});
}

// Warnings are merged into the captured text so that the callers can search for them.
映像测试::运行结果 读elf(const std::string& 路径) { return 映像测试::运行("readelf -lhdW '" + 路径 + "' 2>&1"); }

// Every PT_LOAD's offset must be congruent to its address modulo its alignment.
void 检查装载段(const std::string& 表) {
  // Captures the file offset, the virtual address and the alignment; the physical address and the
  // two sizes between them are matched but not kept.
  std::regex load(R"(LOAD\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+\s+0x[0-9a-f]+ [RWE ]+ 0x([0-9a-f]+))");
  int n = 0;
  for (std::sregex_iterator it(表.begin(), 表.end(), load), end; it != end; ++it, ++n) {
    uint64_t off = std::stoull((*it)[1], nullptr, 16), va = std::stoull((*it)[2], nullptr, 16),
             al = std::stoull((*it)[3], nullptr, 16);
    EXPECT_EQ(off % al, va % al) << (*it)[0];
  }
  // Without this count, a pattern that matched no line would let the check pass.
  EXPECT_EQ(n, 2) << 表;
}

}  // namespace

TEST(ImageStaticElf, RunsNatively) {
  映像测试::临时目录 d;
  x86编码器 b;
  b.缓存数 = 514;
  静态示例(b);
  const 字节组 像 = 组装(b);
  const std::string 路径 = d / "static";
  写文件(路径, 像, true);

  auto r = 映像测试::运行("'" + 路径 + "'");
  EXPECT_EQ(r.退出码, 42);
  EXPECT_EQ(r.输出, "静态 ok\n");

  auto e = 读elf(路径);
  ASSERT_EQ(e.退出码, 0);
  EXPECT_EQ(e.输出.find("Warning"), std::string::npos) << e.输出;
  EXPECT_NE(e.输出.find("Type:                              EXEC"), std::string::npos) << e.输出;
  EXPECT_NE(e.输出.find("Entry point address:               0x4000b3"), std::string::npos) << e.输出;
  EXPECT_NE(e.输出.find("There is no dynamic section"), std::string::npos) << e.输出;
  检查装载段(e.输出);
}

TEST(ImageDynamicElf, LinkTablesBlock) {
  const 链接表 t = 建链接表();
  // The block holds 32 bytes of strings, four 24-byte symbols, the hash table, three 24-byte
  // relocations and, from 256 on, room for the dynamic section. The hash table has 8 buckets and 4
  // chain words, 56 bytes in all. The hash of dlopen, 0x06B366BE, is 6 modulo 8, so bucket 6 holds
  // symbol 1; dlsym falls in bucket 5 and dlerror in bucket 2.
  EXPECT_EQ(t.块.字节(), 十六进制(R"(
    00 64 6c 6f 70 65 6e 00 64 6c 73 79 6d 00 64 6c  65 72 72 6f 72 00 6c 69 62 63 2e 73 6f 2e 36 00
    00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 01 00 00 00 12 00 00 00
    00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  08 00 00 00 12 00 00 00 00 00 00 00 00 00 00 00
    00 00 00 00 00 00 00 00 0e 00 00 00 12 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
    08 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00  03 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00
    01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 00 00 30 10 00 00 00 00
    07 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00  08 00 30 10 00 00 00 00 07 00 00 00 02 00 00 00
    00 00 00 00 00 00 00 00 10 00 30 10 00 00 00 00  07 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00)"));
  EXPECT_EQ(t.库名偏移, 22);
  EXPECT_EQ(t.串表长, 32);
  EXPECT_EQ(t.符号表偏移, 32);
  EXPECT_EQ(t.哈希表偏移, 128);
  EXPECT_EQ(t.重定位表偏移, 184);
  EXPECT_EQ(t.重定位表长, 72);
  EXPECT_EQ(t.动态节偏移, 256);
}

TEST(ImageDynamicElf, WorkedLayout) {
  // The sizes are chosen to need padding. Code from 0x200 ends at 0x1434 and is padded to 0x1440;
  // the data ends at 0x14A5 and is padded to 0x14A8, where the link tables begin. The dynamic
  // section follows 256 bytes later, at 0x15A8, and its 15 entries end at 0x1698.
  const 字节组 码(0x1234, 0xC3), 数据(0x65, 0xDD);
  映像输入 in{码, 数据, {}, 0, 动态头长, false};
  const 字节组 像 = 组装动态(in);
  ASSERT_EQ(像.size(), 0x2000u);
  // Dynamic entries at 0x15A8, in order.
  const uint64_t 值[] = {22, 0x4014A8, 0x4014C8, 32, 24, 0x401528, 0x401560, 72, 24, 0x401560, 72, 7, 0, 8, 0};
  // Tags 7 and 23 carry the same address because one table serves as both the general and the PLT
  // relocations. Tag 0 must come last, since it ends the list for the loader.
  const uint64_t 标[] = {1, 5, 6, 10, 11, 4, 7, 8, 9, 23, 2, 20, 24, 30, 0};
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(读LE(像, 0x15A8 + 16 * i, 8), 标[i]) << i;
    EXPECT_EQ(读LE(像, 0x15A8 + 16 * i + 8, 8), 值[i]) << i;
  }
  EXPECT_EQ(读LE(像, 0x18, 8), 0x400200u);  // no "_start": the first code byte
  EXPECT_EQ(读LE(像, 0x38, 2), 4u);
  EXPECT_EQ(读LE(像, 0x3A, 2), 0u);
  // PH3 (PT_DYNAMIC) and PH1 (global area).
  EXPECT_EQ(读LE(像, 0xE8, 4), 2u);
  EXPECT_EQ(读LE(像, 0xE8 + 8, 8), 0x15A8u);
  EXPECT_EQ(读LE(像, 0xE8 + 16, 8), 0x4015A8u);
  EXPECT_EQ(读LE(像, 0xE8 + 32, 8), 0xF0u);
  EXPECT_EQ(读LE(像, 0x78 + 8, 8), 0x2000u);
  EXPECT_EQ(读LE(像, 0x78 + 40, 8), 0x300028u);
  EXPECT_EQ(std::string(像.begin() + 0x120, 像.begin() + 0x13C), std::string("/lib64/ld-linux-x86-64.so.2") + '\0');
  for (size_t i = 0x13C; i < 0x200; ++i) ASSERT_EQ(像[i], 0) << i;
  EXPECT_EQ(像[0x1433], 0xC3);
  for (size_t i = 0x1434; i < 0x1440; ++i) ASSERT_EQ(像[i], 0) << i;
  EXPECT_EQ(像[0x14A4], 0xDD);
  for (size_t i = 0x14A5; i < 0x14A8; ++i) ASSERT_EQ(像[i], 0) << i;
  EXPECT_EQ(像[0x14A9], 0x64);  // 'd' of dlopen in the string table
  for (size_t i = 0x1698; i < 像.size(); ++i) ASSERT_EQ(像[i], 0) << i;
}

TEST(ImageDynamicElf, GlobalAreaAndLimit) {
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0, 0, 0x123, 0).入口地址, 0x400323);
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0, 0, {}, 0).全局区长, 0x300028);
  // This is the largest count that fits: 360448 words of 8 bytes are 0x2C0000, and after the fixed
  // 0x40000 they end exactly at the import slots at 0x300000. One more word would overlap the
  // first slot.
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0, 0, {}, 360448).全局区长, 0x300028);
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0x10, 16, {}, 0).补齐数据长, 16);
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0x10, 13, {}, 0).补齐数据长, 16);
  EXPECT_EQ(动态ELF布局::计算(动态头长, 0, 0, {}, 0).链接表地址, 0x400200);
  try {
    动态ELF布局::计算(动态头长, 0, 0, {}, 360449);
    ADD_FAILURE() << "inline caches overlapping the import slots were accepted";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "原生后端:内联缓存字越过动态导入槽(需扩容全局区布局)");
  }
}

TEST(ImageDynamicElf, RunsWithLibc) {
  映像测试::临时目录 d;
  x86编码器 b;
  b.动态链接 = true;
  b.头长 = 动态头长;
  b.缓存数 = 4;
  // The three stubs: jmp [rip + disp] to the import slots.
  const char* 桩[] = {"plt:dlopen", "plt:dlsym", "plt:dlerror"};
  for (int k = 0; k < 3; ++k) {
    b.落标(桩[k]);
    码字节(b, {0xFF, 0x25});
    // The displacement counts from the end of the jump, hence the 4 added for its own bytes after
    // the opcode. The first stub gives 0x10300000 - 0x400206 = 0xFEFFDFA.
    b.发4((ELF全局基 + 动态导入槽偏移 + 8 * k) - (ELF装载基 + 动态头长 + b.码.缓长() + 4));
  }
  auto 串 = [&](std::string_view s) {
    const int64_t off = b.数据.缓长();
    b.数据.添串(s);
    // The C library functions that receive these texts need a terminating zero.
    b.数据.添字节(0);
    return off;
  };
  const int64_t 库 = 串("libc.so.6"), puts = 串("puts"), exit = 串("exit"), 文 = 串("动态 ok");
  b.落标("_start");
  b.指令_绝对(x86::rdi, 库);
  b.指令_移32(x86::rsi, 2);  // RTLD_NOW
  b.指令_调用("plt:dlopen");
  // rbx and r12 are callee-saved, so the library handle and the dlerror result survive the calls
  // in between.
  b.指令_寄存器(x86::rbx, x86::rax);
  b.指令_寄存器(x86::rdi, x86::rbx);
  b.指令_绝对(x86::rsi, puts);
  b.指令_调用("plt:dlsym");
  b.指令_绝对(x86::rdi, 文);
  码字节(b, {0xFF, 0xD0});  // call rax
  b.指令_调用("plt:dlerror");
  b.指令_寄存器(x86::r12, x86::rax);  // 0: no error
  b.指令_寄存器(x86::rdi, x86::rbx);
  // Leaving through libc's exit flushes stdout; a bare exit system call would lose the text that
  // puts buffers when the output is a pipe.
  b.指令_绝对(x86::rsi, exit);
  b.指令_调用("plt:dlsym");
  b.指令_寄存器(x86::rdi, x86::r12);
  // A null result from dlerror leaves 42 as the status, while a message pointer would be added
  // into it.
  b.指令_加立即(x86::rdi, 42);
  码字节(b, {0xFF, 0xD0, 0xCC});  // call rax; int3
  const 字节组 像 = 组装(b);
  const std::string 路径 = d / "dynamic";
  写文件(路径, 像, true);

  auto r = 映像测试::运行("'" + 路径 + "'");
  EXPECT_EQ(r.退出码, 42);
  EXPECT_EQ(r.输出, "动态 ok\n");

  auto e = 读elf(路径);
  ASSERT_EQ(e.退出码, 0);
  EXPECT_EQ(e.输出.find("Warning"), std::string::npos) << e.输出;
  EXPECT_NE(e.输出.find("[Requesting program interpreter: /lib64/ld-linux-x86-64.so.2]"), std::string::npos)
      << e.输出;
  EXPECT_NE(e.输出.find("Dynamic section at offset"), std::string::npos) << e.输出;
  // The count includes the terminating null entry, matching the 15 entries checked in
  // WorkedLayout.
  EXPECT_NE(e.输出.find("contains 15 entries"), std::string::npos) << e.输出;
  EXPECT_NE(e.输出.find("Shared library: [libc.so.6]"), std::string::npos) << e.输出;
  EXPECT_TRUE(std::regex_search(e.输出, std::regex(R"(\(FLAGS\)\s+BIND_NOW)"))) << e.输出;
  检查装载段(e.输出);
}
