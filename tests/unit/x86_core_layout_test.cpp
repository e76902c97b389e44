// The emitted routine set, lock, Win64 sequences and entry routine: order,
// fixed sizes per output mode, exact bytes, fixups and the references that
// reach the trimming hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/abi.h"
#include "backend/runtime_texts.h"
#include "backend/x86/runtime_routines.h"
#include "support/compile_error.h"
#include "x86_test_util.h"

using namespace x86测试;

namespace {

// Records every label the encoder hands to the trimming hook.
class 记录编码器 : public x86编码器 {
 public:
  using x86编码器::x86编码器;
  void 裁剪记引用(标签 L) override { 引用.emplace_back(标.名(L)); }
  std::vector<std::string> 引用;
};

std::string 零(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " 00" : "00";
  return s;
}

std::string 段(const x86编码器& e, int64_t 起, int64_t 长) {
  return 十六(std::span(e.码.字节()).subspan(static_cast<size_t>(起), static_cast<size_t>(长)));
}

int64_t 位(const x86编码器& e, std::string_view 名) {
  auto p = e.标.位置(名);
  EXPECT_TRUE(p.has_value()) << 名;
  return p.value_or(-1);
}

// The offset of the local label with this base name (it must be unique).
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

// Binds every label still unbound at the given offset, so 回填 can run.
void 落未定(x86编码器& e, int64_t 位置) {
  for (uint32_t i = 0; i < e.标.个数(); ++i)
    if (e.标.位置(标签{i}) < 0) e.标.落(标签{i}, 位置);
}

struct 挂钩记录 : x86运行时挂钩 {
  struct 次 {
    std::string 名;
    int64_t 位;
    int64_t 参;
  };
  std::vector<次> 次们;
  void 库登记映射(x86编码器& e, int r) override { 次们.push_back({"登记映射", e.码.缓长(), r}); }
  void 库跳过堆头(x86编码器& e, int64_t g) override { 次们.push_back({"跳过堆头", e.码.缓长(), g}); }
  void 库未捕获(x86编码器& e) override { 次们.push_back({"未捕获", e.码.缓长(), 0}); }
};

}  // namespace

// Every routine directly behind the previous one, with the sizes of its
// output mode; rt分配 counts up to rt换行错误, rt抛出 includes the growth
// and out-of-memory blocks that follow it.
TEST(X86CoreLayout, OrderAndSizes) {
  struct 行 {
    const char* 名;
    int64_t 可执行, 共享;
  };
  const std::vector<行> 表 = {
      {"rt写串", 20, 20},   {"rt错误写串", 23, 23}, {"rt空格", 15, 12},     {"rt换行", 15, 12},
      {"rt输出值", 174, 174}, {"rt布尔", 39, 33},   {"rt整数", 108, 108},   {"rt真值", 157, 157},
      {"rt打开", 16, 16},   {"rt关闭", 16, 16},     {"rt读", 16, 16},       {"rt写", 16, 16},
      {"rt定位", 16, 16},   {"rt删除", 16, 16},     {"rt建目录", 16, 16},   {"rt分配", 445, 450},
      {"rt换行错误", 32, 29}, {"rt抛出", 218, 222}, {"rt错误值", 30, 34},   {"rt除零", 20, 17},
      {"rt模零", 20, 17},   {"rt溢出", 20, 17},     {"rt类型错", 20, 17},   {"rt调试写", 46, 48},
  };
  for (bool 共享 : {false, true}) {
    SCOPED_TRACE(共享 ? "shared library" : "executable");
    x86编码器 e;
    e.共享库 = 共享;
    生成运行时(e, true);
    int64_t 期 = 0;
    for (const 行& r : 表) {
      EXPECT_EQ(位(e, r.名), 期) << r.名;
      期 += 共享 ? r.共享 : r.可执行;
    }
    EXPECT_EQ(e.码.缓长(), 期);
    // rt抛出 itself: 89 bytes to the uncaught path, 106 in all; the
    // growth block follows it.
    EXPECT_EQ(局部位(e, "无处理") - 位(e, "rt抛出"), 89);
    EXPECT_EQ(局部位(e, "堆扩") - 位(e, "rt抛出"), 106);
    EXPECT_EQ(局部位(e, "布尔假") - 位(e, "rt布尔"), 共享 ? 0x15 : 0x18);
    // The lock sequence of rt分配 starts behind its 20 entry bytes.
    EXPECT_EQ(局部位(e, "分配锁就绪") - 局部位(e, "分配锁重试"), 共享 ? 112 : 113);
  }

  // Without value printing rt布尔 follows rt换行 and no rt输出值 exists.
  x86编码器 e;
  生成运行时(e, false);
  EXPECT_EQ(位(e, "rt布尔"), 位(e, "rt换行") + 15);
  EXPECT_EQ(e.标.查("rt输出值"), 无标签);
}

TEST(X86CoreLayout, ExactBytes) {
  x86编码器 e;
  生成运行时(e, true);
  const std::string 原 = 段(e, 0, e.码.缓长());  // before back-patching

  EXPECT_EQ(段(e, 位(e, "rt写串"), 20), "48 8B 17 48 8D 77 10 B8 01 00 00 00 BF 01 00 00 00 0F 05 C3");
  EXPECT_EQ(段(e, 位(e, "rt错误写串"), 23),
            "48 89 D7 48 8B 17 48 8D 77 10 B8 01 00 00 00 BF 02 00 00 00 0F 05 C3");
  const std::pair<const char*, const char*> 桩[] = {{"rt打开", "02"}, {"rt关闭", "03"}, {"rt读", "00"},
                                                   {"rt写", "01"},   {"rt定位", "08"}, {"rt删除", "57"},
                                                   {"rt建目录", "53"}};
  for (auto [名, 号] : 桩)
    EXPECT_EQ(段(e, 位(e, 名), 16), std::string("B8 ") + 号 + " 00 00 00 0F 05 48 89 C2 B8 01 00 00 00 C3") << 名;
  EXPECT_EQ(段(e, 位(e, "rt抛出"), 106),
            "48 83 EC 20 48 89 44 24 08 48 89 54 24 18 B8 01 00 00 00 48 89 04 24 48 89 44 24 10 "
            "E8 00 00 00 00 48 83 C4 20 E8 00 00 00 00 48 89 D0 48 85 C0 0F 84 00 00 00 00 "
            "48 83 EC 10 48 89 04 24 E8 00 00 00 00 48 8B 04 24 48 83 C4 10 48 8B 60 10 48 8B 68 08 "
            "48 8B 40 18 FF E0 E8 00 00 00 00 BF 01 00 00 00 B8 E7 00 00 00 0F 05");
  EXPECT_EQ(段(e, 位(e, "rt错误值"), 30),
            "83 F8 03 0F 85 00 00 00 00 B9 18 00 00 10 48 89 01 B9 20 00 00 10 48 89 11 E9 00 00 00 00");
  EXPECT_EQ(段(e, 位(e, "rt调试写"), 46),
            "41 53 57 56 51 B8 01 00 00 00 BF 02 00 00 00 BE C0 00 00 10 BA 01 00 00 00 4C 89 1E 0F 05 "
            "59 5E 5F 41 5B B8 01 00 00 00 BA 00 00 00 00 C3");
  EXPECT_EQ(段(e, 位(e, "rt类型错"), 20), "B8 03 00 00 00 48 BA " + 零(8) + " E9 00 00 00 00");

  // The rel32 targets of rt抛出, in order.
  std::vector<std::string> 目标;
  for (const 相对项& r : e.相对回填)
    if (r.位 > 位(e, "rt抛出") && r.位 < 局部位(e, "堆扩")) 目标.emplace_back(e.标.名(r.标));
  ASSERT_EQ(目标.size(), 5u);
  EXPECT_EQ(目标[0], 运行时标("原生_异常值设"));
  EXPECT_EQ(目标[1], 运行时标("原生_异常头取"));
  EXPECT_EQ(目标[2].rfind("无处理#", 0), 0u);
  EXPECT_EQ(目标[3], 运行时标("原生_捕获记"));
  EXPECT_EQ(目标[4], 运行时标("原生_未捕获打印"));

  // Routines whose jumps stay inside, after back-patching.
  落未定(e, 0);
  e.回填();
  EXPECT_EQ(段(e, 位(e, "rt整数"), 108),
            "48 83 EC 30 4C 8D 44 24 2F 48 89 F8 45 31 C9 48 85 C0 0F 89 09 00 00 00 41 B9 01 00 00 00 "
            "48 F7 D8 48 C7 C1 0A 00 00 00 48 31 D2 48 F7 F1 80 C2 30 49 FF C8 41 88 10 48 85 C0 "
            "0F 85 E8 FF FF FF 45 85 C9 0F 84 07 00 00 00 49 FF C8 41 C6 00 2D 48 8D 54 24 2F 4C 29 C2 "
            "4C 89 C6 B8 01 00 00 00 BF 01 00 00 00 0F 05 48 83 C4 30 C3");
  const int64_t 真 = 位(e, "rt真值");
  const std::pair<const char*, int64_t> 真标[] = {{"真值空", 0x45}, {"真值数", 0x4B}, {"真值串", 0x55}, {"真值组", 0x62},
                                                 {"真值典", 0x6F}, {"真值一", 0x7F}, {"真值浮", 0x89}};
  for (auto [名, 偏] : 真标) EXPECT_EQ(局部位(e, 名) - 真, 偏) << 名;
  EXPECT_EQ(段(e, 真 + 0x6F, 0x9D - 0x6F),
            "48 8B 0A 48 85 C9 0F 85 04 00 00 00 48 8B 4A 18 48 85 C9 0F 95 C0 0F B6 C0 C3 "
            "66 48 0F 6E C2 66 0F EF C9 66 0F 2E C1 0F 95 C0 0F B6 C0 C3");
  EXPECT_NE(原, 段(e, 0, e.码.缓长()));
}

// Executables load strings with abs64 fields and global words with plain
// immediates; shared-library output uses rip-relative forms only, so its
// back-patching accepts the whole set.
TEST(X86CoreLayout, FixupsPerOutputMode) {
  x86编码器 可;
  生成运行时(可, true);
  for (const 待补项& f : 可.待补) EXPECT_EQ(f.类, 补类::abs64) << f.位;
  // The fixed message of rt类型错 is the interned record every generator gets.
  const int64_t 类型错 = 位(可, "rt类型错");
  auto it = std::find_if(可.待补.begin(), 可.待补.end(), [&](const 待补项& f) { return f.位 == 类型错 + 7; });
  ASSERT_NE(it, 可.待补.end());
  EXPECT_EQ(it->偏, 可.加串(运行时文本::类型不支持));

  x86编码器 共;
  共.共享库 = true;
  生成运行时(共, true);
  std::set<int64_t> 全局偏;
  for (const 待补项& f : 共.待补) {
    EXPECT_TRUE(f.类 == 补类::datarel32 || f.类 == 补类::globalrel32) << 补类名(f.类) << " at " << f.位;
    if (f.类 == 补类::globalrel32) 全局偏.insert(f.偏);
  }
  EXPECT_EQ(全局偏, (std::set<int64_t>{0x0, 0x18, 0x20, 0xC0, 0x168, 0x8050, 0x8060, 0x8070}));
  落未定(共, 0);
  EXPECT_NO_THROW(共.回填(x86编码器::共享库回填地址(0x10000, 0x20000)));
}

TEST(X86CoreLayout, RuntimeFunctionsReachTheTrimmingHook) {
  for (bool 输出值 : {false, true}) {
    记录编码器 e;
    生成运行时(e, 输出值);
    std::set<std::string> 引用(e.引用.begin(), e.引用.end());
    std::set<std::string> 期;
    for (const char* n : {"原生_安全点", "原生_取空闲", "原生_登记", "原生_异常值设", "原生_异常头取", "原生_捕获记",
                          "原生_未捕获打印"})
      期.insert(运行时标(n));
    if (输出值) 期.insert(运行时标("原生_值转串"));
    for (auto& n : 引用) EXPECT_TRUE(n.rfind("rt", 0) == 0 || 期.count(n)) << n;
    for (auto& n : 期) EXPECT_TRUE(引用.count(n)) << n;
  }
}

TEST(X86CoreLayout, HooksForSharedLibraries) {
  {
    x86编码器 e;
    挂钩记录 h;
    生成运行时(e, true, h);
    EXPECT_TRUE(h.次们.empty());
  }
  x86编码器 e;
  e.共享库 = true;
  挂钩记录 h;
  生成运行时(e, true, h);
  ASSERT_EQ(h.次们.size(), 5u);
  // First mapping: chain link right after the js, header skip before the fit test.
  const int64_t 空闲跳 = 局部位(e, "空闲跳");
  EXPECT_EQ(h.次们[0].名, "登记映射");
  EXPECT_EQ(h.次们[0].参, x86::rsi);
  EXPECT_EQ(h.次们[0].位, 空闲跳 + 7 + 3 + 3 + 6 + 5 + 2 + 5 + 5 + 6 + 7 + 3 + 2 + 3 + 6);
  EXPECT_EQ(h.次们[1].名, "跳过堆头");
  EXPECT_EQ(h.次们[1].参, 0);
  EXPECT_EQ(h.次们[1].位, 局部位(e, "堆取"));
  // The uncaught path of rt抛出 starts with the library's abort.
  EXPECT_EQ(h.次们[2].名, "未捕获");
  EXPECT_EQ(h.次们[2].位, 局部位(e, "无处理"));
  // Growth: the same two steps, around the new chunk's bounds.
  EXPECT_EQ(h.次们[3].名, "登记映射");
  EXPECT_EQ(h.次们[3].位, 局部位(e, "堆扩大小") + 4 + 5 + 6 + 7 + 3 + 2 + 3 + 6);
  EXPECT_EQ(h.次们[4].名, "跳过堆头");
  EXPECT_EQ(h.次们[4].位, h.次们[3].位 + 7 + 3 + 4 + 4);
  // Shared-library growth leaves room for the chunk header.
  EXPECT_EQ(段(e, 局部位(e, "堆扩大小"), 4), "48 83 C6 20");
}

// The lock of rt分配 in the three output kinds.
TEST(X86CoreLayout, AllocationLock) {
  x86编码器 e;
  生成分配锁获取(e);
  e.落标(运行时标("原生_安全点"));  // right behind the sequence
  e.回填();
  EXPECT_EQ(段(e, 0, e.码.缓长()),
            "41 BB 50 80 00 10 4D 8B 13 4D 85 D2 0F 84 07 00 00 00 F3 90 E9 ED FF FF FF "
            "41 BA 01 00 00 00 4D 87 13 4D 85 D2 0F 85 DB FF FF FF 48 B9 60 80 00 10 00 00 00 00 48 8B 09 "
            "83 F9 00 0F 84 30 00 00 00 41 BB 50 80 00 10 41 BA 00 00 00 00 4D 89 13 53 41 54 48 83 EC 10 "
            "B8 01 00 00 00 48 89 04 24 E8 0C 00 00 00 48 83 C4 10 41 5C 5B E9 8F FF FF FF");

  struct 行 {
    const char* 目标;
    bool 共享;
    int64_t 获取, 释放;
    补类 类;
  };
  for (const 行& r : {行{"x86_64-linux-gnu", false, 113, 15, 补类::abs64},
                      行{"x86_64-linux-gnu", true, 112, 16, 补类::globalrel32},
                      行{"x86_64-windows-gnu", false, 121, 19, 补类::global64},
                      行{"x86_64-windows-gnu", true, 121, 19, 补类::global64}}) {
    SCOPED_TRACE(std::string(r.目标) + (r.共享 ? " shared" : ""));
    x86编码器 a(r.目标);
    a.共享库 = r.共享;
    生成分配锁获取(a);
    EXPECT_EQ(a.码.缓长(), r.获取);
    x86编码器 b(r.目标);
    b.共享库 = r.共享;
    生成分配锁释放(b);
    EXPECT_EQ(b.码.缓长(), r.释放);
    EXPECT_EQ(段(b, r.释放 - 9, 9), "41 BA 00 00 00 00 4D 89 13");
    if (r.类 == 补类::abs64) {
      EXPECT_TRUE(a.待补.empty());
    } else {
      ASSERT_EQ(a.待补.size(), 3u);
      EXPECT_EQ(a.待补[0].偏, 0x8050);
      EXPECT_EQ(a.待补[1].偏, 0x8060);
      for (const 待补项& f : a.待补) EXPECT_EQ(f.类, r.类);
    }
  }
}

TEST(X86CoreLayout, Win64CallSequences) {
  x86编码器 e("x86_64-windows-gnu");
  e.发字节(0x90);
  win调用(e, 35);
  EXPECT_EQ(段(e, 1, 15), "48 B8 " + 零(8) + " 48 8B 00 FF D0");
  ASSERT_EQ(e.待补.size(), 1u);
  EXPECT_EQ(e.待补[0], (待补项{补类::iat64, 3, 0, 无标签, 35}));

  x86编码器 h("x86_64-windows-gnu");
  win取句柄(h, -10, 0xE0);
  EXPECT_EQ(段(h, 0, h.码.缓长()), "48 89 E3 48 83 EC 60 48 83 E4 F0 48 C7 C1 F6 FF FF FF 48 B8 " + 零(8) +
                                      " 48 8B 00 FF D0 48 B9 " + 零(8) + " 48 89 01 48 89 DC");
  ASSERT_EQ(h.待补.size(), 2u);
  EXPECT_EQ(h.待补[0], (待补项{补类::iat64, 20, 0, 无标签, 0}));
  EXPECT_EQ(h.待补[1], (待补项{补类::global64, 35, 0xE0, 无标签, 0}));
}

// Both forms of the entry on both targets, before back-patching.
TEST(X86CoreLayout, ProgramEntry) {
  const std::string 顶 = "fn:主:#顶层";
  const std::string ELF退出 = "BF 00 00 00 00 83 F8 01 0F 85 00 00 00 00 48 89 D7 B8 E7 00 00 00 0F 05";
  const std::string PE退出 = "B9 00 00 00 00 83 F8 01 0F 85 00 00 00 00 48 89 D1 48 89 E3 48 83 EC 60 48 83 E4 F0 "
                             "48 B8 " + 零(8) + " 48 8B 00 FF D0";
  const std::string 调度头 = "48 83 EC 10 48 BA " + 零(8) +
                             " 48 89 14 24 BA 00 00 00 00 48 89 54 24 08 48 83 EC 10 B8 01 00 00 00 48 89 04 24 "
                             "48 8D 4C 24 10 48 89 4C 24 08 E8 00 00 00 00 48 83 C4 20 E8 00 00 00 00 ";
  struct 行 {
    const char* 名;
    const char* 目标;
    bool 调度;
    std::string 码;
    std::vector<待补项> 补;
    std::vector<std::string> 相对;
  };
  const std::string 协 = 运行时标("原生_协程新建"), 启 = 运行时标("原生_调度启动"), 主 = 运行时标("原生_主栈启动");
  const std::vector<行> 表 = {
      {"ELF main stack", "x86_64-linux-gnu", false,
       "E8 00 00 00 00 48 89 D4 BD 00 00 00 00 E8 00 00 00 00 " + ELF退出, {}, {主, 顶, "退出#1"}},
      {"ELF scheduler", "x86_64-linux-gnu", true,
       调度头 + "48 B9 20 01 00 10 00 00 00 00 48 8B 01 48 B9 28 01 00 10 00 00 00 00 48 8B 11 " + ELF退出,
       {{补类::codeabs64, 6, 0, 无标签, 0}}, {协, 启, "退出#1"}},
      {"PE main stack", "x86_64-windows-gnu", false,
       "48 B9 " + 零(8) + " 48 89 21 E8 00 00 00 00 48 89 D4 BD 00 00 00 00 E8 00 00 00 00 48 B9 " + 零(8) +
           " 48 8B 21 " + PE退出,
       {{补类::global64, 2, 0x8058, 无标签, 0}, {补类::global64, 33, 0x8058, 无标签, 0}, {补类::iat64, 74, 0, 无标签, 2}},
       {主, 顶, "退出#1"}},
      {"PE scheduler", "x86_64-windows-gnu", true,
       调度头 + "48 B9 " + 零(8) + " 48 8B 01 48 B9 " + 零(8) + " 48 8B 11 " + PE退出,
       {{补类::codeabs64, 6, 0, 无标签, 0},
        {补类::global64, 67, 0x120, 无标签, 0},
        {补类::global64, 80, 0x128, 无标签, 0},
        {补类::iat64, 121, 0, 无标签, 2}},
       {协, 启, "退出#1"}},
  };
  for (const 行& r : 表) {
    SCOPED_TRACE(r.名);
    记录编码器 e(r.目标);
    生成执行入口(e, 顶, r.调度);
    EXPECT_EQ(位(e, "rt程序入口"), 0);
    EXPECT_EQ(段(e, 0, e.码.缓长()), r.码);
    std::vector<待补项> 补 = e.待补;
    for (auto& f : 补) f.标 = 无标签;  // compared by position below
    EXPECT_EQ(补, r.补);
    if (r.调度) {
      EXPECT_EQ(e.标.名(e.待补[0].标), 顶);
    }
    std::vector<std::string> 相对;
    for (const 相对项& x : e.相对回填) 相对.emplace_back(e.标.名(x.标));
    EXPECT_EQ(相对, r.相对);
    // Every call and code address reached the trimming hook.
    std::set<std::string> 引用(e.引用.begin(), e.引用.end());
    for (size_t i = 0; i + 1 < r.相对.size(); ++i) EXPECT_TRUE(引用.count(r.相对[i])) << r.相对[i];
    EXPECT_TRUE(引用.count(顶));
  }
}
