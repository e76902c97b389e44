// Parallel generation's units: what a worker leaves for the merge (its own
// jumps filled, the labels the main encoder needs) and the merge of one unit
// (string records and inline-cache words renumbered in merge order, labels
// and fixups moved, the duplicate-label error) on both CPUs; and the worker
// instance the back end makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/a64/backend.h"
#include "backend/a64/encoder.h"
#include "backend/shard_merge.h"
#include "backend/x86/backend.h"
#include "backend/x86/encoder.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/abi.h"
#include "support/compile_error.h"
#include "error_text_util.h"

namespace {

// The two CPUs' ways of emitting what the test units hold.
struct X86 {
  using 编码器 = x86编码器;
  static constexpr std::string_view 重复 = "原生后端内部错误:并行编译标签重复「";
  static void 取串(编码器& e, int64_t 串) { e.指令_绝对(x86::rcx, 串); }
  static int64_t 缓存(编码器& e) {
    const int64_t v = e.新缓存槽();
    e.指令_取全局(x86::r9, v + 8);
    return v;
  }
  static void 跳(编码器& e, 标签 L) { e.指令_跳(L); }
  // the global address the last cache load of the unit at 起 holds
  static int64_t 缓存址(const 编码器& e, int64_t 起) {
    // the second movabs rcx of the unit (the first loads the string)
    const auto& b = e.码.字节();
    int 次 = 0;
    for (int64_t p = 起; p + 10 <= e.码.缓长(); ++p)
      if (b[p] == 0x48 && b[p + 1] == 0xB9 && ++次 == 2) {
        int64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | b[p + 2 + k];
        return v;
      }
    return -1;
  }
};

struct A64 {
  using 编码器 = a64编码器;
  static constexpr std::string_view 重复 = "原生后端(a64)内部错误:并行编译标签重复「";
  static void 取串(编码器& e, int64_t 串) { e.移数据绝对(1, 串); }
  static int64_t 缓存(编码器& e) {
    const int64_t v = e.新虚缓存();
    e.移全局基(10, v);
    return v;
  }
  static void 跳(编码器& e, 标签 L) { e.跳(L); }
  static int64_t 缓存址(const 编码器& e, int64_t 起) {
    // MOVZ x10 and three MOVK x10
    for (int64_t p = 起; p + 16 <= e.码.缓长(); p += 4)
      if ((e.码.读32(p) & 0xffe0001f) == 0xd280000a) {
        int64_t v = 0;
        for (int k = 0; k < 4; ++k) v |= int64_t((e.码.读32(p + 4 * k) >> 5) & 0xffff) << (16 * k);
        return v;
      }
    return -1;
  }
};

// Unit 名 in the worker: its function label, a string, an inline-cache
// word and a jump to a local label just after it.
template <class C>
并行::单元 生成单元(typename C::编码器& W, 并行::工作记录& 记, const std::string& 名, const std::string& 串文, int64_t& 虚) {
  并行::单元 u;
  u.码起 = W.码.缓长();
  const size_t 落起 = W.标.落序().size();
  u.补起 = W.待补.size();
  if constexpr (requires { W.相对回填; }) u.相起 = W.相对回填.size();
  u.虚起 = W.虚补.size();
  u.缓起 = W.虚缓存.size();
  W.落标("fn:m:" + 名);
  C::取串(W, W.加串(串文));
  虚 = C::缓存(W);
  const 标签 L = W.新标号("后");
  C::跳(W, L);
  W.落标(L);
  u.码止 = W.码.缓长();
  W.填局部跳转(u, 落起, 记.留标);
  u.补止 = W.待补.size();
  if constexpr (requires { W.相对回填; }) u.相止 = W.相对回填.size();
  u.虚止 = W.虚补.size();
  u.缓止 = W.虚缓存.size();
  return u;
}

template <class C>
void 合并两单元() {
  typename C::编码器 主, W;
  W.工作者 = true;
  W.标前缀 = "#p0_";
  主.加串("丙");
  并行::工作记录 记;
  int64_t 虚甲 = 0, 虚乙 = 0;
  const 并行::单元 甲 = 生成单元<C>(W, 记, "甲", "同", 虚甲);
  const 并行::单元 乙 = 生成单元<C>(W, 记, "乙", "异", 虚乙);
  // the worker's own jump is filled (to the next instruction) and its label stays behind
  for (const auto& u : {甲, 乙}) EXPECT_EQ(u.落止 - u.落起, 1u) << "only the function label is carried";

  // merged in the other order: 乙's string record and cache word come first
  分片::标映射 映(主.标, W.标, W.标前缀);
  std::unordered_map<int64_t, int64_t> 缓;
  int64_t 下 = 生成abi::全局_缓存起;
  auto 并 = [&](const 并行::单元& u) {
    for (size_t k = u.缓起; k < u.缓止; ++k) {
      缓[W.虚缓存[k]] = 下;
      下 += 16;
    }
    主.合并单元(W, u, 记.留标, 映, [&](int64_t v) { return 缓.at(v & ~int64_t(15)) + (v & 15); });
  };
  const int64_t 乙起 = 主.码.缓长();
  并(乙);
  const int64_t 甲起 = 主.码.缓长();
  并(甲);
  EXPECT_EQ(主.码.缓长(), 乙起 + (乙.码止 - 乙.码起) + (甲.码止 - 甲.码起));
  EXPECT_EQ(*主.标.位置("fn:m:乙"), 乙起);
  EXPECT_EQ(*主.标.位置("fn:m:甲"), 甲起);
  EXPECT_EQ(主.标.查("#p0_后#1"), 无标签);
  if constexpr (requires { 主.相对回填; }) {
    EXPECT_TRUE(主.相对回填.empty()) << "the worker filled its own jumps";
  }
  // string records in merge order after the main's own: 丙, 异, 同
  const int64_t 丙 = 主.加串("丙"), 异 = 主.加串("异"), 同 = 主.加串("同");
  EXPECT_LT(丙, 异);
  EXPECT_LT(异, 同);
  std::vector<int64_t> 数据偏;
  for (const auto& F : 主.待补) 数据偏.push_back(F.偏);
  EXPECT_EQ(数据偏, (std::vector<int64_t>{异, 同}));
  // the cache words: 乙's first
  const int64_t 加 = std::is_same_v<C, X86> ? 8 : 0;  // x86 loads the word's second half
  EXPECT_EQ(C::缓存址(主, 乙起), 生成abi::ELF全局基 + 生成abi::全局_缓存起 + 加);
  EXPECT_EQ(C::缓存址(主, 甲起), 生成abi::ELF全局基 + 生成abi::全局_缓存起 + 16 + 加);
  EXPECT_EQ(C::缓存址(W, 甲.码起), 生成abi::ELF全局基 + 虚甲 + 加) << "the worker's code keeps the placeholder";
  EXPECT_NE(虚甲, 虚乙);

  // a label the main encoder holds already stops the merge
  typename C::编码器 主2;
  主2.落标("fn:m:甲");
  分片::标映射 映2(主2.标, W.标, W.标前缀);
  EXPECT_EQ(错误文本([&] { 主2.合并单元(W, 甲, 记.留标, 映2, [&](int64_t v) { return 缓.at(v & ~int64_t(15)); }); }),
            std::string(C::重复) + "fn:m:甲」");
}

}  // namespace

TEST(并行单元, X86合并) { 合并两单元<X86>(); }
TEST(并行单元, A64合并) { 合并两单元<A64>(); }

// The worker instance: the main instance's program and module tables, its
// flags and numbers copied, a label prefix of its own.
TEST(并行单元, 工作实例) {
  x86::原生x86后端 主{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  a64::原生a64后端 主a{语法器::解析(词法器::词法(""), ""), "t.tk"};
  载入模块 模块;
  模块.名 = "m";
  for (生成::生成状态* s : {static_cast<生成::生成状态*>(&主), static_cast<生成::生成状态*>(&主a)}) {
    s->模块表.置("m", &模块);
    s->需要HTTPS = true;
  }
  主.全局槽 = 主a.全局槽 = 0x9100;
  主.动态链接 = 主a.动态链接 = true;
  主.头长 = 主a.头长 = 512;
  auto 查 = [&](auto& m, auto&& w, const char* 前缀) {
    EXPECT_EQ(w->标前缀, 前缀);
    EXPECT_TRUE(w->工作者);
    EXPECT_EQ(w->标.名(w->新标号("h")), std::string(前缀) + "h#1");
    EXPECT_EQ(m.标号, 0);
    EXPECT_EQ(w->程序, m.程序);
    ASSERT_NE(w->模块表.找("m"), nullptr);
    EXPECT_EQ(*w->模块表.找("m"), &模块);
    EXPECT_TRUE(w->需要HTTPS);
    EXPECT_TRUE(w->动态链接);
    EXPECT_EQ(w->头长, 512);
    EXPECT_EQ(w->全局槽, 0x9100);
    w->全局槽 += 16;
    EXPECT_EQ(m.全局槽, 0x9100);
  };
  查(主, 主.新工作实例(0), "#p0_");
  查(主, 主.新工作实例(3), "#p3_");
  查(主a, 主a.新工作实例(0), "#p0_");
}

// A negative worker count is refused before anything is made; an empty list
// on no worker generates nothing.
TEST(并行单元, 工作者数) {
  x86::原生x86后端 主{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  EXPECT_EQ(错误文本([&] { 主.并行生成({}, -1); }), "通道容量需要是非负整数(收到 负数)");
  EXPECT_EQ(错误文本([&] { 主.并行生成({}, 0); }), "(no error)");
  EXPECT_TRUE(主.工作者们.empty());
  EXPECT_EQ(主.码.缓长(), 0);
}
