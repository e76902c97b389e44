// Back-patching: every fixup kind in every output, the addresses of the
// image layouts, and the references an output cannot carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "backend/chunked.h"
#include "backend/x86/condition_codes.h"
#include "backend/x86/messages.h"
#include "backend/x86/encoder.h"
#include "support/compile_error.h"
#include "error_text_util.h"
#include "x86_test_util.h"

using namespace x86测试;

namespace {

// An encoder whose code and data are zero bytes of the given lengths.
struct 夹具 {
  x86编码器 e;
  夹具(const char* 目标, int64_t 码长, int64_t 数据长, bool 共享库 = false) : e(目标) {
    e.共享库 = 共享库;
    e.码.补零到(码长);
    e.数据.补零到(数据长);
  }
  标签 落(const char* 名, int64_t 位) {
    标签 L = e.标.取(名);
    e.标.落(L, 位);
    return L;
  }
  std::string 字段(int64_t 位, int 宽) const { return 十六(std::span(e.码.字节()).subspan(static_cast<size_t>(位), static_cast<size_t>(宽))); }
};

constexpr const char* LINUX = "x86_64-linux-gnu";
constexpr const char* WINDOWS = "x86_64-windows-gnu";

}  // namespace

TEST(X86Backpatch, RelativeFixups) {
  夹具 t(LINUX, 0x200, 0);
  标签 a = t.落("a", 0), b = t.落("b", 0x100);
  t.e.相对回填 = {{0x20, a}, {0x10, b}};
  t.e.回填();
  EXPECT_EQ(t.字段(0x20, 4), "DC FF FF FF");
  EXPECT_EQ(t.字段(0x10, 4), "EC 00 00 00");
  EXPECT_EQ(t.e.码.缓长(), 0x200);
}

TEST(X86Backpatch, UndefinedLabels) {
  夹具 t(LINUX, 0x40, 0);
  标签 a = t.落("a", 0);
  t.e.相对回填 = {{0x20, a}, {0x10, t.e.标.取("当结#7")}};
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端:未定义的标签「当结#7」");
  EXPECT_EQ(t.字段(0x20, 4), "DC FF FF FF");  // patched before the error

  for (补类 k : {补类::codeabs64, 补类::codeabs32}) {
    夹具 u(LINUX, 0x40, 0);
    u.e.待补 = {{k, 8, 0, u.e.标.取("fn:m:f")}};
    EXPECT_EQ(错误文本([&] { u.e.回填(); }), "原生后端:未定义的标签「fn:m:f」") << 补类名(k);
  }
  夹具 s(LINUX, 0x40, 0, true);
  s.e.待补 = {{补类::coderel32, 8, 0, s.e.标.取("rt分配")}};
  EXPECT_EQ(错误文本([&] { s.e.回填(x86编码器::共享库回填地址(0x1000, 0x8000)); }),
            "原生后端:未定义的标签「rt分配」");
}

// A jump list long enough to be filled in pieces on several threads gives
// the bytes of the one-thread fill, and of two failing jumps in different
// pieces the one earlier in the list reports, on any job count.
TEST(X86Backpatch, LongListsInPieces) {
  const char* 旧 = std::getenv("TKC_COMPILE_JOBS");
  const std::string 旧值 = 旧 ? 旧 : "";
  const int64_t n = 3 * static_cast<int64_t>(分段::并行门槛);
  auto 填 = [&](const char* 数, bool 坏) {
    ::setenv("TKC_COMPILE_JOBS", 数, 1);
    夹具 t(LINUX, 8 * n, 0);
    std::vector<标签> 标们;
    for (int64_t k = 0; k < 64; ++k) 标们.push_back(t.落(("目标#" + std::to_string(k + 1)).c_str(), 8 * ((k * 7919) % n)));
    标签 远1 = t.落("远一", int64_t(1) << 33), 远2 = t.落("远二", int64_t(1) << 34);
    for (int64_t i = 0; i < n; ++i) t.e.相对回填.push_back({8 * i + 1, 标们[static_cast<size_t>(i % 64)]});
    if (坏) {
      t.e.相对回填[static_cast<size_t>(n * 3 / 4)].标 = 远1;
      t.e.相对回填[static_cast<size_t>(n / 3)].标 = 远2;
    }
    std::string 错 = 错误文本([&] { t.e.回填(); });
    return std::make_pair(错, 坏 ? std::vector<uint8_t>() : t.e.码.字节());
  };
  const auto 一 = 填("1", false), 多 = 填("4", false);
  EXPECT_EQ(一.first, "(no error)");
  EXPECT_EQ(多.first, "(no error)");
  EXPECT_TRUE(一.second == 多.second);
  for (const char* 数 : {"1", "3", "8"}) EXPECT_EQ(填(数, true).first, x86消息::相对距离超范围("远二")) << 数;
  if (旧) ::setenv("TKC_COMPILE_JOBS", 旧值.c_str(), 1);
  else ::unsetenv("TKC_COMPILE_JOBS");
}

TEST(X86Backpatch, PEAddressesAndRelocations) {
  for (bool dll : {false, true}) {
    夹具 t(WINDOWS, 0x1234, 0x100, dll);
    标签 f = t.落("fn:m:f", 0x40);
    t.e.待补 = {{补类::abs64, 0x100, 0x10},
                {补类::iat64, 0x110, 0, 无标签, 3},
                {补类::global64, 0x120, 0x8050},
                {补类::codeabs64, 0x130, 0, f}};
    auto 重定位 = t.e.回填();
    EXPECT_EQ(t.字段(0x100, 8), "10 5D 00 40 01 00 00 00");
    EXPECT_EQ(t.字段(0x110, 8), "58 52 00 40 01 00 00 00");
    EXPECT_EQ(t.字段(0x120, 8), "50 E0 00 40 01 00 00 00");  // global area at RVA 0x6000
    EXPECT_EQ(t.字段(0x130, 8), "40 10 00 40 01 00 00 00");
    EXPECT_EQ(重定位, (std::vector<int64_t>{0x100, 0x110, 0x120, 0x130}));
    // A second run writes the same bytes and the same list.
    auto 前 = t.e.码.字节();
    EXPECT_EQ(t.e.回填(), 重定位);
    EXPECT_EQ(t.e.码.字节(), 前);

    for (补类 k : {补类::abs32, 补类::codeabs32}) {
      夹具 u(WINDOWS, 0x100, 0, dll);
      u.e.待补 = {{k, 0x10, 0, u.落("L", 0)}};
      EXPECT_EQ(错误文本([&] { u.e.回填(); }), "原生后端内部错误:PE 不支持 32 位绝对地址(无法重定位)");
    }
  }
}

TEST(X86Backpatch, ELFExecutableAddresses) {
  夹具 t(LINUX, 0x1234, 0x10);
  标签 f = t.落("fn:m:f", 0x40);
  t.e.待补 = {{补类::abs64, 0x100, 0x10},
              {补类::codeabs64, 0x110, 0, f},
              {补类::codeabs32, 0x120, 0, f},
              {补类::abs32, 0x130, 0x10}};
  EXPECT_TRUE(t.e.回填().empty());
  EXPECT_EQ(t.字段(0x100, 8), "00 13 40 00 00 00 00 00");
  EXPECT_EQ(t.字段(0x110, 8), "F0 00 40 00 00 00 00 00");
  EXPECT_EQ(t.字段(0x120, 4), "F0 00 40 00");
  EXPECT_EQ(t.字段(0x130, 4), "00 13 40 00");

  夹具 d(LINUX, 0x1234, 0);
  d.e.动态链接 = true;
  d.e.头长 = 512;
  d.e.待补 = {{补类::codeabs64, 0x110, 0, d.落("fn:m:f", 0x40)}};
  d.e.回填();
  EXPECT_EQ(d.字段(0x110, 8), "40 02 40 00 00 00 00 00");

  // A 32-bit absolute field whose address does not fit is refused.
  夹具 h(LINUX, 0x100, 0);
  h.e.待补 = {{补类::abs32, 0x10, 0}};
  回填地址 远 = h.e.标准回填地址();
  远.数据基 = 0x100000000;
  EXPECT_EQ(错误文本([&] { h.e.回填(远); }), "原生后端内部错误:32 位绝对地址超出范围");
}

TEST(X86Backpatch, ELFSharedObject) {
  夹具 t(LINUX, 0x1234, 0x40, true);
  标签 L = t.落("L", 0x100);
  t.e.待补 = {{补类::datarel32, 0x100, 0x20}, {补类::coderel32, 0x10, 0, L}, {补类::globalrel32, 0x20, -0x3E00 + 8}};
  t.e.相对回填 = {{0x30, L}};
  const int64_t 数据起 = 0x200 + 0x1240, 全局 = 0x8000;
  EXPECT_TRUE(t.e.回填(x86编码器::共享库回填地址(数据起, 全局)).empty());
  EXPECT_EQ(t.字段(0x100, 4), "5C 11 00 00");
  EXPECT_EQ(t.字段(0x10, 4), "EC 00 00 00");  // the same as a relative fixup
  EXPECT_EQ(t.字段(0x30, 4), "CC 00 00 00");
  // 0x8000 - 0x3E00 + 8 - (0x200 + 0x20 + 4)
  EXPECT_EQ(t.字段(0x20, 4), "E4 3F 00 00");

  // The shared object's addresses come from its layout.
  EXPECT_EQ(错误文本([&] { t.e.回填(); }), "原生后端内部错误:ELF 共享库回填须给出布局地址");

  for (补类 k : {补类::abs64, 补类::abs32, 补类::codeabs64, 补类::codeabs32, 补类::iat64, 补类::global64}) {
    夹具 u(LINUX, 0x100, 0, true);
    u.e.待补 = {{k, 0x10, 0, u.落("L", 0)}};
    EXPECT_EQ(错误文本([&] { u.e.回填(x86编码器::共享库回填地址(0x300, 0x4000)); }),
              "原生后端内部错误:ELF 共享库包含不能迁移的绝对地址")
        << 补类名(k);
  }
}

TEST(X86Backpatch, RipRelativeReach) {
  // The field ends at 0x200 + 0x10 + 4; the distance is the target minus that.
  const int64_t 尾 = 0x200 + 0x14;
  struct 行 {
    int64_t 距离;
    bool 可;
  };
  for (行 r : {行{INT32_MAX, true}, {INT32_MIN, true}, {int64_t(INT32_MAX) + 1, false}, {int64_t(INT32_MIN) - 1, false}}) {
    for (补类 k : {补类::datarel32, 补类::globalrel32}) {
      夹具 t(LINUX, 0x40, 0, true);
      t.e.待补 = {{k, 0x10, 0}};
      回填地址 a = x86编码器::共享库回填地址(尾 + r.距离, 尾 + r.距离);
      if (r.可) {
        t.e.回填(a);
        EXPECT_EQ(static_cast<int32_t>(t.e.码.读32(0x10)), r.距离);
      } else {
        EXPECT_EQ(错误文本([&] { t.e.回填(a); }), "共享库:地址距离超过 x86_64 RIP 相对寻址范围");
      }
    }
  }
  // A jump or call that cannot reach its label is an internal error, never truncated.
  夹具 j(LINUX, 0x40, 0);
  标签 L = j.e.标.取("远");
  j.e.标.落(L, int64_t(1) << 32);
  j.e.相对回填 = {{0x10, L}};
  EXPECT_EQ(错误文本([&] { j.e.回填(); }), "原生后端内部错误:到标签「远」的 32 位相对距离超出范围");
}

TEST(X86Backpatch, EmptyListsAndFieldBounds) {
  夹具 t(WINDOWS, 0x10, 0);
  EXPECT_TRUE(t.e.回填().empty());
  EXPECT_EQ(t.e.码.字节(), std::vector<uint8_t>(0x10, 0));

  夹具 u(LINUX, 0x10, 0);
  u.e.待补 = {{补类::abs64, 0x0C, 0}};
  EXPECT_EQ(错误文本([&] { u.e.回填(); }), "原生后端:字节缓冲回填越界");
}

// A small program through the encoder and back-patching, read back by
// objdump: every jump and call lands on its label, and the absolute
// operands hold the image addresses.
TEST(X86Backpatch, ResolvedProgramAgreesWithObjdump) {
  if (!有objdump()) GTEST_SKIP() << "objdump not installed";
  for (const char* 目标 : {LINUX, WINDOWS}) {
    x86编码器 e(目标);
    标签 顶 = e.新标号("顶");
    标签 尾 = e.新标号("尾");
    e.落标(顶);
    std::vector<std::string> 期;
    std::vector<int64_t> 位;
    auto 记 = [&](std::string s) {
      位.push_back(e.码.缓长());
      期.push_back(std::move(s));
    };
    const char* 名[] = {"jo", "jno", "jb", "jae", "je", "jne", "jbe", "ja",
                        "js", "jns", "jp", "jnp", "jl", "jge", "jle", "jg"};
    for (int cc = 0; cc < 16; ++cc) {
      记("");
      e.指令_条件跳(cc, cc % 2 ? 顶 : 尾);
    }
    记("");
    e.指令_调用(尾);
    记("");
    e.指令_跳(顶);
    int64_t 串 = e.加串("中文");
    记("");
    e.指令_绝对(x86::rdx, 串);
    记("");
    e.指令_代码绝对(x86::r9, 尾);
    记("");
    e.指令_取全局(x86::rax, 0x8078);
    e.落标(尾);
    记("");
    e.指令_暂停();

    const auto& 重定位 = e.回填();
    回填地址 a = e.标准回填地址();
    auto hex = [](int64_t v) { return 立即(v); };
    int64_t 尾位 = e.标.位置(尾), 顶位 = e.标.位置(顶);
    for (int cc = 0; cc < 16; ++cc) 期[cc] = std::string(名[cc]) + " " + hex(cc % 2 ? 顶位 : 尾位);
    期[16] = "call " + hex(尾位);
    期[17] = "jmp " + hex(顶位);
    期[18] = "movabs rdx," + hex(a.数据基 + 串);
    期[19] = "movabs r9," + hex(a.代码基 + 尾位);
    期[20] = e.是PE() ? "movabs rcx," + hex(a.全局基 + 0x8078) + "; mov rax,QWORD PTR [rcx]"
                      : "movabs rcx,0x10008078; mov rax,QWORD PTR [rcx]";
    期[21] = "pause";
    位.push_back(e.码.缓长());

    对照 t;
    for (size_t i = 0; i + 1 < 位.size(); ++i)
      t.加(std::string(目标) + " #" + std::to_string(i),
           std::vector<uint8_t>(e.码.字节().begin() + 位[i], e.码.字节().begin() + 位[i + 1]), 期[i]);
    // The cases cover the buffer from offset 0, so objdump's addresses are code offsets.
    t.核对();
    if (e.是PE()) {
      EXPECT_EQ(重定位.size(), 3u);  // data, code and global addresses
    }
  }
}
