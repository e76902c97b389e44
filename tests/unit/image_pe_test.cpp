/*
 * Checks PE images at three levels: the layout arithmetic, the header and import bytes built from
 * it, and whole files read back by pefile or run under wine. A layout is begun with code and data
 * sizes, then given its export, resource and relocation sizes in that order, since each section is
 * placed after the one before. For whole files, a small program is emitted into an encoder,
 * assembled with the section builders defined here and written to a temporary directory. The
 * checking script's key=value lines go into a multimap that the tests query. Tests that need
 * pefile or wine skip themselves where it is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "image/assemble.h"
#include "image/output.h"
#include "image/pe.h"
#include "backend/x86/image.h"
#include "image_test_util.h"
#include "support/compile_error.h"

using namespace 映像;
using 映像测试::读LE;
using 映像测试::码字节;

namespace {

// The DLL of the worked example: 0x53964 code bytes, 0x11BE data bytes,
// 0xB1 export, 0x6EE resource and 0xD0C relocation bytes.
PE布局 示例DLL布局() {
  // The remaining sizes are set in the order of the sections, because each one fixes where the
  // next begins.
  auto l = PE布局::开始(0x53964, 0x11BE, 512, 0, true);
  l.定导出(0xB1);
  l.定资源(0x6EE);
  l.定重定位(0xD0C);
  return l;
}

PE布局 示例EXE布局() {
  auto l = PE布局::开始(0xB1C40, 0x4C00, 2, 0, false);
  // The export step is still taken with size 0, which gives the section no room but keeps the
  // sequence complete.
  l.定导出(0);
  l.定资源(0x3C4E);
  l.定重定位(0x20A8);
  return l;
}

// Standard base-relocation blocks of DIR64 entries, one block per 4 KiB page.
字节组 测试重定位节(std::span<const int64_t> 位置, int64_t 基) {
  std::vector<int64_t> rva;
  for (int64_t p : 位置) rva.push_back(p + 基);
  // Sorting brings addresses of one page together, so the inner loop can collect a whole block in
  // one run.
  std::sort(rva.begin(), rva.end());
  字节缓冲 r;
  for (size_t i = 0; i < rva.size();) {
    const int64_t 页 = rva[i] & ~0xFFF;
    const int64_t 头 = r.缓长();
    出32(r, 页);
    // Holds the place of the block size, which is filled in once the entries and padding are
    // known.
    出32(r, 0);
    // The top four bits hold type 10, a 64-bit address, and the low twelve the offset in the page:
    // 0x1028 on page 0x1000 becomes 0xA028.
    for (; i < rva.size() && (rva[i] & ~0xFFF) == 页; ++i) 出16(r, 0xA000 | (rva[i] & 0xFFF));
    // An odd number of entries gets one zero entry, which loaders ignore, so the next block starts
    // at a multiple of 4. It counts in the size: five entries make 8 + 10 + 2 = 20.
    if (r.缓长() % 4) 出16(r, 0);
    写下32(r, 头 + 4, r.缓长() - 头);
  }
  return std::move(r).取出();
}

// A resource directory without entries.
字节组 空资源节(int64_t) { return 字节组(16, 0); }

// A minimal export directory naming the DLL and nothing else.
字节组 测试导出节(int64_t rva) {
  字节缓冲 e;
  补零(e, 40);
  写下32(e, 12, rva + 40);  // Name RVA
  写下32(e, 16, 1);         // Base
  e.添串("t.dll");
  e.添字节(0);
  return std::move(e).取出();
}

// GetStdHandle(-11), WriteFile(h, text, n, &written, 0), a store into and
// load from the writable global area, ExitProcess(7 + 35); absolute
// addresses throughout, so every one needs a base relocation.
void PE示例(x86编码器& e) {
  // Loads the address of an import slot and calls through it. The pending 8-byte address must
  // directly follow the two opcode bytes, as it is their immediate. rax is overwritten, so a
  // result has to be moved out before the next call.
  auto 调用槽 = [&](int64_t 槽) {
    码字节(e, {0x48, 0xB8});  // mov rax, imm64
    e.发待补(补类::iat64, 0, 无标签, 槽);
    码字节(e, {0xFF, 0x10});  // call [rax]
  };
  // Set before the code below, which works out its global address from this count.
  e.缓存数 = 2;
  e.落标("_start");
  const std::string 文 = "PE ok\n";
  const int64_t off = e.数据.缓长();
  e.数据.添串(文);
  // Covers 32 bytes of shadow space, the fifth argument at 0x20 and the written count at 0x28. At
  // entry rsp is 8 off a multiple of 16, and 8 + 0x38 = 64 restores the alignment that calls need.
  e.指令_减栈(0x38);
  e.指令_移(x86::rcx, -11);
  调用槽(0);  // GetStdHandle
  e.指令_寄存器(x86::rcx, x86::rax);
  e.指令_绝对(x86::rdx, off);
  e.指令_移32(x86::r8, static_cast<int64_t>(文.size()));
  码字节(e, {0x4C, 0x8D, 0x4C, 0x24, 0x28});              // lea r9, [rsp + 0x28]
  // The fifth argument goes on the stack just above the shadow space.
  码字节(e, {0x48, 0xC7, 0x44, 0x24, 0x20, 0, 0, 0, 0});  // mov qword [rsp + 0x20], 0
  调用槽(1);  // WriteFile
  // The last eight bytes of the writable area: 2 * 8 bytes of cache round up to one page, less 8.
  // Storing there shows that the area is mapped and writable to its end.
  e.指令_移全局基(x86::rax, 全局固定区长 + 对齐4k(8 * e.缓存数) - 8);
  码字节(e, {0x48, 0xC7, 0x00, 7, 0, 0, 0});  // mov qword [rax], 7
  // The 7 is read back from memory before 35 is added, so the exit code 42 depends on the store
  // having worked.
  e.指令_取基偏(x86::rcx, x86::rax, 0);
  e.指令_加立即(x86::rcx, 35);
  调用槽(2);  // ExitProcess
  // A breakpoint, reached only if ExitProcess were to return.
  码字节(e, {0xCC});
}

// Plugs in the simple builders above, so these tests do not depend on the contents of the real
// export, resource and relocation sections.
x86映像选项 测试选项() {
  x86映像选项 o;
  o.PE节.导出 = 测试导出节;
  o.PE节.资源 = 空资源节;
  o.PE节.重定位 = 测试重定位节;
  return o;
}

// Lines are split at the first equals sign, so values may contain more of them; lines without one
// are dropped. Error output is merged in to show a Python traceback when the exit code is not 0.
std::multimap<std::string, std::string> pefile读(const std::string& 路径) {
  auto r = 映像测试::运行("/usr/bin/python3 '" TOVIK_SOURCE_DIR "/tests/unit/image_pe_check.py' '" + 路径 + "' 2>&1");
  EXPECT_EQ(r.退出码, 0) << r.输出;
  std::multimap<std::string, std::string> m;
  std::istringstream in(r.输出);
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find('=');
    if (eq != std::string::npos) m.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return m;
}

std::vector<std::string> 全部(const std::multimap<std::string, std::string>& m, const std::string& k) {
  std::vector<std::string> v;
  // A multimap keeps equal keys in insertion order, so the values come back as the script printed
  // them.
  for (auto [a, b] = m.equal_range(k); a != b; ++a) v.push_back(a->second);
  return v;
}

std::string 一个(const std::multimap<std::string, std::string>& m, const std::string& k) {
  auto it = m.find(k);
  // A missing key yields a visible marker, so a comparison fails with a readable message.
  return it == m.end() ? "<none>" : it->second;
}

bool 有pefile() { return 映像测试::运行("/usr/bin/python3 -c 'import pefile' 2>/dev/null").退出码 == 0; }

std::string 找wine64() {
  if (映像测试::有程序("wine64")) return "wine64";
  if (std::filesystem::exists("/usr/lib/wine/wine64")) return "/usr/lib/wine/wine64";  // Debian's place
  return "";
}

// Lower-case hex without leading zeros, to match the script's text exactly.
std::string 十六(int64_t v) {
  std::ostringstream o;
  o << "0x" << std::hex << v;
  return o.str();
}

}  // namespace

TEST(ImagePeLayout, WorkedDll) {
  const auto l = 示例DLL布局();
  // File sizes round up to 0x200 and addresses to 0x1000. 0x53964 bytes of code take 0x53A00 in
  // the file, and 0x1000 + 0x53964 puts the next section at 0x55000.
  EXPECT_EQ(l.代码文件长, 0x53A00);
  EXPECT_EQ(l.只读RVA, 0x55000);
  // The import area of 0x2D00 bytes comes before the data: 0x2D00 + 0x11BE = 0x3EBE.
  EXPECT_EQ(l.只读长, 0x3EBE);
  EXPECT_EQ(l.只读文件长, 0x4000);
  EXPECT_EQ(l.数据区RVA, 0x59000);
  // A fixed 0x40000 bytes plus 512 cache entries of 8 bytes, exactly one page.
  EXPECT_EQ(l.数据区长, 0x41000);
  EXPECT_EQ(l.导出RVA, 0x9A000);
  EXPECT_EQ(l.导出文件长, 0x200);
  EXPECT_EQ(l.资源RVA, 0x9B000);
  EXPECT_EQ(l.资源文件长, 0x800);
  EXPECT_EQ(l.重定位RVA, 0x9C000);
  EXPECT_EQ(l.重定位文件长, 0xE00);
  EXPECT_EQ(l.映像长, 0x9D000);
  EXPECT_EQ(l.只读文件偏移, 0x53E00);
  // The writable area takes address space but no file bytes, so the export section follows .rdata
  // in the file: 0x53E00 + 0x4000.
  EXPECT_EQ(l.导出文件偏移, 0x57E00);
  EXPECT_EQ(l.资源文件偏移, 0x58000);
  EXPECT_EQ(l.重定位文件偏移, 0x58800);
  EXPECT_EQ(l.文件长, 0x59600);
}

TEST(ImagePeLayout, ExecutableHasNoExportSection) {
  const auto l = 示例EXE布局();
  EXPECT_EQ(l.只读RVA, 0xB3000);
  EXPECT_EQ(l.只读文件长, 0x7A00);
  EXPECT_EQ(l.导出文件长, 0);
  // With no exports the resources move up to the address the export section would have had.
  EXPECT_EQ(l.资源RVA, l.导出RVA);
  EXPECT_EQ(l.资源RVA, 0xFC000);
  EXPECT_EQ(l.资源文件偏移, l.只读文件偏移 + l.只读文件长);
  EXPECT_EQ(l.重定位RVA, 0x100000);
  EXPECT_EQ(l.映像长, 0x103000);

  struct 例 {
    int64_t 缓存数, 数据区长;
  } 表[] = {{0, 0x40000}, {1, 0x41000}, {512, 0x41000}, {513, 0x42000}};
  // Cache entries take 8 bytes and round up to pages: 1 and 512 entries need one page, 513 need
  // two.
  for (const auto& e : 表) EXPECT_EQ(PE布局::开始(0, 0, e.缓存数, {}, false).数据区长, e.数据区长);
  auto 空 = PE布局::开始(0x400, 0, 0, {}, false);
  EXPECT_EQ(空.只读长, 0x2D00);
  EXPECT_EQ(空.只读文件长, 0x2E00);
  EXPECT_EQ(空.只读文件偏移, 0x800);  // no pad after a code length of 0x400
  EXPECT_EQ(空.入口RVA, 0x1000);
  // One byte over 0x200 pads the code to 0x400, which after 0x400 bytes of headers gives 0x800.
  EXPECT_EQ(PE布局::开始(0x201, 0, 0, {}, false).只读文件偏移, 0x800);
}

TEST(ImagePeLayout, SizeLimit) {
  // Empty code and data: everything but the global area takes 0x44000.
  const int64_t 缓存数 = (PE映像上限 - 0x44000) / 8;
  // The limit is checked with all sizes set. The chosen count fills its last page exactly, so one
  // more entry adds a whole page: 1879048192 + 4096 = 1879052288, the number in the message.
  auto 完成 = [](int64_t n) {
    auto l = PE布局::开始(0, 0, n, {}, false);
    l.定导出(0);
    l.定资源(0);
    l.定重定位(0);
    return l;
  };
  EXPECT_EQ(完成(缓存数).映像长, 0x70000000);
  try {
    完成(缓存数 + 1);
    ADD_FAILURE() << "an image above the limit was laid out";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "原生后端:PE 映像过大(1879052288 字节)");
  }
}

TEST(ImagePeHeaders, WorkedExamples) {
  // 初始化数据 sums the file sizes of the sections other than .text and .data; for the DLL that is
  // 0x4000 + 0x200 + 0x800 + 0xE00 = 0x5800. The two 特征 values differ by 0x2000, the DLL flag.
  struct 例 {
    PE布局 l;
    uint64_t 节数, 特征, 初始化数据, 映像长, 导出RVA, 导出长, 导入RVA, 资源RVA, 资源长, 重定位RVA, 重定位长, 地址表RVA;
  } 表[] = {
      {示例DLL布局(), 6, 0x2022, 0x5800, 0x9D000, 0x9A000, 0xB1, 0x57000, 0x9B000, 0x6EE, 0x9C000, 0xD0C, 0x57240},
      {示例EXE布局(), 5, 0x0022, 0xDA00, 0x103000, 0, 0, 0xB5000, 0xFC000, 0x3C4E, 0x100000, 0x20A8, 0xB5240},
  };
  for (const auto& e : 表) {
    const 字节组 h = PE头区(e.l).字节();
    ASSERT_EQ(h.size(), 0x400u);
    EXPECT_EQ(读LE(h, 0, 2), 0x5A4Du);
    // The word at 0x3C points to the PE signature at 0x40. The file header follows at 0x44 and the
    // optional header at 0x58, which fixes the offsets used below.
    EXPECT_EQ(读LE(h, 0x3C, 4), 0x40u);
    EXPECT_EQ(读LE(h, 0x40, 4), 0x4550u);
    EXPECT_EQ(读LE(h, 0x46, 2), e.节数);
    EXPECT_EQ(读LE(h, 0x56, 2), e.特征);
    EXPECT_EQ(读LE(h, 0x5C, 4), static_cast<uint64_t>(e.l.代码文件长));
    EXPECT_EQ(读LE(h, 0x60, 4), e.初始化数据);
    EXPECT_EQ(读LE(h, 0x64, 4), 0x41000u);
    EXPECT_EQ(读LE(h, 0x68, 4), 0x1000u);
    EXPECT_EQ(读LE(h, 0x90, 4), e.映像长);
    EXPECT_EQ(读LE(h, 0x98, 4), 0u);  // checksum is stored last
    EXPECT_EQ(读LE(h, 0x9C, 2), 3u);
    const uint64_t 目录[][2] = {{e.导出RVA, e.导出长}, {e.导入RVA, 0x28}, {e.资源RVA, e.资源长},
                                {0, 0}, {0, 0}, {e.重定位RVA, e.重定位长}};
    // The first six directories are exports, imports, resources, exceptions, certificates and
    // relocations; the address table is the thirteenth, at 0xC8 + 8 * 12 = 0x128.
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(读LE(h, 0xC8 + 8 * i, 4), 目录[i][0]) << i;
      EXPECT_EQ(读LE(h, 0xCC + 8 * i, 4), 目录[i][1]) << i;
    }
    EXPECT_EQ(读LE(h, 0x128, 4), e.地址表RVA);
    EXPECT_EQ(读LE(h, 0x12C, 4), 0x200u);
    // The section table starts at 0x148 with 40 bytes a section, so six end at 0x238. The rest of
    // the header area must be zero.
    const size_t 表末 = 0x148 + 40 * e.节数;
    for (size_t i = 表末; i < 0x400; ++i) ASSERT_EQ(h[i], 0) << i;
  }

  // The DLL's section table.
  const 字节组 h = PE头区(示例DLL布局()).字节();
  struct 节 {
    const char* 名;
    uint64_t 虚长, RVA, 文件长, 文件偏移, 特征;
  } 节表[] = {
      {".text", 0x53964, 0x1000, 0x53A00, 0x400, 0x60000020},  {".rdata", 0x3EBE, 0x55000, 0x4000, 0x53E00, 0x40000040},
      {".data", 0x41000, 0x59000, 0, 0, 0xC0000080},             {".edata", 0xB1, 0x9A000, 0x200, 0x57E00, 0x40000040},
      {".rsrc", 0x6EE, 0x9B000, 0x800, 0x58000, 0x40000040},     {".reloc", 0xD0C, 0x9C000, 0xE00, 0x58800, 0x42000040},
  };
  for (size_t i = 0; i < 6; ++i) {
    const size_t o = 0x148 + 40 * i;
    // Section names fill 8 bytes and these have at most six letters, so the zero padding ends the
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[o])), 节表[i].名);
    EXPECT_EQ(读LE(h, o + 8, 4), 节表[i].虚长) << 节表[i].名;
    EXPECT_EQ(读LE(h, o + 12, 4), 节表[i].RVA) << 节表[i].名;
    EXPECT_EQ(读LE(h, o + 16, 4), 节表[i].文件长) << 节表[i].名;
    EXPECT_EQ(读LE(h, o + 20, 4), 节表[i].文件偏移) << 节表[i].名;
    EXPECT_EQ(读LE(h, o + 36, 4), 节表[i].特征) << 节表[i].名;
  }
}

TEST(ImagePeImports, FixedKernel32Table) {
  const 字节组 a = PE导入区(0x55000).字节();
  ASSERT_EQ(a.size(), 0x2D00u);
  for (size_t i = 0; i < 0x2000; ++i) ASSERT_EQ(a[i], 0) << i;
  // Lookup table, two zero fields, DLL name and address table, each as an RVA: the area's base
  // 0x55000 plus 0x2028, 0x2C00 and 0x2240. The zero descriptor after it ends the list.
  const uint64_t 描述符[] = {0x57028, 0, 0, 0x57C00, 0x57240};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(读LE(a, 0x2000 + 4 * i, 4), 描述符[i]) << i;
  for (size_t i = 0x2014; i < 0x2028; ++i) ASSERT_EQ(a[i], 0) << i;
  EXPECT_EQ(读LE(a, 0x2028, 8), 0x57460u);
  // The first entry takes 2 hint bytes, 12 letters and a zero, so 0x57460 + 15 = 0x5746F; entries
  // are packed without alignment.
  EXPECT_EQ(读LE(a, 0x2028 + 8, 8), 0x5746Fu);       // WriteFile at an odd offset
  EXPECT_EQ(读LE(a, 0x2028 + 8 * 54, 8), 0x57812u);  // LoadLibraryW
  // Both tables hold the same values in the file; the loader later replaces those in the address
  // table with function addresses. Slots 55 to 63 are zero, which ends the list.
  for (size_t s = 0; s < 64; ++s) EXPECT_EQ(读LE(a, 0x2028 + 8 * s, 8), 读LE(a, 0x2240 + 8 * s, 8)) << s;
  for (size_t s = 55; s < 64; ++s) EXPECT_EQ(读LE(a, 0x2240 + 8 * s, 8), 0u) << s;
  for (size_t s = 0; s < 55; ++s) {
    const size_t o = 读LE(a, 0x2240 + 8 * s, 8) - 0x55000;
    EXPECT_EQ(读LE(a, o, 2), 0u) << s;  // hint
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[o + 2])), kernel32导入[s]) << s;
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[0x2C00])), "kernel32.dll");
  for (size_t i = 0x2821; i < 0x2C00; ++i) ASSERT_EQ(a[i], 0) << i;  // after the last name's NUL
}

TEST(ImagePeImports, LimitsGuardChangesToTheList) {
  auto 错误 = [](const std::vector<std::string>& 名) -> std::string {
    std::vector<std::string_view> v(名.begin(), 名.end());
    try {
      PE导入区(0x3000, v);
    } catch (const 编译错误& e) {
      return e.文本();
    }
    return "";
  };
  // One of the 64 slots must stay zero as the terminator, so 63 names fit and 64 do not.
  EXPECT_EQ(错误(std::vector<std::string>(63, "F")), "");
  EXPECT_EQ(错误(std::vector<std::string>(64, "F")), "原生后端:PE 导入项超过 64 槽(需扩容 .rdata 布局)");
  // 0x2C00 - 0x2460 = 1952 bytes of hint/name entries: 8 of 244 fit exactly.
  EXPECT_EQ(错误(std::vector<std::string>(8, std::string(241, 'F'))), "");
  // One letter more makes each entry 2 + 242 + 1 = 245 bytes, and 8 * 245 = 1960 exceeds the 1952
  // available.
  EXPECT_EQ(错误(std::vector<std::string>(8, std::string(242, 'F'))),
            "原生后端:PE 导入名区溢出到 DLL 名(需调整 .rdata 布局)");
  EXPECT_EQ(错误(std::vector<std::string>(3, std::string(2000, 'F'))),
            "原生后端:PE 导入名区溢出到 DLL 名(需调整 .rdata 布局)");
}

TEST(ImagePe, ExecutableStructureByPefile) {
  if (!有pefile()) GTEST_SKIP() << "python3-pefile is not installed";
  映像测试::临时目录 d;
  x86编码器 p("x86_64-windows-gnu");
  PE示例(p);
  const 字节组 像 = 组装(p, 测试选项());
  // Five absolute addresses are expected: three import slots, the text and the global cell.
  const std::vector<int64_t> 重定位 = p.PE重定位;
  EXPECT_EQ(像.size() % 0x200, 0u);
  EXPECT_EQ(重定位.size(), 5u);
  const std::string 路径 = d / "t.exe";
  写文件(路径, 像);

  const auto m = pefile读(路径);
  EXPECT_EQ(一个(m, "warnings"), "0") << 一个(m, "warning");
  EXPECT_EQ(一个(m, "magic"), "0x20b");
  EXPECT_EQ(一个(m, "machine"), "0x8664");
  EXPECT_EQ(一个(m, "characteristics"), "0x22");
  EXPECT_EQ(一个(m, "subsystem"), "3");
  // The sum of high-entropy addresses (0x20), dynamic base (0x40), no-execute data (0x100) and
  // terminal-server awareness (0x8000).
  EXPECT_EQ(一个(m, "dllcharacteristics"), "0x8160");
  EXPECT_EQ(一个(m, "imagebase"), "0x140000000");
  EXPECT_EQ(一个(m, "entry"), "0x1000");
  EXPECT_EQ(一个(m, "headers"), "0x400");
  EXPECT_EQ(一个(m, "checksum_ok"), "1") << 一个(m, "checksum");
  EXPECT_NE(一个(m, "checksum"), "0x0");

  // The addresses are worked out again from the encoder's lengths, so the test does not depend on
  // how long the emitted instructions are.
  const int64_t R = PE数据RVA(p.码.缓长());
  const int64_t 数据区RVA = 对齐4k(R + 0x2D00 + p.数据.缓长());
  const int64_t 资源RVA = 对齐4k(数据区RVA + 0x41000);
  // Each text gives name, RVA, virtual size, file offset, file size and flags. The five
  // relocations share one page: 8 + 2 * 5 rounds up to 20 bytes, or 0x14.
  EXPECT_EQ(全部(m, "section"),
            (std::vector<std::string>{
                ".text,0x1000," + 十六(p.码.缓长()) + ",0x400,0x200,0x60000020",
                ".rdata," + 十六(R) + "," + 十六(0x2D00 + p.数据.缓长()) + ",0x600,0x2e00,0x40000040",
                ".data," + 十六(数据区RVA) + ",0x41000,0x0,0x0,0xc0000080",
                ".rsrc," + 十六(资源RVA) + ",0x10,0x3400,0x200,0x40000040",
                ".reloc," + 十六(资源RVA + 0x1000) + "," + 十六((8 + 2 * 5 + 3) & ~3) + ",0x3600,0x200,0x42000040",
            }));
  EXPECT_EQ(全部(m, "dll"), std::vector<std::string>{"kernel32.dll"});
  const auto 导入 = 全部(m, "import");
  ASSERT_EQ(导入.size(), 55u);
  for (size_t i = 0; i < 55; ++i)
    EXPECT_EQ(导入[i], std::to_string(i) + "," + std::string(kernel32导入[i]) + ",0," + 十六(R + 0x2240 + 8 * i));
  std::vector<std::string> 期望重定位;
  // Positions count from the start of the code, which is loaded at RVA 0x1000.
  for (int64_t pos : 重定位) 期望重定位.push_back(十六(0x1000 + pos) + ",10");
  EXPECT_EQ(全部(m, "reloc"), 期望重定位);
}

TEST(ImagePe, DllStructureByPefile) {
  if (!有pefile()) GTEST_SKIP() << "python3-pefile is not installed";
  映像测试::临时目录 d;
  x86编码器 p("x86_64-windows-gnu");
  p.共享库 = true;
  PE示例(p);
  const 字节组 像 = 组装(p, 测试选项());
  const std::string 路径 = d / "t.dll";
  写文件(路径, 像);
  const auto m = pefile读(路径);
  EXPECT_EQ(一个(m, "warnings"), "0") << 一个(m, "warning");
  EXPECT_EQ(一个(m, "characteristics"), "0x2022");
  EXPECT_EQ(一个(m, "sections"), "6");
  EXPECT_EQ(一个(m, "subsystem"), "3");
  EXPECT_EQ(一个(m, "checksum_ok"), "1");
  const auto 节 = 全部(m, "section");
  ASSERT_EQ(节.size(), 6u);
  // The export section comes fourth, between .data and .rsrc, and accounts for the sixth section.
  EXPECT_EQ(节[3].substr(0, 7), ".edata,");
  EXPECT_EQ(全部(m, "import").size(), 55u);
}

// Runs each image under wine in a prefix inside `d`, one after the other.
std::vector<映像测试::运行结果> 以wine运行(const std::string& wine, const 映像测试::临时目录& d,
                                          const std::vector<std::string>& 路径们) {
  const 映像测试::wine前缀 前缀(wine, d);
  std::vector<映像测试::运行结果> r;
  for (const std::string& 路径 : 路径们) r.push_back(映像测试::运行(前缀.环境() + wine + " '" + 路径 + "' 2>/dev/null"));
  return r;
}

TEST(ImagePe, RunsUnderWine) {
  const std::string wine = 找wine64();
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
  映像测试::临时目录 d;
  x86编码器 p("x86_64-windows-gnu");
  PE示例(p);
  const std::string 路径 = d / "t.exe";
  写文件(路径, 组装(p, 测试选项()));
  const auto r = 以wine运行(wine, d, {路径});
  EXPECT_EQ(r[0].退出码, 42);
  EXPECT_EQ(r[0].输出, "PE ok\n");
}

// Compiled programs carry version information and the manifest; --icon and
// --version-info add to them.  pefile reads them back, and wine still runs
// the programs.
TEST(ImagePeCompiled, ResourcesByPefileAndWine) {
  if (!有pefile()) GTEST_SKIP() << "python3-pefile is not installed";
  映像测试::临时目录 d;
  {
    std::FILE* f = std::fopen((d / "a.tk").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("打印(\"你好\")\n", f);
    std::fclose(f);
  }
  // Two images: a 256-pixel one (width byte 0) and a 16-pixel one.
  字节缓冲 图标;
  for (int v : {0, 1, 2}) 出16(图标, v);
  const 字节组 图[] = {{0x89, 'P', 'N', 'G', 9, 8, 7}, {1, 2, 3, 4}};
  // The 6-byte header and two 16-byte entries put the first image at 38 and the second, after 7
  // bytes, at 45.
  int64_t 偏移 = 6 + 32;
  for (int k = 0; k < 2; ++k) {
    for (int v : {k ? 16 : 0, k ? 16 : 0, 0, 0}) 图标.添字节(v);
    出16(图标, 1);
    出16(图标, 32);
    出32(图标, static_cast<int64_t>(图[k].size()));
    出32(图标, 偏移);
    偏移 += static_cast<int64_t>(图[k].size());
  }
  for (const auto& g : 图) 图标.添数组(g);
  写文件(d / "图.ico", 图标.字节());

  // Changing into the directory lets the commands use bare names, so the version strings come from
  // short output names.
  const std::string 编译 = "cd '" + d.路径.string() + "' && '" TOVIK_BINARY_DIR "/tovik' --target windows ";
  auto c = 映像测试::运行(编译 + "a.tk -o 平 2>&1");
  ASSERT_EQ(c.退出码, 0) << c.输出;
  c = 映像测试::运行(编译 +
                    "--icon 图.ico --version-info '产品名=演示;说明=测试程序;公司=某公司;版权=©2024;版本=1.2.3' "
                    "a.tk -o 演示.exe 2>&1");
  ASSERT_EQ(c.退出码, 0) << c.输出;

  const auto 平 = pefile读(d / "平.exe");
  EXPECT_EQ(一个(平, "warnings"), "0") << 一个(平, "warning");
  // Type, number, language and size. The version block is 8 bytes shorter than the 496 for "app":
  // three values lose 4 bytes each and the original file name, with its ending, gains 4.
  EXPECT_EQ(全部(平, "resource"), (std::vector<std::string>{"16,1,2052,488", "24,1,2052,1006"}));
  EXPECT_EQ(全部(平, "version_string"), (std::vector<std::string>{
                                           "080404B0,FileDescription,平",
                                           "080404B0,FileVersion,0.0.0.0",
                                           "080404B0,InternalName,平",
                                           "080404B0,OriginalFilename,平.exe",
                                           "080404B0,ProductName,平",
                                           "080404B0,ProductVersion,0.0.0.0",
                                       }));
  EXPECT_EQ(全部(平, "version_var"), std::vector<std::string>{"Translation,0x0804 0x04b0"});
  EXPECT_EQ(一个(平, "version_fixed"), "0xfeef04bd,0x10000,0x0,0x0,0x0,0x0,0x3f,0x0,0x40004,0x1,0x0,0x0,0x0");
  EXPECT_EQ(一个(平, "manifest_level"), "asInvoker,false");
  EXPECT_EQ(一个(平, "manifest_os"), "4");

  const auto 演 = pefile读(d / "演示.exe");
  EXPECT_EQ(一个(演, "warnings"), "0") << 一个(演, "warning");
  EXPECT_EQ(一个(演, "checksum_ok"), "1");
  const auto 资源 = 全部(演, "resource");
  ASSERT_EQ(资源.size(), 5u);
  EXPECT_EQ(资源[0], "3,1,2052,7");
  EXPECT_EQ(资源[1], "3,2,2052,4");
  // The group holds two icons: 6 + 14 * 2 = 34 bytes.
  EXPECT_EQ(资源[2], "14,1,2052,34");
  EXPECT_EQ(资源[3].substr(0, 5), "16,1,");
  EXPECT_EQ(资源[4], "24,1,2052,1006");
  EXPECT_EQ(全部(演, "rt3"), (std::vector<std::string>{"1,89504e47090807", "2,01020304"}));
  EXPECT_EQ(一个(演, "rt14"),
            "1,000001000200"
            "000000000100200007000000" "0100"
            "101000000100200004000000" "0200");
  EXPECT_EQ(全部(演, "version_string"), (std::vector<std::string>{
                                           "080404B0,FileDescription,测试程序",
                                           "080404B0,FileVersion,1.2.3.0",
                                           "080404B0,InternalName,演示",
                                           "080404B0,OriginalFilename,演示.exe",
                                           "080404B0,ProductName,演示",
                                           "080404B0,ProductVersion,1.2.3.0",
                                           "080404B0,CompanyName,某公司",
                                           "080404B0,LegalCopyright,©2024",
                                       }));
  // Version 1.2.3 is packed as 0x10002 and 0x30000, once for the file and once for the product.
  EXPECT_EQ(一个(演, "version_fixed"), "0xfeef04bd,0x10000,0x10002,0x30000,0x10002,0x30000,0x3f,0x0,0x40004,0x1,0x0,0x0,0x0");
  EXPECT_EQ(一个(演, "manifest_bytes"), "1006");

  const std::string wine = 找wine64();
  // Placed after the pefile checks, so these still run on a machine without wine.
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
  for (const auto& r : 以wine运行(wine, d, {d / "平.exe", d / "演示.exe"})) {
    EXPECT_EQ(r.退出码, 0);
    EXPECT_EQ(r.输出, "你好\n");
  }
}
