// Exact code of closures, function values and calls through them: the
// capture copies at a closure's entry, the closure record and the function
// value of a named function, the parameter metadata, the indirect call, the
// call through the binder and the bridge routine; and the capture scans.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "middle/captures.h"
#include "support/compile_error.h"

namespace {

using 字节 = std::vector<uint8_t>;

// "48 89 0A ?? ??": the hex bytes, "??" for a byte that a fixup fills.
void 应为(const 字节& 实, std::string_view 期, std::string_view 何) {
  std::istringstream in{std::string(期)};
  std::string t;
  std::vector<int> v;
  while (in >> t) v.push_back(t == "??" ? -1 : std::stoi(t, nullptr, 16));
  ASSERT_EQ(实.size(), v.size()) << 何;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] >= 0) {
      EXPECT_EQ(实[i], v[i]) << 何 << " byte " << i;
    }
}

struct 夹具 {
  x86::原生x86后端 后端{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  载入模块 模块;
  夹具() {
    模块.名 = "m";
    后端.当前模块 = &模块;
    后端.作用域入();
  }
  ~夹具() { 后端.当前模块 = nullptr; }
  字节 发(auto&& f) {
    size_t 起 = 后端.码.缓长();
    f();
    const auto& b = 后端.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
  x86::绑定* 定义(std::string_view 名, x86::绑定类 类, int64_t 偏, int 位 = 0) {
    x86::绑定* b = 后端.新绑定();
    b->类 = 类;
    b->偏 = 偏;
    b->位 = 位;
    后端.定义名(名, b);
    return b;
  }
};

// The body of the lambda in "变量 f = <源>".
const 箭头节点* 箭头(模块记录& m) { return m.语句[0]->as<变量节点>()->init->as<箭头节点>(); }

// Capture i is copied from r11+56+16i into slot 5+i: byte displacements
// for the first four slots, 32-bit ones from the fifth on.
TEST(X86ClosureCodegen, CaptureCopiesAtEntry) {
  夹具 f;
  x86::绑定* 常 = f.定义("常", x86::绑定类::槽, -100);
  常->常量 = true;
  常->标注名 = "整数";
  x86::绑定* 参 = f.定义("参", x86::绑定类::参, 0);
  参->参数标注 = "字符串";
  参->逃逸类型 = true;
  auto& c = f.后端.闭包存.emplace_back();
  c.记.行 = 9;
  for (std::string_view 名 : {"常", "参", "c", "d", "e"}) c.捕获.push_back({名, 名 == "参" ? 参 : 常, 名 == "参"});
  f.后端.闭包表[&c.记] = &c;
  f.后端.作用域入();
  f.后端.槽 = 4;
  const 字节 码 = f.发([&] { f.后端.生成捕获入口(&c.记); });
  应为(码,
       "49 8B 83 38 00 00 00 49 8B 93 40 00 00 00 48 89 45 B0 48 89 55 B8 "
       "49 8B 83 48 00 00 00 49 8B 93 50 00 00 00 48 89 45 A0 48 89 55 A8 "
       "49 8B 83 58 00 00 00 49 8B 93 60 00 00 00 48 89 45 90 48 89 55 98 "
       "49 8B 83 68 00 00 00 49 8B 93 70 00 00 00 48 89 45 80 48 89 55 88 "
       "49 8B 83 78 00 00 00 49 8B 93 80 00 00 00 48 89 85 70 FF FF FF 48 89 95 78 FF FF FF",
       "five captures");
  const x86::绑定* b0 = f.后端.查名("常");
  EXPECT_EQ(b0->类, x86::绑定类::槽);
  EXPECT_EQ(b0->偏, -80);
  EXPECT_TRUE(b0->常量);
  EXPECT_EQ(b0->参数标注, "整数");  // the declared type reaches the body as its annotation
  EXPECT_EQ(b0->行, 9);
  const x86::绑定* b1 = f.后端.查名("参");
  EXPECT_EQ(b1->类, x86::绑定类::引用);
  EXPECT_EQ(b1->偏, -96);
  EXPECT_EQ(b1->参数标注, "字符串");
  EXPECT_TRUE(b1->逃逸类型);
  EXPECT_EQ(f.后端.查名("e")->偏, -144);
  EXPECT_EQ(f.后端.槽, 9);

  // an ordinary function has no captures: nothing is emitted
  函数记录 普通;
  EXPECT_TRUE(f.发([&] { f.后端.生成捕获入口(&普通); }).empty());
}

// The record of a closure: size, counts, display name and, per capture,
// the address by binding class or the value, stored with disp32 forms.
TEST(X86ClosureCodegen, ClosureRecordCaptures) {
  std::string 源 =
      "变量 f = (x) =>\n"
      "    乙 = 1\n"
      "    丁 = 2\n"
      "    本地 = 3\n"
      "    返回 甲 + 乙 + 丙 + 丁 + 全 + x + 外函数(x)\n";
  模块记录 m = 语法器::解析(词法器::词法(源), 源);
  夹具 f;
  f.定义("甲", x86::绑定类::引用, -32);
  f.定义("乙", x86::绑定类::槽, -48);
  f.定义("丙", x86::绑定类::槽, -64);
  f.定义("丁", x86::绑定类::参, 0, 2);
  f.定义("全", x86::绑定类::全局, 0x9000);
  f.后端.槽 = 4;
  const 箭头节点* n = 箭头(m);
  const 字节 码 = f.发([&] { f.后端.生成lambda(n); });

  ASSERT_EQ(f.后端.待生成.size(), 1u);
  const 函数记录* 体 = f.后端.待生成[0];
  EXPECT_EQ(体->名, "#lambda1");
  EXPECT_EQ(体->显示名.value_or(""), "匿名");
  EXPECT_EQ(体->模块, "m");
  EXPECT_EQ(体->体().size(), 4u);
  const auto& 捕 = f.后端.闭包表.at(体)->捕获;
  std::vector<std::pair<std::string, bool>> 名址;
  for (const auto& c : 捕) 名址.emplace_back(std::string(c.名), c.址);
  // 本地 and x name nothing visible here; 外函数 is a call of no variable
  EXPECT_EQ(名址, (std::vector<std::pair<std::string, bool>>{
                    {"乙", true}, {"丁", true}, {"甲", true}, {"丙", false}, {"全", true}}));

  // mov edi, 56 + 16·5 leads the code; the capture stores end it
  应为(字节(码.begin(), 码.begin() + 5), "BF 88 00 00 00", "size");
  const std::string 存 = "48 8B 4D B8 48 89 81 ";  // mov rcx, [rbp-0x48] (the record slot -0x50)
  auto 对 = [&](int i) {
    auto d = [](int v) {
      char s[16];
      std::snprintf(s, sizeof s, "%02X %02X 00 00 ", v & 0xFF, (v >> 8) & 0xFF);
      return std::string(s);
    };
    return 存 + d(56 + 16 * i) + "48 89 91 " + d(64 + 16 * i);
  };
  const std::string 尾 = "48 8D 55 D0 B8 01 00 00 00 " + 对(0) +       // 乙: lea rdx, [rbp-0x30]
                         "48 8D 55 30 B8 01 00 00 00 " + 对(1) +       // 丁: lea rdx, [rbp+16+16·2]
                         "48 8B 55 E8 B8 01 00 00 00 " + 对(2) +       // 甲: mov rdx, [rbp-0x18]
                         "48 8B 45 C0 48 8B 55 C8 " + 对(3) +          // 丙: its value
                         "BA 00 90 00 10 B8 01 00 00 00 " + 对(4) +    // 全: the global's address
                         "48 8B 45 B0 48 8B 55 B8 B8 07 00 00 00";
  const size_t 长 = std::count(尾.begin(), 尾.end(), ' ') + 1;
  ASSERT_GT(码.size(), 长);
  应为(字节(码.end() - static_cast<long>(长), 码.end()), 尾, "captures");
  EXPECT_EQ(f.后端.匿名号, 1);
}

TEST(X86ClosureCodegen, LambdaParameterLimit) {
  夹具 f;
  std::vector<文本> 名(65, "p");
  箭头节点 n(节点种::LAMBDA, 7);
  n.参数 = f.后端.池().列自(名);
  n.init = f.后端.池().新<字面节点>(节点种::INT, 7);
  try {
    f.后端.生成lambda(&n);
    FAIL() << "65 parameters accepted";
  } catch (const 编译错误& e) {
    EXPECT_EQ(e.文本(), "第 7 行: 函数参数过多(含隐式 本 最多 64 个)");
  }
  EXPECT_EQ(f.后端.匿名号, 0);
  EXPECT_TRUE(f.后端.待生成.empty());
}

// The value of a named function: a 56-byte record written in place.
TEST(X86ClosureCodegen, FunctionValueOfANamedFunction) {
  夹具 f;
  函数记录 g;
  g.模块 = "m";
  g.名 = "g";
  std::vector<文本> ps{"a", "b"};
  g.参数 = f.后端.池().列自(ps);
  const 字节 码 = f.发([&] { f.后端.生成函数值(&g); });
  应为(码,
       "BF 38 00 00 00 E8 ?? ?? ?? ?? 48 89 45 F0 48 89 55 F8 "
       "48 B9 ?? ?? ?? ?? ?? ?? ?? ?? 48 89 0A 48 C7 42 08 02 00 00 00 48 C7 42 10 00 00 00 00 "
       "48 8B 55 F8 48 B9 ?? ?? ?? ?? ?? ?? ?? ?? 48 89 4A 18 "
       "48 8B 55 F8 B9 08 00 00 00 48 89 4A 20 B9 00 00 00 00 48 89 4A 28 "
       "48 8B 55 F8 48 B9 ?? ?? ?? ?? ?? ?? ?? ?? 48 89 4A 30 "
       "48 8B 45 F0 48 8B 55 F8 B8 07 00 00 00",
       "named function value");
  const auto& 补 = f.后端.待补;
  ASSERT_EQ(补.size(), 3u);
  EXPECT_EQ(f.后端.标.名(补[0].标), "fn:m:g");
  EXPECT_EQ(补[1].偏, f.后端.加串("g"));
  EXPECT_EQ(补[2].偏, f.后端.加串("2:F:0:0:R0:"));
}

TEST(X86ClosureCodegen, ParameterMetadata) {
  夹具 f;
  // a method record of only the receiver: minimum 1, implicit 本, slot -0x80
  auto& c = f.后端.闭包存.emplace_back();
  std::vector<文本> 本{"本"};
  c.记.参数 = f.后端.池().列自(本);
  c.隐式本 = true;
  c.记.隐式本 = true;
  f.后端.闭包表[&c.记] = &c;
  应为(f.发([&] { f.后端.生成参数元数据(&c.记, -0x80); }),
       "48 8B 55 88 B9 06 00 00 00 48 89 4A 20 B9 00 00 00 00 48 89 4A 28", "receiver only");

  // (a, b = 1): flags 4, then the array [false, 1] into word 40
  函数记录 g;
  std::vector<文本> ps{"a", "b"};
  g.参数 = f.后端.池().列自(ps);
  auto* 一 = f.后端.池().新<字面节点>(节点种::INT, 1);
  一->值 = "1";
  std::vector<节点*> 默{nullptr, 一};
  g.参数默认 = f.后端.池().列自(默);
  const 字节 码 = f.发([&] { f.后端.生成参数元数据(&g, -0x80); });
  应为(字节(码.begin(), 码.begin() + 22), "48 8B 55 88 B9 04 00 00 00 48 89 4A 20 B9 00 00 00 00 48 89 4A 28",
       "defaults head");
  应为(字节(码.end() - 8, 码.end()), "48 8B 4D 88 48 89 51 28", "defaults tail");

  // a default on an earlier parameter only: the minimum is the fixed count
  std::vector<节点*> 前{一, nullptr};
  g.参数默认 = f.后端.池().列自(前);
  EXPECT_EQ(f.发([&] { f.后端.生成参数元数据(&g, -0x80); }).size(), 22u);
}

// Signature texts of function records: the receiver is not counted, types
// are normalised, lengths count characters.
TEST(X86ClosureCodegen, SignatureTexts) {
  夹具 f;
  struct 例 {
    std::vector<文本> 参数, 类型;
    bool 变参;
    文本 元素, 返回;
    std::string 签名;
  };
  const 例 表[] = {
      {{"a", "b"}, {"整数", "整数"}, false, "", "整数", "2:F:2:整数2:整数R2:整数"},
      {{"s"}, {"字符串"}, false, "", "整数", "1:F:3:字符串R2:整数"},
      {{"本", "x", "y", "z"}, {}, false, "", "", "3:F:0:0:0:R0:"},
      {{}, {}, false, "", "字典", "0:F:R2:字典"},
      {{"本"}, {""}, false, "", "", "0:F:R0:"},
      {{"a", "b"}, {"任意", "套接字"}, false, "", "", "2:F:0:2:整数R0:"},
      {{"s", "余"}, {"字符串", "数组"}, true, "整数", "浮点", "2:V:3:字符串2:整数R2:浮点"},
  };
  for (const 例& e : 表) {
    函数记录 g;
    g.模块 = "m";
    g.参数 = f.后端.池().列自(e.参数);
    g.参数类型 = f.后端.池().列自(e.类型);
    g.变参 = e.变参;
    g.变参元素类型 = e.元素;
    g.返回类型 = e.返回;
    EXPECT_EQ(f.后端.函数签名文本(&g), e.签名);
  }
}

// The indirect call: tag test, staged argument, variadic and count tests,
// the direct call through [r11], the binder path and the error stub.
TEST(X86ClosureCodegen, IndirectCall) {
  夹具 f;
  f.后端.落标("rt绑定调用");  // the bridge exists already
  f.后端.槽 = 4;
  f.后端.调用跟踪行 = 3;
  间接调用节点 n(节点种::DCALL, 3);
  n.cond = f.后端.新槽值(-0x20, 3);
  n.参数 = f.后端.池().列自({static_cast<节点*>(f.后端.新槽值(-0x30, 3))});
  const 字节 码 = f.发([&] { f.后端.生成间调(&n); });
  应为(码,
       "48 8B 45 E0 48 8B 55 E8 "                        // the callee
       "83 F8 07 0F 85 ?? ?? ?? ?? "                     // cmp eax, 7 ; jne 间调非函
       "48 89 45 B0 48 89 55 B8 "                        // its slot -0x50
       "48 8B 45 D0 48 8B 55 D8 48 89 45 A0 48 89 55 A8 "  // the argument staged at -0x60
       "48 8B 4D B8 4C 8B 41 20 49 F7 C0 01 00 00 00 0F 85 ?? ?? ?? ?? "
       "48 8B 4D B8 4C 8B 41 08 B8 01 00 00 00 49 39 C0 0F 85 ?? ?? ?? ?? "
       "48 83 EC 10 48 8B 45 A0 48 8B 55 A8 48 89 04 24 48 89 54 24 08 "
       "4C 8B 5D B8 48 C7 45 C0 03 00 00 00 41 FF 13 48 83 C4 10 E9 ?? ?? ?? ?? "
       // the binder path
       "48 83 EC 10 48 8B 45 A0 48 8B 55 A8 48 89 04 24 48 89 54 24 08 48 89 E6 B9 01 00 00 00 "
       "48 8B 7D B8 41 B9 00 00 00 00 41 B8 00 00 00 00 48 C7 45 C0 03 00 00 00 E8 ?? ?? ?? ?? 48 83 C4 10 "
       "E9 ?? ?? ?? ?? "
       // the error stub: (1, tag) for 原生_非函数错
       "48 83 EC 10 48 89 44 24 08 B8 01 00 00 00 48 89 04 24 48 C7 45 C0 03 00 00 00 E8 ?? ?? ?? ?? "
       "48 83 C4 10",
       "indirect call");
}

// The example call of the binder: a method call with two staged arguments.
TEST(X86ClosureCodegen, DynamicBoundCall) {
  夹具 f;
  f.后端.落标("rt绑定调用");
  f.后端.调用跟踪行 = 76;
  std::vector<节点*> a{f.后端.新槽值(-0x90, 1), f.后端.新槽值(-0xA0, 1)};
  应为(f.发([&] { f.后端.生成动态绑定调用(-0x80, a, -0x60, 1, 76); }),
       "48 83 EC 20 48 8B 85 70 FF FF FF 48 8B 95 78 FF FF FF 48 89 04 24 48 89 54 24 08 "
       "48 8B 85 60 FF FF FF 48 8B 95 68 FF FF FF 48 89 44 24 10 48 89 54 24 18 48 89 E6 B9 02 00 00 00 "
       "48 8B 7D 88 41 B9 00 00 00 00 4C 8B 4D A8 41 B8 01 00 00 00 48 C7 45 C0 4C 00 00 00 "
       "E8 ?? ?? ?? ?? 48 83 C4 20",
       "method call through the binder");
}

// The first call through the binder brings the bridge, jumped over; later
// calls only call it.
TEST(X86ClosureCodegen, BridgeRoutineOncePerInstance) {
  夹具 f;
  const 字节 码 = f.发([&] { f.后端.生成动态绑定调用(-0x20, {}, 0, 0, 1); });
  const std::string 调 =
      "48 83 EC 00 48 89 E6 B9 00 00 00 00 48 8B 7D E8 41 B9 00 00 00 00 41 B8 00 00 00 00 E8 ?? ?? ?? ?? "
      "48 83 C4 00 ";
  const std::string 桥 =
      "55 48 89 E5 48 81 EC C0 00 00 00 B8 00 00 00 00 49 89 E2 "
      "49 89 02 49 89 42 08 49 83 C2 10 49 39 EA 0F 85 EC FF FF FF "
      "B8 07 00 00 00 48 89 45 B0 48 89 7D B8 48 89 04 24 48 89 7C 24 08 "
      "48 89 4D 90 48 89 4D 98 48 89 75 A0 B8 04 00 00 00 48 89 44 24 10 48 8D 55 90 48 89 54 24 18 "
      "B8 02 00 00 00 4D 85 C9 0F 84 05 00 00 00 B8 05 00 00 00 "
      "48 89 44 24 20 4C 89 4C 24 28 B8 01 00 00 00 48 89 44 24 30 4C 89 44 24 38 E8 ?? ?? ?? ?? "
      "4C 8B 42 10 4C 8B 0A 48 81 EC 00 04 00 00 48 89 E1 "
      "41 83 F9 00 0F 84 1F 00 00 00 49 8B 00 48 89 01 49 8B 40 08 48 89 41 08 "
      "49 83 C0 10 48 83 C1 10 49 83 C1 FF E9 D7 FF FF FF "
      "4C 8B 5D B8 41 FF 13 48 89 EC 5D C3";
  EXPECT_EQ(f.后端.标.位置("rt绑定调用"), 42);
  f.后端.落标(运行时标("原生_绑定实参"));  // the binder, one ret, right behind
  f.后端.发字节(0xC3);
  f.后端.回填();
  应为(f.后端.码.字节(), 调 + "E9 D3 00 00 00 " + 桥 + " C3", "first call, jump and bridge");
  EXPECT_EQ(f.后端.码.字节()[42 + 136], 0xE8);  // its call reaches the binder at 253
  EXPECT_EQ(f.后端.码.字节()[42 + 137], 253 - (42 + 141));
  const 字节 第二 = f.发([&] { f.后端.生成动态绑定调用(-0x20, {}, 0, 2, 1); });
  应为(第二,
       "48 83 EC 00 48 89 E6 B9 00 00 00 00 48 8B 7D E8 41 B9 00 00 00 00 41 B8 02 00 00 00 E8 ?? ?? ?? ?? "
       "48 83 C4 00",
       "second call");
}

// The names a lambda body reads or calls, and those it assigns.
TEST(CaptureScans, NamesUsedAndAssigned) {
  struct 例 {
    std::string 体;
    std::vector<std::string_view> 用, 赋;
  };
  const 例 表[] = {
      {"a + a * a", {"a"}, {}},
      {"f(x)", {"f", "x"}, {}},
      {"o.m(a, b)", {"o", "a", "b"}, {}},  // written like a qualified call: the qualifier
      {"o[0].m(a, b)", {"m", "o", "a", "b"}, {}},
      {"@模.f(x)", {"模", "x"}, {}},
      {"\n    x = y\n    x += 1", {"x", "y"}, {"x"}},
      {"\n    a[i] = v\n    o.k = w", {"a", "i", "v", "o", "w"}, {}},
      {"\n    变量 z = w\n    循环 i 在 列:\n        打印(i)", {"w", "列", "打印", "i"}, {}},
      {"\n    内 = () =>\n        q = r\n    返回 内", {"内"}, {"内", "q"}},
      {"\n    尝试:\n        g()\n    捕捉 错:\n        打印(错)", {"g", "打印", "错"}, {}},
  };
  for (const 例& e : 表) {
    std::string 源 = "变量 f = () =>" + (e.体[0] == '\n' ? e.体 : " " + e.体) + "\n";
    模块记录 m = 语法器::解析(词法器::词法(源), 源);
    捕获分析::名单 用, 赋;
    捕获分析::收集标识符(箭头(m)->init, 用);
    捕获分析::收集赋值(箭头(m)->init, 赋);
    EXPECT_EQ(用, e.用) << e.体;
    EXPECT_EQ(赋, e.赋) << e.体;
  }
  // a name already in the list is not added again
  捕获分析::名单 已{"b"};
  std::string 源 = "变量 f = () => a + b\n";
  模块记录 m = 语法器::解析(词法器::词法(源), 源);
  捕获分析::收集标识符(箭头(m)->init, 已);
  EXPECT_EQ(已, (捕获分析::名单{"b", "a"}));
}

// Variables a function keeps in heap cells: used and assigned by a lambda
// standing in it; a nested lambda's own names belong to its creator.
TEST(CaptureScans, VariablesSharedByAddress) {
  std::string 源 =
      "函数 f(p, q):\n"
      "    变量 a = 1\n"
      "    变量 读 = () => a + q\n"
      "    变量 改 = () =>\n"
      "        p = 2\n"
      "        变量 内 = () =>\n"
      "            b = 3\n"
      "        返回 b\n";
  模块记录 m = 语法器::解析(词法器::词法(源), 源);
  EXPECT_EQ(捕获分析::按址捕获名(m.函数[0].体()), (捕获分析::名单{"p", "b"}));
}

}  // namespace
