// Fixup records of the AArch64 encoder and their resolution: every kind in
// executables and shared libraries, the reach of branches and of ADRP, and
// the errors of unresolvable records.
#include <gtest/gtest.h>

#include <regex>

#include "a64_test_util.h"
#include "support/abi.h"

using namespace a64测试;
using a64::补类;
using a64::待补项;

namespace {

// An encoder whose code is the given words followed by zero words up to 码长.
struct 夹具 {
  a64编码器 e;
  explicit 夹具(int64_t 码长, bool 共享库 = false) {
    e.共享库 = 共享库;
    e.码.补零到(码长);
  }
  void 置字(int64_t 位, uint32_t w) { e.码.补32(位, w); }
  void 置四字(int64_t 位, int r) {
    const uint32_t b[4] = {0xd2800000, 0xf2a00000, 0xf2c00000, 0xf2e00000};
    for (int i = 0; i < 4; ++i) 置字(位 + 4 * i, b[i] | static_cast<uint32_t>(r));
  }
  标签 落(const char* 名, int64_t 位) {
    标签 L = e.标.取(名);
    e.标.落(L, 位);
    return L;
  }
  uint32_t 字(int64_t 位) const { return e.码.读32(位); }
  std::string 四字(int64_t 位) const {
    return 十六({字(位), 字(位 + 4), 字(位 + 8), 字(位 + 12)});
  }
};

const a64::回填地址 共享布局 = a64编码器::共享库回填地址(0x1230, 0x5000);

}  // namespace

// Each recorder counts back from the code length to its first word.
TEST(A64Backpatch, RecordsPointAtTheirFirstWord) {
  a64编码器 e;
  for (int i = 0; i < 3; ++i) e.发32(0xd503201f);
  e.待补分支(e.标.取("l"));
  EXPECT_EQ(e.待补.back(), (待补项{补类::b26, 8, e.标.查("l")}));
  e.发32(0x54000000);
  e.待补条件(e.标.取("l"));
  EXPECT_EQ(e.待补.back(), (待补项{补类::b19, 12, e.标.查("l")}));
  e.移64定长(0, 0);
  e.待补数据绝对(24);
  EXPECT_EQ(e.码.缓长(), 32);
  EXPECT_EQ(e.待补.back(), (待补项{补类::abs64, 16, 无标签, 24}));

  a64编码器 f;
  f.码.补零到(100);
  f.移数据绝对(0, 24);
  EXPECT_EQ(f.待补.back(), (待补项{补类::abs64, 100, 无标签, 24}));
  f.移代码绝对(3, "fn:主:f");
  EXPECT_EQ(f.待补.back(), (待补项{补类::abs64code, 116, f.标.查("fn:主:f")}));
  size_t i = f.待补帧64(9);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(f.待补[i], (待补项{补类::帧64, 132}));
  EXPECT_EQ(十六(字们(f.码)).substr(9 * 25),
            "d2800000 f2a00000 f2c00000 f2e00000 d2800003 f2a00003 f2c00003 f2e00003 "
            "d2800009 f2a00009 f2c00009 f2e00009");

  // The global-area base of a shared library: record first, then the four words.
  a64编码器 g;
  g.共享库 = true;
  g.码.补零到(64);
  g.移全局基(10, 0x9000);
  EXPECT_EQ(g.待补, (std::vector<待补项>{{补类::globalpic, 64, 无标签, 0x9000}}));
  EXPECT_EQ(十六(字们(g.码)).substr(16 * 9), "d280000a f2a0000a f2c0000a f2e0000a");
  // Executables load it as a constant and record nothing.
  a64编码器 h;
  h.移全局基(10, 8);
  EXPECT_TRUE(h.待补.empty());
}

TEST(A64Backpatch, Branches) {
  struct 例 {
    uint32_t 原字;
    补类 类;
    int64_t 位, 标位;
    uint32_t 结果;
  };
  for (const 例& c : {例{0x14000000, 补类::b26, 0x40, 0x20, 0x17fffff8}, 例{0x94000000, 补类::b26, 0x40, 0x20, 0x97fffff8},
                      例{0x14000000, 补类::b26, 0x40, 0x1000, 0x140003f0}, 例{0x14000000, 补类::b26, 0x40, 0x40, 0x14000000},
                      例{0x14000000, 补类::b26, 0x40, 0, 0x17fffff0},
                      例{0x5400004c, 补类::b19, 0x200, 0x100, 0x54fff80c},
                      例{0x54000040, 补类::b19, 0x200, 0x210, 0x54000080},
                      // the edges of the fields' reach
                      例{0x14000000, 补类::b26, 0, (int64_t(1) << 27) - 4, 0x15ffffff},
                      例{0x94000000, 补类::b26, 0x40, 0x40 + (int64_t(1) << 27) - 4, 0x95ffffff},
                      例{0x54000041, 补类::b19, 0, (int64_t(1) << 20) - 4, 0x547fffe1},
                      例{0x54000041, 补类::b19, int64_t(1) << 20, 0, 0x54800001}}) {
    夹具 t(c.位 + 16);
    t.置字(c.位, c.原字);
    标签 L = t.落("目标", c.标位);
    t.e.待补 = {{c.类, c.位, L}};
    t.e.回填(a64编码器::共享库回填地址(0, 0));
    EXPECT_EQ(t.字(c.位), c.结果) << a64::补类名(c.类) << " at " << c.位 << " to " << c.标位;
    // Resolving again writes the same word.
    t.e.回填();
    EXPECT_EQ(t.字(c.位), c.结果);
  }
}

TEST(A64Backpatch, BranchErrors) {
  struct 例 {
    补类 类;
    int64_t 位, 标位;  // -1: never bound
    const char* 消息;
  };
  for (const 例& c : {例{补类::b26, 0x10, -1, "原生后端:未定义的标签「当结#7」"},
                      例{补类::b19, 0x10, -1, "原生后端:未定义的标签「当结#7」"},
                      例{补类::abs64code, 0x10, -1, "原生后端:未定义的标签「当结#7」"},
                      例{补类::b26, 0, int64_t(1) << 27, "原生后端:AArch64 代码过大(16 字节),跳转超出 ±128 MiB 范围"},
                      例{补类::b19, 0, int64_t(1) << 20, "原生后端内部错误:B.cond 到标签「当结#7」的距离超出范围"},
                      例{补类::b19, (int64_t(1) << 20) + 4, 0, "原生后端内部错误:B.cond 到标签「当结#7」的距离超出范围"},
                      例{补类::b26, 0x10, 0x22, "原生后端内部错误:标签「当结#7」不在指令边界上"}}) {
    夹具 t(c.位 + 16);
    t.置字(c.位, 0x14000000);
    标签 L = t.e.标.取("当结#7");
    if (c.标位 >= 0) t.e.标.落(L, c.标位);
    t.e.待补 = {{c.类, c.位, L}};
    EXPECT_EQ(错误文本([&] { t.e.回填(); }), c.消息);
    EXPECT_EQ(t.字(c.位), 0x14000000u) << c.消息;
  }
  // Records before the failing one stay patched.
  夹具 t(32);
  t.置字(0, 0x14000000);
  t.e.待补 = {{补类::b26, 0, t.落("a", 16)}, {补类::b26, 4, t.e.标.取("缺")}};
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端:未定义的标签「缺」");
  EXPECT_EQ(t.字(0), 0x14000004u);
  // A record outside the code.
  t.e.待补 = {{补类::b26, 32, t.e.标.查("a")}};
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端:字节缓冲回填越界");
  t.e.待补 = {{补类::帧64, 20, 无标签, 0, 64}};
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端:字节缓冲回填越界");
}

// Executables: the data pool follows the code at the next multiple of 16,
// the code follows the 头长 header bytes at 0x400000.
TEST(A64Backpatch, ExecutableAddresses) {
  struct 例 {
    int64_t 头长, 码长;
    补类 类;
    int64_t 偏, 标位, 值;
    int r;
    const char* 字;
  };
  for (const 例& c : {
           例{176, 1000, 补类::abs64, 0, 0, 0, 0, "d2809400 f2a00800 f2c00000 f2e00000"},   // 0x4004a0
           例{512, 1000, 补类::abs64, 0, 0, 0, 0, "d280be00 f2a00800 f2c00000 f2e00000"},   // 0x4005f0
           例{176, 1008, 补类::abs64, 8, 0, 0, 0, "d2809500 f2a00800 f2c00000 f2e00000"},   // no gap: 0x4004a8
           例{176, 64, 补类::abs64code, 0, 0, 0, 5, "d2801605 f2a00805 f2c00005 f2e00005"}, // 0x4000b0
           例{176, 64, 补类::abs64code, 0, 0x24, 0, 5, "d2801a85 f2a00805 f2c00005 f2e00005"},
           例{176, 64, 补类::帧64, 0, 0, 64, 9, "d2800809 f2a00009 f2c00009 f2e00009"},
           例{176, 64, 补类::帧64, 0, 0, 0x12340, 9, "d2846809 f2a00029 f2c00009 f2e00009"},
           例{176, 64, 补类::帧64, 0, 0, 0x123456789abcdef0, 30, "d29bde1e f2b3579e f2cacf1e f2e2469e"},
       }) {
    夹具 t(c.码长);
    t.e.头长 = c.头长;
    t.置四字(16, c.r);
    t.e.待补 = {{c.类, 16, t.落("目标", c.标位), c.偏, c.值}};
    t.e.回填();
    EXPECT_EQ(t.四字(16), c.字) << a64::补类名(c.类) << " 头长 " << c.头长 << " 码长 " << c.码长;
  }
  夹具 t(64);
  EXPECT_EQ(t.e.可执行回填地址().代码基, 0x4000b0);
  EXPECT_EQ(t.e.可执行回填地址().数据基, 0x4000f0);
  EXPECT_EQ(t.e.可执行回填地址().全局基, 0x10000000);
  // A shared-library record cannot be resolved in an executable.
  t.置四字(0, 10);
  t.e.待补 = {{补类::globalpic, 0, 无标签, 0x9000}};
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端内部错误:可执行文件不能有 globalpic 待补");
  EXPECT_EQ(t.四字(0), "d280000a f2a0000a f2c0000a f2e0000a");
}

// Shared libraries: the three address kinds become ADRP + ADD + NOP + NOP on
// the MOVZ's register; code lies at 0x200.
TEST(A64Backpatch, SharedLibraryAddresses) {
  struct 例 {
    int64_t 位;
    补类 类;
    int64_t 偏, 标位;
    int r;
    const char* 字;
  };
  for (const 例& c : {
           例{0x100, 补类::abs64, 0x18, 0, 3, "b0000003 91092063 d503201f d503201f"},
           例{0x5000, 补类::abs64code, 0, 0, 0, "f0ffffc0 91080000 d503201f d503201f"},  // page delta -5
           例{0x40, 补类::globalpic, 0x9008, 0, 10, "d000006a 9100214a d503201f d503201f"},  // 0xe008
       }) {
    夹具 t(c.位 + 16, true);
    t.置四字(c.位, c.r);
    t.e.待补 = {{c.类, c.位, t.落("目标", c.标位), c.偏}};
    t.e.回填(共享布局);
    EXPECT_EQ(t.四字(c.位), c.字) << a64::补类名(c.类);
    t.e.回填(共享布局);
    EXPECT_EQ(t.四字(c.位), c.字) << a64::补类名(c.类) << " resolved twice";
  }
  // 帧64 and branches resolve as in executables.
  夹具 t(32, true);
  t.置四字(0, 9);
  t.置字(16, 0x94000000);
  t.e.待补 = {{补类::帧64, 0, 无标签, 0, 96}, {补类::b26, 16, t.落("f", 0)}};
  t.e.回填(共享布局);
  EXPECT_EQ(t.四字(0), "d2800c09 f2a00009 f2c00009 f2e00009");
  EXPECT_EQ(t.字(16), 0x97fffffcu);
  // Without a layout there are no addresses for a shared library.
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端内部错误:ELF 共享库回填须给出布局地址");
}

// Page distances of exactly ±2^20 pages minus one bound the ADRP reach.
TEST(A64Backpatch, AdrpReach) {
  struct 例 {
    int64_t 全局基;
    bool 可达;
  };
  const int64_t 页 = 4096;
  for (const 例& c : {例{0xfffff * 页, true}, 例{0xfffff * 页 + 0xfff, true}, 例{0x100000 * 页, false},
                      例{-0x100000 * 页, true}, 例{-0x100000 * 页 - 1, false}}) {
    夹具 t(16, true);  // the site lies on page 0 (0x200)
    t.置四字(0, 1);
    t.e.待补 = {{补类::globalpic, 0, 无标签, 0}};
    std::string 错 = 错误文本([&] { t.e.回填(a64编码器::共享库回填地址(0, c.全局基)); });
    EXPECT_EQ(错, c.可达 ? "(no error)" : "共享库:地址距离超过 ARM64 ADRP 相对寻址范围") << c.全局基;
  }
}

// Code generated through the encoder's own forms, resolved and judged by
// objdump: branch targets are the labels' addresses, and the address loads
// give the data, code and global-area addresses.
TEST(A64Backpatch, ResolvedCodeAgainstObjdump) {
  A64_需要OBJDUMP();
  for (bool 共享库 : {false, true}) {
    a64编码器 e;
    e.共享库 = 共享库;
    标签 前 = e.新标号("前"), 后 = e.新标号("后"), 函 = e.标.取("fn:主:f");
    e.落标(前);
    e.条件跳(a64::LT, 后);          // 0, 4
    e.跳(前);                       // 8
    e.调用(函);                     // 12
    e.移数据绝对(2, e.加串("中文"));  // 16
    e.加串("x");
    int64_t 串x = e.加串("x");
    e.移数据绝对(3, 串x);  // 32
    e.移代码绝对(4, 函);   // 48
    e.移全局基(5, 0x9000);  // 64
    e.落标(后);
    e.返回指令();
    e.落标(函);
    e.返回指令();
    const int64_t 码长 = e.码.缓长();
    const a64::回填地址 地址 = 共享库 ? a64编码器::共享库回填地址(0x200 + 生成abi::对齐16(码长), 0x7000)
                                    : e.可执行回填地址();
    e.回填(地址);
    auto 行们 = 反汇编(字们(e.码), 地址.代码基);
    auto 码址 = [&](标签 L) {
      char b[32];
      std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(地址.代码基 + e.标.位置(L)));
      return std::string(b);
    };
    EXPECT_EQ(行们[1], "b " + 码址(后));
    EXPECT_EQ(行们[2], "b " + 码址(前));
    EXPECT_EQ(行们[3], "bl " + 码址(函));
    // The value each four-word load leaves in its register.
    auto 载入值 = [&](size_t i, int r) -> std::optional<int64_t> {
      std::span<const std::string> s(行们.data() + i, 4);
      if (!共享库) return 常量值(s, r);
      std::smatch m1, m2;
      static const std::regex adrp(R"(adrp (x\d+), 0x([0-9a-f]+))"), add(R"(add (x\d+), (x\d+), #0x([0-9a-f]+))");
      if (!std::regex_match(s[0], m1, adrp) || !std::regex_match(s[1], m2, add) || m1[1] != X(r) || m2[1] != X(r) ||
          m2[2] != X(r) || s[2] != "nop" || s[3] != "nop")
        return std::nullopt;
      return static_cast<int64_t>(std::stoull(m1[2].str(), nullptr, 16) + std::stoull(m2[3].str(), nullptr, 16));
    };
    EXPECT_EQ(载入值(4, 2), 地址.数据基) << 共享库;
    EXPECT_EQ(载入值(8, 3), 地址.数据基 + 串x) << 共享库;
    EXPECT_EQ(载入值(12, 4), 地址.代码基 + e.标.位置(函)) << 共享库;
    if (共享库) {
      EXPECT_EQ(载入值(16, 5), 地址.全局基 + 0x9000);
    } else {
      EXPECT_EQ(常量值(std::span(行们).subspan(16, 2), 5), 地址.全局基 + 0x9000);
    }
  }
}
