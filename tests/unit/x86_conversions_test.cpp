// Exact code of the conversion builtins, the inline value-to-text sequence
// and the inline library builtins.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace {

using 字节 = std::vector<uint8_t>;

// 发 returns the bytes a callback appends, with fixups still open; 相对目标 names the labels those
// fixups aim at, in recorded order, because the zero bytes cannot show them.
struct 夹具 {
  x86::原生x86后端 e{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};

  字节 发(const std::function<void()>& f) {
    const size_t 起 = e.码.缓长();
    f();
    const auto& b = e.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
  // a call of 名 whose arguments are the value pairs of frame slots
  const 调用节点* 调用(std::string_view 名, std::initializer_list<int64_t> 槽们) {
    auto* c = e.池().新<调用节点>(节点种::CALL, 3);
    c->名 = 名;
    std::vector<节点*> a;
    for (int64_t s : 槽们) {
      // The argument node stands for a frame slot, so evaluating it emits only the pair load 取槽.
      auto* v = e.池().新<x86::槽值节点>(x86::种_槽值, 3);
      v->槽 = s;
      a.push_back(v);
    }
    c->参数 = e.池().列自(a);
    return c;
  }
  std::vector<std::string> 相对目标(size_t 从 = 0) const {
    std::vector<std::string> r;
    for (size_t i = 从; i < e.相对回填.size(); ++i) r.emplace_back(e.标.名(e.相对回填[i].标));
    return r;
  }
};

字节 连(std::initializer_list<字节> 段) {
  字节 r;
  for (const auto& s : 段) r.insert(r.end(), s.begin(), s.end());
  return r;
}

// A rel32 stays zero until fixups are applied, which no test here does, so a byte comparison alone
// does not check where a jump goes.
const 字节 洞 = {0, 0, 0, 0};
// cmp eax, tag and a long conditional jump, nine bytes together; 0x84 jumps when equal, 0x85 when
// not.
字节 比跳(int tag, int jcc) { return 连({{0x83, 0xF8, static_cast<uint8_t>(tag), 0x0F, static_cast<uint8_t>(jcc)}, 洞}); }
const 字节 跳 = 连({{0xE9}, 洞});
字节 移eax(int v) { return {0xB8, static_cast<uint8_t>(v), 0, 0, 0}; }
const 字节 载串 = {0x48, 0xBA, 0, 0, 0, 0, 0, 0, 0, 0};  // movabs rdx, data
// sub rsp, 16; mov eax, 1 or not; mov [rsp], rax; mov [rsp+8], rdx; call; add rsp, 16
const 字节 一参区 = {0x48, 0x89, 0x04, 0x24, 0x48, 0x89, 0x54, 0x24, 0x08};
const 字节 减16 = {0x48, 0x83, 0xEC, 0x10}, 加16 = {0x48, 0x83, 0xC4, 0x10};
const 字节 呼 = 连({{0xE8}, 洞});
// Tag 6, a float, skips to the final movq, which moves the bits unchanged; tag 1 falls into
// cvtsi2sd and jumps over that movq; other tags leave through the second test.
const 字节 数值到xmm0 = 连({比跳(6, 0x84), 比跳(1, 0x85), {0xF2, 0x48, 0x0F, 0x2A, 0xC2}, 跳, {0x66, 0x48, 0x0F, 0x6E, 0xC2}});
const 字节 浮点结值 = 连({{0x66, 0x48, 0x0F, 0x7E, 0xC2}, 移eax(6)});
const 字节 取槽 = {0x48, 0x8B, 0x45, 0xF0, 0x48, 0x8B, 0x55, 0xF8};  // the argument from slot -16

TEST(X86Conversions, ValueToTextSequence) {
  夹具 f;
  const 字节 整数路 = 连({减16, 移eax(1), 一参区, 呼, 加16, 移eax(3)});
  // The ten tag tests end in a jump away for anything but 2, so a boolean falls through to the
  // payload test. The general path comes last and needs no jump to the end; it passes the value
  // and a second pair (1, 0) in 32 bytes of stack.
  const 字节 want = 连({
      比跳(3, 0x84), 比跳(1, 0x84), 比跳(10, 0x84), 比跳(4, 0x84), 比跳(5, 0x84), 比跳(6, 0x84),
      比跳(7, 0x84), 比跳(8, 0x84), 比跳(9, 0x84), 比跳(2, 0x85),
      {0x48, 0x85, 0xD2, 0x0F, 0x84}, 洞,                       // test rdx, rdx; je 假
      移eax(3), 载串, 跳, 移eax(3), 载串, 跳, 移eax(3), 载串, 跳,  // 真, 假, nil
      整数路, 跳,
      {0x48, 0x83, 0xEC, 0x20}, 一参区, 移eax(1), {0x48, 0x89, 0x44, 0x24, 0x10},
      {0xBA, 0, 0, 0, 0}, {0x48, 0x89, 0x54, 0x24, 0x18}, 呼, {0x48, 0x83, 0xC4, 0x20}, 移eax(3),
  });
  EXPECT_EQ(f.发([&] { f.e.发转字符串(); }), want);
  EXPECT_EQ(want.size(), 243u);
  const std::string 结 = "转串结#5", 通 = "转串通用#4";
  // The five labels take consecutive numbers with the end label last: #5 here, #10 when the
  // sequence is emitted again.
  EXPECT_EQ(f.相对目标(), (std::vector<std::string>{结, "转串整#1", "转串空#3", 通, 通, 通, 通, 通, 通, "rt类型错",
                                                    "转串假#2", 结, 结, 结, "fn:#原生运行时:原生_整数转串", 结,
                                                    "fn:#原生运行时:原生_值转串"}));
  // a second sequence takes five new labels and loads the same three texts
  auto 数据偏 = [&](size_t 从) {
    std::vector<int64_t> r;
    for (size_t i = 从; i < f.e.待补.size(); ++i) r.push_back(f.e.待补[i].偏);
    return r;
  };
  const auto 首次 = 数据偏(0);
  const size_t 前 = f.e.待补.size(), 前相对 = f.e.相对回填.size();
  f.发([&] { f.e.发转字符串(); });
  // Equal offsets show that the texts are shared, not added to the data again.
  EXPECT_EQ(数据偏(前), 首次);
  EXPECT_EQ(f.相对目标(前相对).front(), "转串结#10");
}

TEST(X86Conversions, ValueToTextLengthByForm) {
  struct 例 {
    const char* 名;
    bool 共享库;
    int64_t 行;
    const char* 模块;
    size_t 长;
  };
  const 例 表[] = {
      {"no line", false, 0, "m", 243},
      {"rip-relative texts", true, 0, "m", 234},
      {"line stored before both calls", false, 12, "m", 243 + 16},
      {"runtime module stores no line", false, 12, "#原生运行时", 243},
  };
  for (const auto& c : 表) {
    夹具 f;
    f.e.共享库 = c.共享库;
    f.e.设当前模块(c.模块);
    f.e.调用跟踪行 = c.行;
    EXPECT_EQ(f.发([&] { f.e.发转字符串(); }).size(), c.长) << c.名;
  }
}

TEST(X86Conversions, BuiltinSequences) {
  // The string's payload is passed under tag 1, as an integer.
  const 字节 串调用 = 连({移eax(1), 减16, 一参区, 呼, 加16});
  struct 例 {
    const char* 名;
    std::initializer_list<int64_t> 槽;
    字节 码;
  };
  // 转整数 and 转浮点 first test for the tag that already has the wanted type, which needs no conversion
  // code. 绝对值 masks off a float's sign bit and negates an integer only when it is negative. 调度单线程
  // addresses its words from 0x10000000 and returns tag 2 with payload 0 or 1, storing 1 at offset
  // 0x8088 before the latter.
  const 例 表[] = {
      {"转整数", {-16},
       连({取槽, 比跳(1, 0x84), 比跳(6, 0x84), 比跳(2, 0x84), 比跳(3, 0x84), 跳,
           {0x66, 0x48, 0x0F, 0x6E, 0xC2, 0xF2, 0x48, 0x0F, 0x2C, 0xD0}, 移eax(1), 跳,  // float: truncate
           移eax(1), 跳,                                                                // bool: the payload
           串调用})},
      {"转浮点", {-16},
       连({取槽, 比跳(6, 0x84), 比跳(1, 0x84), 比跳(2, 0x84), 比跳(3, 0x84), 跳, 数值到xmm0, 浮点结值, 跳,
           {0xF2, 0x48, 0x0F, 0x2A, 0xC2}, 浮点结值, 跳, 串调用})},
      {"字节数组", {-16}, 连({取槽, 比跳(3, 0x85), 串调用, 移eax(4)})},
      {"平方根", {-16}, 连({取槽, 数值到xmm0, {0xF2, 0x0F, 0x51, 0xC0}, 浮点结值})},
      {"绝对值", {-16},
       连({取槽, 比跳(1, 0x84), 比跳(6, 0x85), {0x48, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
           {0x48, 0x21, 0xCA}, 跳, {0x48, 0x85, 0xD2, 0x0F, 0x89}, 洞, {0x48, 0xF7, 0xDA}})},
      {"调度单线程", {},
       连({{0xBA, 0, 0, 0, 0x10}, {0x48, 0x8B, 0x82, 0x48, 0x80, 0, 0}, {0x85, 0xC0, 0x0F, 0x84}, 洞,
           {0x48, 0x8B, 0x82, 0x20, 0x80, 0, 0}, 比跳(1, 0x84), 移eax(2), {0xBA, 0, 0, 0, 0}, 跳,
           {0xB9, 1, 0, 0, 0}, {0x48, 0x89, 0x8A, 0x88, 0x80, 0, 0}, 移eax(2), {0xBA, 1, 0, 0, 0}})},
  };
  for (const auto& c : 表) {
    夹具 f;
    EXPECT_EQ(f.发([&] { f.e.分派内置(f.调用(c.名, c.槽), c.名); }), c.码) << c.名;
  }
}

}  // namespace
