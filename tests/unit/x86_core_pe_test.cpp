// The Windows routine set: its layout and exact bytes, and the routines run
// in this process with the kernel32 import slots served by stand-ins that
// keep the Win64 convention (console and file writes, VirtualAlloc arenas,
// ExitProcess), beside the runtime-function stand-ins of x86_core_util.h.
#include <sys/mman.h>

#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "image/layout.h"
#include "frontend/builtin_names.h"
#include "support/compile_error.h"
#include "x86_core_util.h"
#include "x86_test_util.h"

using namespace 核心测试;
using x86测试::十六;

namespace {

const std::string PE = "x86_64-windows-gnu";

std::string 零(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " 00" : "00";
  return s;
}
const std::string Z8 = 零(8);

std::string 段(const x86编码器& e, int64_t 起, int64_t 长) {
  return 十六(std::span(e.码.字节()).subspan(static_cast<size_t>(起), static_cast<size_t>(长)));
}

int64_t 位(const x86编码器& e, std::string_view 名) {
  auto p = e.标.位置(名);
  EXPECT_TRUE(p.has_value()) << 名;
  return p.value_or(-1);
}

// The offset of the only local label with this base name.
int64_t 局部位(const x86编码器& e, std::string_view 基名) {
  int64_t 找到 = -1;
  for (标签 L : e.标.落序()) {
    const std::string_view n = e.标.名(L);
    if (n.size() > 基名.size() && n.compare(0, 基名.size(), 基名) == 0 && n[基名.size()] == '#') {
      EXPECT_EQ(找到, -1) << "several labels " << 基名;
      找到 = e.标.位置(L);
    }
  }
  EXPECT_GE(找到, 0) << 基名;
  return 找到;
}

void 落未定(x86编码器& e, int64_t 位置) {
  for (uint32_t i = 0; i < e.标.个数(); ++i)
    if (e.标.位置(标签{i}) < 0) e.标.落(标签{i}, 位置);
}

struct 挂钩记录 : x86运行时挂钩 {
  std::vector<std::pair<std::string, int64_t>> 次们;
  void 库登记映射(x86编码器& e, int r) override {
    EXPECT_EQ(r, r13);
    次们.push_back({"登记映射", e.码.缓长()});
  }
  void 库跳过堆头(x86编码器& e, int64_t g) override {
    EXPECT_EQ(g, 全局_PE堆顶);
    次们.push_back({"跳过堆头", e.码.缓长()});
  }
  void 库未捕获(x86编码器& e) override { 次们.push_back({"未捕获", e.码.缓长()}); }
};

struct 行 {
  const char* 名;
  int64_t 长;
};
// The routines in their order with their sizes; rt分配 includes its
// growth and out-of-memory code.
std::vector<行> 布局(bool 输出值, bool 共享) {
  std::vector<行> r = {{"rt写串", 445}, {"rt错误写串", 445}, {"rt空格", 15}, {"rt换行", 15},
                       {"rt布尔", 39},  {"rt整数", 160},     {"rt真值", 157}};
  if (输出值) r.push_back({"rt输出值", 168});
  // The running allocation total takes 17 bytes.  The shared form adds the
  // chunk size of the first arena (6 bytes) and
  // the header room of a growth arena (4); the chunk-list steps are the
  // hook's, empty here.
  for (行 x : std::initializer_list<行>{{"rt分配", 共享 ? 697 : 687}, {"rt错误值", 40}, {"rt类型错", 20},
                                        {"rt除零", 20},                 {"rt模零", 20},   {"rt溢出", 20},
                                        {"rt抛出", 共享 ? 89 : 125}})
    r.push_back(x);
  return r;
}

}  // namespace

TEST(X86CorePE, OrderAndSizes) {
  for (bool 共享 : {false, true})
    for (bool 输出值 : {true, false}) {
      SCOPED_TRACE(std::string(共享 ? "shared library" : "executable") + (输出值 ? " with rt输出值" : ""));
      x86编码器 e(PE);
      e.共享库 = 共享;
      生成运行时(e, 输出值);
      int64_t 期 = 0;
      for (const 行& r : 布局(输出值, 共享)) {
        EXPECT_EQ(位(e, r.名), 期) << r.名;
        期 += r.长;
      }
      EXPECT_EQ(e.码.缓长(), 期);
      if (!输出值) {
        EXPECT_EQ(e.标.查("rt输出值"), 无标签);
      }
      // No routine stores a line into a frame: no 48 C7 45 C0 anywhere.
      EXPECT_EQ(段(e, 0, e.码.缓长()).find("48 C7 45 C0"), std::string::npos);
    }
  // The executable set ends with the call of ExitProcess.
  x86编码器 e(PE);
  生成运行时(e, true);
  EXPECT_EQ(段(e, e.码.缓长() - 5, 5), "48 8B 00 FF D0");
  EXPECT_EQ(e.待补.back().类, 补类::iat64);
  EXPECT_EQ(e.待补.back().槽, 2);
}

TEST(X86CorePE, LocalLabels) {
  x86编码器 e(PE);
  生成运行时(e, true);
  const int64_t 真 = 位(e, "rt真值");
  const std::pair<const char*, int64_t> 真标[] = {{"真值空", 0x45}, {"真值数", 0x4B}, {"真值串", 0x55}, {"真值组", 0x62},
                                                 {"真值典", 0x6F}, {"真值一", 0x7F}, {"真值浮", 0x89}};
  for (auto [名, 偏] : 真标) EXPECT_EQ(局部位(e, 名) - 真, 偏) << 名;
  EXPECT_EQ(局部位(e, "布尔假") - 位(e, "rt布尔"), 0x18);
  EXPECT_EQ(局部位(e, "无处理") - 位(e, "rt抛出"), 89);
  // The two writers make their own three labels each.
  int 写串标 = 0;
  for (标签 L : e.标.落序())
    if (e.标.名(L).rfind("写串", 0) == 0) ++写串标;
  EXPECT_EQ(写串标, 6);
  // PE堆有 and PE堆取 mark the same place, the fit test.
  EXPECT_EQ(局部位(e, "PE堆有"), 局部位(e, "PE堆取"));
}

TEST(X86CorePE, ExactBytes) {
  x86编码器 e(PE);
  生成运行时(e, true);

  // The string writer, fields still zero.
  const std::string 准备 = "48 89 E3 48 83 EC 60 48 83 E4 F0";
  const std::string 调 = "48 B8 " + Z8 + " 48 8B 00 FF D0";
  const std::string 写字节 = "48 B9 " + Z8 + " 48 8B 09 4C 89 F2 4D 89 F8 49 B9 " + Z8 + " 48 C7 44 24 20 00 00 00 00 " + 调;
  const std::string 写串 =
      "41 56 41 57 4C 8B 3A 4C 8D 72 10 " + 准备 + " 48 B9 " + Z8 + " 48 8B 09 48 BA " + Z8 + " " + 调 +
      " 85 C0 48 89 DC 0F 84 00 00 00 00 " + 准备 +
      " B9 00 00 00 00 4C 89 FA 48 83 C2 01 48 D1 E2 41 B8 00 30 00 00 41 B9 04 00 00 00 " + 调 +
      " 48 89 DC 48 85 C0 0F 84 00 00 00 00 48 89 C2 " + 准备 +
      " 48 89 54 24 48 B9 E9 FD 00 00 BA 00 00 00 00 4D 89 F0 4D 89 F9 48 8B 44 24 48 48 89 44 24 20 4C 89 F8 "
      "48 83 C0 01 48 89 44 24 28 " + 调 + " 85 C0 0F 84 00 00 00 00 89 C0 49 89 C0 48 B9 " + Z8 +
      " 48 8B 09 48 8B 54 24 48 49 B9 " + Z8 + " 48 C7 44 24 20 00 00 00 00 " + 调 + " 85 C0 0F 85 00 00 00 00 " +
      写字节 + " 48 8B 4C 24 48 BA 00 00 00 00 41 B8 00 80 00 00 " + 调 + " 48 89 DC 41 5F 41 5E C3 " + 准备 +
      " " + 写字节 + " 48 89 DC 41 5F 41 5E C3";
  EXPECT_EQ(段(e, 0, 445), 写串);
  EXPECT_EQ(段(e, 位(e, "rt错误写串"), 445), 写串);
  EXPECT_EQ(段(e, 位(e, "rt空格"), 15), "48 BA " + Z8 + " E9 00 00 00 00");
  EXPECT_EQ(段(e, 位(e, "rt布尔"), 39),
            "48 85 FF 0F 84 00 00 00 00 48 BA " + Z8 + " E9 00 00 00 00 48 BA " + Z8 + " E9 00 00 00 00");

  // The writer's fixups: the handle word four times, the mode word, the
  // written word three times; slots 13, 3, 15, 35, 1, 52, 1.
  std::vector<int64_t> 全局, 槽;
  for (const 待补项& f : e.待补) {
    if (f.位 >= 445) break;
    if (f.类 == 补类::global64) 全局.push_back(f.偏);
    if (f.类 == 补类::iat64) 槽.push_back(f.槽);
  }
  EXPECT_EQ(全局, (std::vector<int64_t>{0xE8, 0x198, 0xE8, 0x1E8, 0xE8, 0x1E8, 0xE8, 0x1E8}));
  EXPECT_EQ(槽, (std::vector<int64_t>{13, 3, 15, 35, 1, 52, 1}));
  EXPECT_EQ(std::count_if(e.相对回填.begin(), e.相对回填.end(), [](const 相对项& r) { return r.位 < 445; }), 4);

  EXPECT_EQ(段(e, 位(e, "rt抛出"), 125),
            "48 83 EC 20 48 89 44 24 08 48 89 54 24 18 B8 01 00 00 00 48 89 04 24 48 89 44 24 10 "
            "E8 00 00 00 00 48 83 C4 20 E8 00 00 00 00 48 89 D0 48 85 C0 0F 84 00 00 00 00 "
            "48 83 EC 10 48 89 04 24 E8 00 00 00 00 48 8B 04 24 48 83 C4 10 48 8B 60 10 48 8B 68 08 "
            "48 8B 40 18 FF E0 E8 00 00 00 00 " + 准备 + " B9 01 00 00 00 " + 调);

  // After back-patching: displacements inside the set, addresses of the
  // areas.  Global area at G, import slots at I.
  const int64_t G = 0x140300000, I = 0x140202240;
  auto 址 = [](int64_t v) {
    std::string s;
    for (int i = 0; i < 8; ++i) s += (i ? " " : "") + 十六(std::vector<uint8_t>{uint8_t(v >> (8 * i))});
    return s;
  };
  落未定(e, 0);
  e.回填({0x140001000, 0x140202D00, G, I});
  EXPECT_EQ(段(e, 位(e, "rt整数"), 160),
            "48 83 EC 30 4C 8D 44 24 2F 48 89 F8 45 31 C9 48 85 C0 0F 89 09 00 00 00 41 B9 01 00 00 00 "
            "48 F7 D8 48 C7 C1 0A 00 00 00 48 31 D2 48 F7 F1 80 C2 30 49 FF C8 41 88 10 48 85 C0 "
            "0F 85 E8 FF FF FF 45 85 C9 0F 84 07 00 00 00 49 FF C8 41 C6 00 2D 4C 89 C2 48 8D 4C 24 2F "
            "48 29 D1 49 89 C8 " + 准备 + " 49 B9 " + 址(G + 0x1E8) + " 48 C7 44 24 20 00 00 00 00 48 B9 " +
                址(G + 0xE8) + " 48 8B 09 48 B8 " + 址(I + 8) + " 48 8B 00 FF D0 48 89 DC 48 83 C4 30 C3");
  EXPECT_EQ(段(e, 位(e, "rt真值"), 157),
            "83 F8 0A 0F 84 3C 00 00 00 83 F8 01 0F 84 39 00 00 00 83 F8 02 0F 84 30 00 00 00 "
            "83 F8 03 0F 84 31 00 00 00 83 F8 04 0F 84 35 00 00 00 83 F8 05 0F 84 39 00 00 00 "
            "83 F8 06 0F 84 4A 00 00 00 B8 01 00 00 00 C3 B8 00 00 00 00 C3 48 85 D2 0F 95 C0 0F B6 C0 C3 "
            "48 8B 0A 48 85 C9 0F 95 C0 0F B6 C0 C3 48 8B 0A 48 85 C9 0F 95 C0 0F B6 C0 C3 "
            "48 8B 0A 48 85 C9 0F 85 04 00 00 00 48 8B 4A 18 48 85 C9 0F 95 C0 0F B6 C0 C3 "
            "66 48 0F 6E C2 66 0F EF C9 66 0F 2E C1 0F 95 C0 0F B6 C0 C3");
  EXPECT_EQ(段(e, 位(e, "rt输出值"), 63),
            "83 F8 01 0F 84 56 00 00 00 83 F8 02 0F 84 55 00 00 00 83 F8 03 0F 84 54 00 00 00 "
            "83 F8 04 0F 84 50 00 00 00 83 F8 05 0F 84 47 00 00 00 83 F8 06 0F 84 3E 00 00 00 "
            "83 F8 07 0F 84 35 00 00 00");
  EXPECT_EQ(段(e, 位(e, "rt输出值") + 116, 42),
            "48 83 EC 20 48 89 04 24 48 89 54 24 08 B8 01 00 00 00 48 89 44 24 10 BA 00 00 00 00 "
            "48 89 54 24 18 E8 " + 十六(std::span(e.码.字节()).subspan(位(e, "rt输出值") + 150, 4)) +
                " 48 83 C4 20");
  const int64_t 错 = 位(e, "rt错误值");
  EXPECT_EQ(段(e, 错, 40), "83 F8 03 0F 85 1F 00 00 00 48 B9 " + 址(G + 0x18) + " 48 89 01 48 B9 " + 址(G + 0x20) +
                               " 48 89 11 E9 50 00 00 00");
  const int64_t 跳[] = {0x3C, 0x28, 0x14, 0x00};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(段(e, 错 + 40 + 20 * i, 5), "B8 03 00 00 00");
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(段(e, 错 + 40 + 20 * i + 15, 5), "E9 " + 十六(std::vector<uint8_t>{uint8_t(跳[i])}) + " 00 00 00");
}

// Where rt分配 hands over to the shared-library steps, and what a
// shared library's rt抛出 ends with.
TEST(X86CorePE, SharedLibraryHooks) {
  x86编码器 e(PE);
  e.共享库 = true;
  挂钩记录 h;
  生成运行时(e, false, h);
  ASSERT_EQ(h.次们.size(), 5u);
  const int64_t 空闲跳 = 局部位(e, "PE空闲跳");
  // First arena: after its test, the chunk size into r13; skip the header
  // after the limit is set.
  EXPECT_EQ(h.次们[0], (std::pair<std::string, int64_t>{"登记映射", 空闲跳 + 13 + 3 + 6 + 11 + 5 + 5 + 6 + 6 + 15 + 3 + 3 + 6 + 6}));
  EXPECT_EQ(段(e, h.次们[0].second - 6, 6), "41 BD 00 00 00 04");
  EXPECT_EQ(h.次们[1], (std::pair<std::string, int64_t>{"跳过堆头", h.次们[0].second + 13 + 3 + 7 + 3 + 13}));
  EXPECT_EQ(h.次们[1].second, 局部位(e, "PE堆有"));
  // Growth: the header room, then the same two steps.
  const int64_t 大小 = 局部位(e, "PE堆扩大小");
  EXPECT_EQ(段(e, 大小, 4), "49 83 C5 20");
  EXPECT_EQ(h.次们[2].first, "登记映射");
  EXPECT_EQ(h.次们[2].second, 大小 + 4 + 11 + 5 + 3 + 6 + 6 + 15 + 3 + 3 + 6);
  EXPECT_EQ(h.次们[3], (std::pair<std::string, int64_t>{"跳过堆头", h.次们[2].second + 13 + 3 + 3 + 3 + 13}));
  EXPECT_EQ(h.次们[4], (std::pair<std::string, int64_t>{"未捕获", 局部位(e, "无处理")}));
  EXPECT_EQ(h.次们[4].second, e.码.缓长());
}

TEST(X86CorePE, RuntimeFunctionsReachTheTrimmingHook) {
  struct 记录编码器 : x86编码器 {
    using x86编码器::x86编码器;
    void 裁剪记引用(标签 L) override { 引用.emplace(标.名(L)); }
    std::set<std::string> 引用;
  };
  for (bool 共享 : {false, true})
    for (bool 输出值 : {false, true}) {
      记录编码器 e(PE);
      e.共享库 = 共享;
      生成运行时(e, 输出值);
      std::set<std::string> 期;
      for (const char* n : {"原生_安全点", "原生_取空闲", "原生_登记", "原生_异常值设", "原生_异常头取", "原生_捕获记"})
        期.insert(运行时标(n));
      if (!共享) 期.insert(运行时标("原生_未捕获打印"));
      if (输出值) 期.insert(运行时标("原生_值转串"));
      EXPECT_EQ(e.引用, 期);
    }
}

TEST(X86CorePE, StringWriterSequence) {
  x86编码器 e(PE);
  win写串(e, 0xF0);
  EXPECT_EQ(e.码.缓长(), 445);
  // The body reads its handle from the given word only.
  std::vector<int64_t> 句柄;
  for (const 待补项& f : e.待补)
    if (f.类 == 补类::global64 && f.偏 != 0x198 && f.偏 != 0x1E8) 句柄.push_back(f.偏);
  EXPECT_EQ(句柄, std::vector<int64_t>(4, 0xF0));
}

// The global area of a PE image lies behind its data: the encoder's base
// is the one the image layout gives for the same lengths.
TEST(X86CorePE, GlobalBaseFollowsTheLayout) {
  x86编码器 e(PE);
  生成运行时(e, true);
  for (int i = 0; i < 3; ++i) {
    映像::地址基 基{true, 0, e.码.缓长(), e.数据.缓长()};
    EXPECT_EQ(e.全局基(), 基.全局基());
    EXPECT_EQ(e.标准回填地址().全局基, 基.全局基());
    e.码.补零到(e.码.缓长() + 0x3000);
    e.加串(std::string(5000, 'x') + std::to_string(i));
  }
}

// ---------------------------------------------------------------- run in this process

#if defined(__x86_64__) && defined(__linux__)

namespace {

// Handles the stand-ins know: standard output and error, and a console.
constexpr int64_t 句柄出 = 0x101, 句柄错 = 0x102, 句柄台 = 0x103;

struct 窗记录 {
  int 控制台失败 = 0;        // WriteConsoleW fails while set
  int 拒绝映射 = 0;          // VirtualAlloc refuses while set
  int 未对齐 = 0;            // calls that met a misaligned stack
  int 写文件数 = 0, 写台数 = 0, 转换数 = 0;
  int64_t 上次映射长 = 0, 映射数 = 0, 释放数 = 0;
  std::map<int64_t, int64_t> 映射;  // address → length, until released
  std::u16string 台文;        // what WriteConsoleW received
  std::string 台后备;         // bytes WriteFile wrote to the console
} 窗;

#define 查对齐() \
  if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) & 15) ++窗.未对齐

__attribute__((ms_abi)) int64_t 替GetConsoleMode(int64_t h, uint32_t* 模式) {
  查对齐();
  *模式 = 3;
  return h == 句柄台;
}

__attribute__((ms_abi)) int64_t 替WriteFile(int64_t h, const char* p, uint32_t n, uint32_t* 写, void* 重叠) {
  查对齐();
  ++窗.写文件数;
  if (重叠) return 0;
  if (h == 句柄台) {
    窗.台后备.append(p, n);
  } else if (h == 句柄出 || h == 句柄错) {
    if (::write(h == 句柄出 ? 1 : 2, p, n) != static_cast<ssize_t>(n)) return 0;
  } else {
    return 0;
  }
  *写 = n;
  return 1;
}

// UTF-8 to UTF-16 as the system converts well-formed text; 0 for no input.
__attribute__((ms_abi)) int64_t 替MultiByteToWideChar(uint32_t 页, uint32_t 标志, const uint8_t* s, int32_t n,
                                                     char16_t* d, int32_t 容) {
  查对齐();
  ++窗.转换数;
  if (页 != 65001 || 标志 != 0 || n <= 0) return 0;
  int32_t k = 0;
  for (int32_t i = 0; i < n;) {
    uint32_t c = s[i];
    int 长 = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    c &= 长 == 1 ? 0x7F : 长 == 2 ? 0x1F : 长 == 3 ? 0x0F : 0x07;
    for (int j = 1; j < 长; ++j) c = c << 6 | (s[i + j] & 0x3F);
    i += 长;
    if (c >= 0x10000) {
      if (k + 2 > 容) return 0;
      d[k++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      d[k++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      if (k + 1 > 容) return 0;
      d[k++] = static_cast<char16_t>(c);
    }
  }
  return k;
}

__attribute__((ms_abi)) int64_t 替WriteConsoleW(int64_t h, const char16_t* p, uint32_t n, uint32_t* 写, void* 保留) {
  查对齐();
  ++窗.写台数;
  if (h != 句柄台 || 保留 || 窗.控制台失败) return 0;
  窗.台文.append(p, n);
  *写 = n;
  return 1;
}

__attribute__((ms_abi)) int64_t 替VirtualAlloc(void* 要, uint64_t 长, uint32_t 类, uint32_t 保护) {
  查对齐();
  if (要 || 类 != 0x3000 || 保护 != 4 || 窗.拒绝映射) return 0;
  ++窗.映射数;
  窗.上次映射长 = static_cast<int64_t>(长);
  // Reserved, not committed: pages appear zeroed when first touched.
  void* p = mmap(nullptr, 长, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return 0;
  窗.映射[reinterpret_cast<int64_t>(p)] = static_cast<int64_t>(长);
  return reinterpret_cast<int64_t>(p);
}

__attribute__((ms_abi)) int64_t 替VirtualFree(void* p, uint64_t 长, uint32_t 类) {
  查对齐();
  auto it = 窗.映射.find(reinterpret_cast<int64_t>(p));
  if (长 != 0 || 类 != 0x8000 || it == 窗.映射.end()) return 0;
  munmap(p, static_cast<size_t>(it->second));
  窗.映射.erase(it);
  ++窗.释放数;
  return 1;
}

__attribute__((ms_abi)) void 替ExitProcess(uint32_t 码) { _exit(static_cast<int>(码)); }

// The routine set for a PE image with the stand-ins, back-patched and mapped.
class PE核心机 {
 public:
  static constexpr size_t 全局长 = 0x41000;

  explicit PE核心机(bool 需要输出值 = true) : e(PE) {
    窗 = {};
    槽[1] = reinterpret_cast<void*>(&替WriteFile);
    槽[2] = reinterpret_cast<void*>(&替ExitProcess);
    槽[3] = reinterpret_cast<void*>(&替VirtualAlloc);
    槽[13] = reinterpret_cast<void*>(&替GetConsoleMode);
    槽[15] = reinterpret_cast<void*>(&替MultiByteToWideChar);
    槽[35] = reinterpret_cast<void*>(&替WriteConsoleW);
    槽[52] = reinterpret_cast<void*>(&替VirtualFree);
    生成运行时(e, 需要输出值);
    发替身(e);
    const size_t 码长 = (static_cast<size_t>(e.码.缓长()) + 4095) & ~size_t(4095);
    const size_t 数据长 = (static_cast<size_t>(e.数据.缓长()) + 4095) & ~size_t(4095);
    区_ = std::make_unique<映射区>(nullptr, 码长 + 数据长 + 全局长, PROT_READ | PROT_WRITE | PROT_EXEC, 0);
    if (!区_->p) return;
    代码 = 区_->p;
    数据 = 代码 + 码长;
    全局 = 数据 + 数据长;
    e.回填({地址(代码), 地址(数据), 地址(全局), 地址(槽)});
    std::memcpy(代码, e.码.data(), static_cast<size_t>(e.码.缓长()));
    std::memcpy(数据, e.数据.data(), static_cast<size_t>(e.数据.缓长()));
    全(全局_标准输出) = 句柄出;
    全(全局_标准错误) = 句柄错;
  }

  bool 可用() const { return 全局 != nullptr; }
  int64_t 址(std::string_view 标) const { return 地址(代码) + *e.标.位置(标); }
  int64_t& 全(int64_t 偏) { return *reinterpret_cast<int64_t*>(全局 + 偏); }
  寄存器组 调(std::string_view 标, 寄存器组 入 = {}) { return 进(址(标), 入); }
  核心机::尝试结果 尝试(std::string_view 标, 寄存器组 入 = {}) {
    全(T_捕获了) = 0;
    入[r11] = 址(标);
    寄存器组 出 = 进(址("测试尝试"), 入);
    return {全(T_捕获了) != 0, 出};
  }

  x86编码器 e;
  uint8_t* 代码 = nullptr;
  uint8_t* 数据 = nullptr;
  uint8_t* 全局 = nullptr;
  void* 槽[64] = {};

 private:
  static int64_t 地址(const void* p) { return reinterpret_cast<int64_t>(p); }
  寄存器组 进(int64_t 目标, const 寄存器组& 入) {
    寄存器组 出;
    using 门型 = void (*)(const int64_t*, int64_t*, int64_t);
    reinterpret_cast<门型>(代码 + *e.标.位置("测试门"))(入.r, 出.r, 目标);
    return 出;
  }
  std::unique_ptr<映射区> 区_;
};

寄存器组 以(std::initializer_list<std::pair<int, int64_t>> 值) {
  寄存器组 r;
  for (auto [i, v] : 值) r[i] = v;
  return r;
}
寄存器组 标记(寄存器组 r, std::initializer_list<int> 寄) {
  for (int i : 寄) r[i] = 0x1111111111 * (i + 1);
  return r;
}
void 核对保留(const 寄存器组& 出, std::initializer_list<int> 寄) {
  for (int i : 寄) EXPECT_EQ(出[i], 0x1111111111 * (i + 1)) << "register " << i;
}

}  // namespace

TEST(X86CorePERun, WritersToFilesAndPipes) {
  PE核心机 m;
  需要核心机(m);
  const std::initializer_list<int> 保留 = {rbp, r14, r15};
  for (std::string_view 文 : {std::string_view(""), std::string_view("中文\n"), std::string_view("a\0b", 3)}) {
    串记录 s(文);
    寄存器组 出;
    EXPECT_EQ(截获(1, [&] { 出 = m.调("rt写串", 标记(以({{rdx, s.址()}}), 保留)); }), 文);
    核对保留(出, 保留);
    EXPECT_EQ(截获(2, [&] { 出 = m.调("rt错误写串", 标记(以({{rdx, s.址()}}), 保留)); }), 文);
    核对保留(出, 保留);
  }
  EXPECT_EQ(截获(1, [&] {
              m.调("rt空格");
              m.调("rt换行");
              for (int64_t v : {int64_t(1), int64_t(2), int64_t(-1), int64_t(0)}) m.调("rt布尔", 以({{rdi, v}}));
            }),
            " \n真真真假");
  EXPECT_EQ(窗.写台数, 0);  // no console: the bytes unchanged
  EXPECT_EQ(m.全(T_登记数), 0);
  // A handle that is no stream: nothing is written, nothing fails.
  m.全(全局_标准输出) = 0;
  串记录 x("x");
  EXPECT_EQ(截获(1, [&] { m.调("rt写串", 以({{rdx, x.址()}})); }), "");
  EXPECT_EQ(窗.未对齐, 0);
}

TEST(X86CorePERun, ConsoleGetsUTF16) {
  PE核心机 m;
  需要核心机(m);
  m.全(全局_标准输出) = 句柄台;
  const std::initializer_list<int> 保留 = {rbp, r14, r15};
  串记录 s("真 😀\n");
  寄存器组 出 = m.调("rt写串", 标记(以({{rdx, s.址()}}), 保留));
  核对保留(出, 保留);
  EXPECT_EQ(窗.台文, u"真 😀\n");
  EXPECT_TRUE(窗.台后备.empty());
  // The UTF-16 block is the writer's own, 2 × (9 + 1) bytes, given back at
  // once; the collector's allocator is not asked.
  EXPECT_EQ(窗.上次映射长, 20);
  EXPECT_EQ(窗.映射数, 1);
  EXPECT_EQ(窗.释放数, 1);
  EXPECT_EQ(m.全(T_登记数), 0);
  EXPECT_EQ(m.全(全局_PE堆顶), 0);
  // A failing console write falls back to the bytes, once.
  窗.控制台失败 = 1;
  m.调("rt写串", 以({{rdx, s.址()}}));
  EXPECT_EQ(窗.台后备, "真 😀\n");
  窗.控制台失败 = 0;
  // An empty text converts to nothing: the fallback writes no byte.
  窗.台后备.clear();
  const int 台 = 窗.写台数;
  串记录 空("");
  m.调("rt写串", 以({{rdx, 空.址()}}));
  EXPECT_EQ(窗.写台数, 台);
  EXPECT_TRUE(窗.台后备.empty());
  EXPECT_EQ(窗.上次映射长, 2);
  // Without a block the bytes go to the console as they are.
  窗.拒绝映射 = 1;
  m.调("rt写串", 以({{rdx, s.址()}}));
  EXPECT_EQ(窗.台后备, "真 😀\n");
  窗.拒绝映射 = 0;
  EXPECT_EQ(窗.映射数, 窗.释放数);
  EXPECT_TRUE(窗.映射.empty());
  // Standard error keeps its own decision: redirected while output is a console.
  EXPECT_EQ(截获(2, [&] { m.调("rt错误写串", 以({{rdx, s.址()}})); }), "真 😀\n");
  EXPECT_EQ(窗.未对齐, 0);
}

TEST(X86CorePERun, IntegersAndValues) {
  PE核心机 m;
  需要核心机(m);
  const std::pair<int64_t, const char*> 整[] = {
      {0, "0"},   {10, "10"},  {100, "100"}, {-1, "-1"}, {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"}, {-INT64_MAX, "-9223372036854775807"},
  };
  const std::initializer_list<int> 保留 = {rdi, rsi, rbp, r12, r13, r14, r15};
  for (auto [v, 文] : 整) {
    寄存器组 入 = 标记(以({}), 保留);
    入[rdi] = v;
    寄存器组 出;
    EXPECT_EQ(截获(1, [&] { 出 = m.调("rt整数", 入); }), 文) << v;
    EXPECT_EQ(出[rdi], v);
    for (int r : {rsi, rbp, r12, r13, r14, r15}) EXPECT_EQ(出[r], 入[r]) << "register " << r;
  }
  串记录 s("a");
  EXPECT_EQ(截获(1, [&] {
              m.调("rt输出值", 以({{rax, 1}, {rdx, -42}}));
              m.调("rt输出值", 以({{rax, 2}, {rdx, 5}}));
              m.调("rt输出值", 以({{rax, 3}, {rdx, s.址()}}));
              m.调("rt输出值", 以({{rax, 3}, {rdx, s.址()}}));
            }),
            "-42真aa");
  for (int64_t 标 = 4; 标 <= 10; ++标) {
    EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, 标}, {rdx, 0x77}})); }), 值文) << 标;
    EXPECT_EQ(m.全(T_值转串参), 标);
    EXPECT_EQ(m.全(T_值转串参 + 16), 1);
    EXPECT_EQ(m.全(T_值转串参 + 24), 0);
  }
  for (int64_t 标 : {int64_t(0), int64_t(11)}) {
    核心机::尝试结果 r{};
    EXPECT_EQ(截获(1, [&] { r = m.尝试("rt输出值", 以({{rax, 标}, {rdx, 1}})); }), "") << 标;
    ASSERT_TRUE(r.捕获);
    EXPECT_EQ(核心机::串文(r.出[rdx]), "类型不支持");
  }
  EXPECT_EQ(窗.未对齐, 0);
}

TEST(X86CorePERun, Truthiness) {
  PE核心机 m;
  需要核心机(m);
  const int64_t 空串[2] = {0, 0}, 串[3] = {1, 1, 'x'}, 绳[2] = {INT64_MIN | 100, 0};
  const int64_t 空组[2] = {0, 4}, 组[2] = {1, 4};
  const int64_t 空典[4] = {0, 0, 0, 0}, 有原型[4] = {0, 0, 0, 0x1000}, 典[4] = {1, 0, 0, 0};
  auto 浮 = [](double d) { return std::bit_cast<int64_t>(d); };
  auto 址 = [](const int64_t* p) { return reinterpret_cast<int64_t>(p); };
  const std::tuple<int64_t, int64_t, int64_t> 表[] = {
      {10, 0, 0},        {1, 0, 0},           {1, INT64_MIN, 1},    {2, 0, 0},        {2, 2, 1},
      {3, 址(空串), 0},  {3, 址(串), 1},      {3, 址(绳), 1},       {4, 址(空组), 0}, {4, 址(组), 1},
      {5, 址(空典), 0},  {5, 址(有原型), 1},  {5, 址(典), 1},       {6, 浮(0.0), 0},  {6, 浮(-0.0), 0},
      {6, 浮(NAN), 0},   {6, 1, 1},           {6, 浮(-INFINITY), 1}, {0, 0, 1},       {7, 0, 1},
      {9, 0, 1},         {11, 0, 1},
  };
  for (auto [标, 载, 真] : 表) {
    const std::initializer_list<int> 保留 = {rbx, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15};
    寄存器组 入 = 标记(以({}), 保留);
    入[rax] = 标 | int64_t(0x5500000000);
    入[rdx] = 载;
    寄存器组 出 = m.调("rt真值", 入);
    EXPECT_EQ(出[rax], 真) << "tag " << 标 << " payload " << 载;
    EXPECT_EQ(出[rdx], 载);
    核对保留(出, 保留);
  }
}

TEST(X86CorePERun, AllocationFromArenas) {
  PE核心机 m;
  需要核心机(m);
  auto 分配 = [&](int64_t n) {
    寄存器组 入 = 标记(以({{rdi, n}}), {r13, r14, r15});
    寄存器组 出 = m.调("rt分配", 入);
    EXPECT_EQ(出[rax], 1) << n;
    EXPECT_EQ(出[r13], 0) << n;
    EXPECT_EQ(出[r14], 入[r14]);
    EXPECT_EQ(出[r15], 入[r15]);
    EXPECT_EQ(m.全(全局_分配锁), 0);
    return 出[rdx];
  };
  // The first request maps the 64 MiB arena and is served at its base.
  const int64_t a = 分配(24);
  EXPECT_EQ(窗.上次映射长, 堆_首块长);
  EXPECT_EQ(a % 4096, 0);
  EXPECT_EQ(m.全(全局_PE堆末), a + 堆_首块长);
  int64_t 顶 = a + 32;
  for (auto [求, 得] : {std::pair<int64_t, int64_t>{0, 0}, {1, 16}, {16, 16}, {17, 32}, {4097, 4112}}) {
    EXPECT_EQ(分配(求), 顶) << 求;
    顶 += 得;
    EXPECT_EQ(m.全(全局_PE堆顶), 顶);
  }
  EXPECT_EQ(m.全(T_登记数), 6);
  EXPECT_EQ(m.全(T_登记表 + 16 * 5), 顶 - 4112);
  EXPECT_EQ(m.全(T_登记表 + 16 * 5 + 8), 4112);
  EXPECT_EQ(m.全(T_登记锁), 0);  // registered after the release
  // A request that ends exactly at the limit fits; the next maps 256 MiB.
  const int64_t 余 = m.全(全局_PE堆末) - 顶;
  EXPECT_EQ(分配(余), 顶);
  const int64_t b = 分配(16);
  EXPECT_EQ(窗.上次映射长, 堆_扩块长);
  EXPECT_EQ(m.全(全局_PE堆末), b + 堆_扩块长);
  // A request above 256 MiB gets an arena of exactly its size.
  const int64_t 大 = 堆_扩块长 + 4096;
  const int64_t c = 分配(大);
  EXPECT_EQ(窗.上次映射长, 大);
  EXPECT_EQ(m.全(全局_PE堆顶), c + 大);
  EXPECT_EQ(m.全(全局_PE堆末), c + 大);
  EXPECT_EQ(窗.映射数, 3);
  EXPECT_EQ(窗.未对齐, 0);
}

TEST(X86CorePERun, FreeListsAndOutOfMemory) {
  PE核心机 m;
  需要核心机(m);
  // A collector table with blocks on its free lists: the block it hands out
  // is recorded with its real size.
  std::vector<int64_t> 表(16, 0), 块(64, 0);
  表[表_空闲块数 / 8] = 1;
  m.全(全局_表基) = reinterpret_cast<int64_t>(表.data());
  m.全(T_取空闲块) = reinterpret_cast<int64_t>(块.data());
  m.全(T_取空闲大小) = 512;
  寄存器组 出 = m.调("rt分配", 以({{rdi, 300}}));
  EXPECT_EQ(出[rdx], reinterpret_cast<int64_t>(块.data()));
  EXPECT_EQ(m.全(T_取空闲请求), 304);
  EXPECT_EQ(m.全(T_取空闲锁), 1);  // asked under the lock
  EXPECT_EQ(m.全(T_登记表 + 8), 512);
  EXPECT_EQ(窗.映射数, 0);
  // The free lists give nothing: the arena path with the rounded size.
  出 = m.调("rt分配", 以({{rdi, 300}}));
  EXPECT_EQ(m.全(T_登记表 + 16 + 8), 304);
  EXPECT_EQ(窗.映射数, 1);
  m.全(全局_表基) = 0;

  // A requested collection: the lock is given back for the safepoint.
  m.全(全局_GC请求) = 1;
  m.调("rt分配", 以({{rdi, 16}}));
  EXPECT_EQ(m.全(T_安全点数), 1);
  EXPECT_EQ(m.全(T_安全点锁), 0);

  // Refused memory, and a negative count, raise "内存不足" without the lock.
  窗.拒绝映射 = 1;
  for (int64_t n : {堆_扩块长 * 2, int64_t(-16)}) {
    const int64_t 顶 = m.全(全局_PE堆顶), 末 = m.全(全局_PE堆末);
    auto r = m.尝试("rt分配", 以({{rdi, n}}));
    ASSERT_TRUE(r.捕获) << n;
    EXPECT_EQ(r.出[rax], 3);
    EXPECT_EQ(核心机::串文(r.出[rdx]), "内存不足");
    EXPECT_EQ(m.全(全局_分配锁), 0);
    EXPECT_EQ(m.全(全局_PE堆顶), 顶);
    EXPECT_EQ(m.全(全局_PE堆末), 末);
  }
  窗.拒绝映射 = 0;
  EXPECT_NE(m.调("rt分配", 以({{rdi, 32}}))[rdx], 0);  // the current arena still serves
}

TEST(X86CorePERun, ErrorsReachTheHandler) {
  PE核心机 m;
  需要核心机(m);
  串记录 自定义("自定义");
  const std::tuple<const char*, 寄存器组, std::string, int64_t> 表[] = {
      {"rt除零", {}, "除以零", 0},
      {"rt模零", {}, "取模为零", 0},
      {"rt溢出", {}, "整数溢出", 0},
      {"rt类型错", {}, "类型不支持", 0},
      {"rt错误值", 以({{rax, 1}, {rdx, 5}}), "类型不支持", 0},
      {"rt错误值", 以({{rax, 3}, {rdx, 自定义.址()}}), "", 自定义.址()},
      {"rt抛出", 以({{rax, 5}, {rdx, 0x1234}}), "", 0x1234},
  };
  int64_t 次 = 0;
  for (const auto& [标, 入, 文, 载] : 表) {
    SCOPED_TRACE(标);
    auto r = m.尝试(标, 入);
    ASSERT_TRUE(r.捕获);
    if (文.empty()) EXPECT_EQ(r.出[rdx], 载);
    else EXPECT_EQ(核心机::串文(r.出[rdx]), 文);
    EXPECT_EQ(m.全(T_值设标), 1);
    EXPECT_EQ(m.全(T_值设标 + 8), 1);
    EXPECT_EQ(m.全(T_捕获记数), ++次);
  }
  EXPECT_EQ(m.全(全局_异常标), 5);  // the last throw's pending value
}

TEST(X86CorePERun, UncaughtEndsWithExitCodeOne) {
  PE核心机 m;
  需要核心机(m);
  for (const char* 标 : {"rt除零", "rt类型错"}) {
    子结果 r = 子进程([&] { m.调(标); });
    EXPECT_EQ(r.退出码, 1) << 标;
    EXPECT_EQ(r.错, 标 == std::string("rt除零") ? "除以零" : "类型不支持");
  }
}

#endif

// ---------------------------------------------------------------- Windows primitives

namespace {

struct PE后端 {
  std::string 源;
  x86::原生x86后端 后端;
  explicit PE后端(std::string s) : 源(std::move(s)), 后端(语法器::解析(词法器::词法(源), 源), PE, "t.tk") {}
  const 调用节点* 调用(size_t i = 0) const {
    return 后端.程序->语句[i]->as<表达式语句节点>()->init->as<调用节点>();
  }
  std::string 发(std::string_view 名, size_t i = 0) {
    const int64_t 起 = 后端.码.缓长();
    bool 已 = false;
    后端.生成Win原语(调用(i), 名, 已);
    EXPECT_TRUE(已) << 名;
    return 段(后端, 起, 后端.码.缓长() - 起);
  }
  std::string 报错(std::string_view 名) {
    try {
      发(名);
    } catch (const 编译错误& e) {
      return e.what();
    }
    return "";
  }
};

}  // namespace

TEST(X86WinPrimitives, ImportSlotCall) {
  PE后端 b("原Win(49)\n原Win(15, 1, 2, 3, 4, 5, 6)\n");
  const std::string 零参 = b.发("原Win");
  const std::string 清 = "48 C7 44 24 20 00 00 00 00 48 C7 44 24 28 00 00 00 00 48 C7 44 24 30 00 00 00 00 "
                         "48 C7 44 24 38 00 00 00 00 48 C7 44 24 40 00 00 00 00 48 C7 44 24 48 00 00 00 00";
  EXPECT_EQ(零参, "48 89 E3 48 83 EC 60 48 83 E4 F0 " + 清 + " 48 B8 " + Z8 + " 48 8B 00 FF D0 48 89 C2 B8 01 00 00 00 48 89 DC");
  EXPECT_EQ(b.后端.待补.back().槽, 49);
  // Six arguments: four in registers, the fifth and sixth on the stack.
  const std::string 六 = b.发("原Win", 1);
  const size_t p = 六.find("48 89 E3 48 83 EC 60");
  ASSERT_NE(p, std::string::npos);
  EXPECT_EQ(六.substr(p + 11 * 3 + 清.size() + 1),
            "48 8B 4D F8 48 8B 55 E8 4C 8B 45 D8 4C 8B 4D C8 "
            "48 8B 45 B8 48 89 44 24 20 48 8B 45 A8 48 89 44 24 28 48 B8 " + Z8 +
                " 48 8B 00 FF D0 48 89 C2 B8 01 00 00 00 48 89 DC");
  EXPECT_EQ(b.后端.待补.back().槽, 15);
}

TEST(X86WinPrimitives, ImportSlotCallErrors) {
  const std::pair<const char*, const char*> 表[] = {
      {"原Win()\n", "第 1 行: 原Win 需要 1 个导入号 + 最多 10 个参数"},
      {"原Win(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)\n", "第 1 行: 原Win 需要 1 个导入号 + 最多 10 个参数"},
      {"变量 x = 1\n原Win(x)\n", "第 2 行: 原Win 的导入号必须是整数字面量"},
      {"原Win(64)\n", "第 1 行: 原Win 导入号超出范围(0..63)"},
  };
  for (auto [源, 文] : 表) {
    PE后端 b(源);
    bool 已 = false;
    try {
      b.后端.生成Win原语(b.调用(b.后端.程序->语句.size() - 1), "原Win", 已);
      ADD_FAILURE() << 源;
    } catch (const 编译错误& e) {
      EXPECT_EQ(std::string(e.what()), 文) << 源;
    }
  }
}

TEST(X86WinPrimitives, StandardHandleAndWideString) {
  PE后端 b("原Win(0)\n");
  const int64_t 起 = b.后端.码.缓长();
  b.后端.PE标准句柄(-0x30);
  const std::string 取 = "48 B9 " + Z8 + " 48 8B 09";
  EXPECT_EQ(段(b.后端, 起, b.后端.码.缓长() - 起),
            "48 8B 4D D8 83 F9 00 0F 84 00 00 00 00 83 F9 01 0F 84 00 00 00 00 83 F9 02 0F 84 00 00 00 00 "
            "E9 00 00 00 00 " + 取 + " E9 00 00 00 00 " + 取 + " E9 00 00 00 00 " + 取);
  std::vector<int64_t> 偏;
  for (const 待补项& f : b.后端.待补) 偏.push_back(f.偏);
  EXPECT_EQ(偏, (std::vector<int64_t>{0xE0, 0xE8, 0xF0}));

  // UTF-8 to UTF-16: rbx pushed around two conversions with a block of
  // 2 × count bytes between them; back: the byte count as it is.
  for (bool 宽 : {true, false}) {
    PE后端 w("原Win(0)\n");
    宽 ? w.后端.PE宽串(-0x20) : w.后端.PE宽到窄(-0x20);
    const std::string 码 = 段(w.后端, 0, w.后端.码.缓长());
    EXPECT_EQ(码.substr(0, 2), "53");
    EXPECT_EQ(码.substr(码.size() - 2), "5B");
    EXPECT_EQ(码.find("48 01 C0") != std::string::npos, 宽);
    std::vector<int64_t> 槽;
    for (const 待补项& f : w.后端.待补) 槽.push_back(f.槽);
    EXPECT_EQ(槽, (std::vector<int64_t>(2, 宽 ? 15 : 16)));
    std::vector<std::string> 目标;
    for (const 相对项& r : w.后端.相对回填) 目标.emplace_back(w.后端.标.名(r.标));
    ASSERT_EQ(目标.size(), 3u);
    EXPECT_EQ(目标[1], "rt分配");
    EXPECT_EQ(码.size() / 3 + 1, 宽 ? 190u : 212u);
  }
}

TEST(X86WinPrimitives, FileCallsChooseTheirWin32Arguments) {
  // The open flags of a literal decide access and disposition.
  const std::tuple<const char*, const char*, const char*, bool> 表[] = {
      {"原打开(0, 0, 0)\n", "48 C7 C2 00 00 00 80", "B8 03 00 00 00", false},
      {"原打开(0, 577, 420)\n", "BA 00 00 00 40", "B8 02 00 00 00", false},
      {"原打开(0, 2, 420)\n", "48 C7 C2 00 00 00 C0", "B8 02 00 00 00", false},
      {"原打开(0, 1089, 420)\n", "BA 00 00 00 40", "B8 04 00 00 00", true},
  };
  for (auto [源, 访问, 处置, 追加] : 表) {
    PE后端 b(源);
    const std::string 码 = b.发("原打开");
    EXPECT_NE(码.find(访问 + std::string(" 41 B8 07 00 00 00 41 B9 00 00 00 00 ") + 处置), std::string::npos) << 源;
    std::vector<int64_t> 槽;
    for (const 待补项& f : b.后端.待补) 槽.push_back(f.槽);
    std::vector<int64_t> 期 = {15, 15, 19};
    if (追加) 期.push_back(7);
    EXPECT_EQ(槽, 期) << 源;
  }
  // Read and write: the standard descriptors map to handles, the count
  // transferred comes back zero-extended, a failure is -1.
  for (auto [名, 槽号] : {std::pair{"原读", 5}, std::pair{"原写", 1}}) {
    PE后端 b(std::string(名) + "(1, 2, 3)\n");
    const std::string 码 = b.发(名);
    EXPECT_NE(码.find("4C 8D 4C 24 30 B8 00 00 00 00 48 89 44 24 20 48 B8"), std::string::npos);
    EXPECT_NE(码.find("85 C0 0F 84 00 00 00 00 8B 54 24 30 E9 00 00 00 00 48 C7 C2 FF FF FF FF 48 89 DC B8 01 00 00 00"),
              std::string::npos)
        << 名;
    EXPECT_EQ(b.后端.待补.back().槽, 槽号);
  }
  PE后端 c("原关闭(1, 2)\n");
  EXPECT_EQ(c.报错("原关闭"), "第 1 行: 原关闭 需要 1 个参数");
  PE后端 d("原写(1, 2)\n");
  EXPECT_EQ(d.报错("原写"), "第 1 行: 原写 需要 3 个参数");
}

// The aliases of both call dispatchers.
TEST(X86Aliases, TableRules) {
  const auto& t = 内置名::调用别名表();
  EXPECT_EQ(t.size(), 125u);
  std::set<std::string_view> 键;
  for (auto [k, v] : t) {
    EXPECT_TRUE(键.insert(k).second) << k;
    EXPECT_TRUE(内置名::是内置调用(v)) << k << " → " << v;
    // the AArch64 call generator takes 打印 before its dispatcher
    EXPECT_TRUE(内置名::a64是内置调用(v) || v == "打印") << k << " → " << v;
    EXPECT_FALSE(内置名::是内置调用(k)) << k;
  }
  for (auto [k, v] : t) EXPECT_EQ(键.count(v), 0u) << v;
  const std::pair<const char*, const char*> 例[] = {
      {"print", "打印"},   {"sin", "正弦"},     {"recvok", "接收状态"}, {"umul128", "原乘128"},
      {"int", "转整数"},   {"整数", "转整数"},  {"浮点", "转浮点"},     {"str", "转字符串"},
      {"布尔", "转布尔"},  {"Print", ""},       {" print", ""},         {"打印", ""},
      {"", ""},            {"chan", ""},
  };
  for (auto [k, v] : 例) EXPECT_EQ(内置名::调用别名(k), v) << k;
}
