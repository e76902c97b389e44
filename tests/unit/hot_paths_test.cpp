// The runtime hot paths: their encoding helpers byte for byte, their shape
// on both CPUs, and on x86-64 hosts the emitted routines run natively against
// records built here, each followed by a stub that marks the fallback.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "a64_backend_fixture.h"
#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/key_hash.h"

namespace {

using 字节 = std::vector<uint8_t>;

// An x86-64 back end over an empty program. 发 notes the buffer length, runs f and returns only the
// bytes f appended, so calls on one fixture don't see each other's output.
struct x86夹具 {
  x86::原生x86后端 后端{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  字节 发(auto&& f) {
    size_t 起 = 后端.码.缓长();
    f(后端);
    const auto& b = 后端.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
};

TEST(HotPathsX86, EncodingHelpers) {
  struct 例 {
    std::function<void(x86::原生x86后端&)> f;
    字节 want;
  };
  // 热路径双寄 puts its second argument in the ModRM rm field and its third in reg: (0x39, 8, 9) gives
  // REX 4D and ModRM C8, rm 0 and reg 1, both extended by 8. 热路径乘 has its first argument in reg,
  // because imul writes there. 热路径比立即 uses a one-byte immediate from -128 to 127 and four bytes
  // beyond.
  const 例 表[] = {
      {[](auto& e) { e.热路径双寄(0x39, 8, 9); }, {0x4D, 0x39, 0xC8}},
      {[](auto& e) { e.热路径双寄(0x31, 0, 11); }, {0x4C, 0x31, 0xD8}},
      {[](auto& e) { e.热路径双寄(0x21, 10, 1); }, {0x49, 0x21, 0xCA}},
      {[](auto& e) { e.热路径双寄(0x31, 2, 0); }, {0x48, 0x31, 0xC2}},
      {[](auto& e) { e.热路径比立即(0, 0); }, {0x48, 0x83, 0xF8, 0x00}},
      {[](auto& e) { e.热路径比立即(10, 256); }, {0x49, 0x81, 0xFA, 0x00, 0x01, 0x00, 0x00}},
      {[](auto& e) { e.热路径比立即(3, 127); }, {0x48, 0x83, 0xFB, 0x7F}},
      {[](auto& e) { e.热路径比立即(3, 128); }, {0x48, 0x81, 0xFB, 0x80, 0x00, 0x00, 0x00}},
      {[](auto& e) { e.热路径比立即(3, -128); }, {0x48, 0x83, 0xFB, 0x80}},
      {[](auto& e) { e.热路径比立即(3, -129); }, {0x48, 0x81, 0xFB, 0x7F, 0xFF, 0xFF, 0xFF}},
      {[](auto& e) { e.热路径移位(0, 5, 32); }, {0x48, 0xC1, 0xE8, 0x20}},
      {[](auto& e) { e.热路径移位(10, 4, 3); }, {0x49, 0xC1, 0xE2, 0x03}},
      {[](auto& e) { e.热路径乘(9, 1); }, {0x4C, 0x0F, 0xAF, 0xC9}},
      {[](auto& e) { e.热路径乘(2, 1); }, {0x48, 0x0F, 0xAF, 0xD1}},
  };
  for (size_t i = 0; i < std::size(表); ++i) {
    x86夹具 f;
    EXPECT_EQ(f.发(表[i].f), 表[i].want) << i;
  }
  x86夹具 f;
  EXPECT_TRUE(f.发([](auto& e) { e.热路径整参数(0, e.新标号("回")); }).empty());
  const 字节 四 = f.发([](auto& e) { e.热路径整参数(4, e.新标号("回")); });
  // Each check takes 15 bytes, 5 of them for loading the tag. The fourth starts at 3 * 15 = 45 and
  // loads from rsp + 8 + 3 * 16 = 0x38, past the return address and three pairs.
  ASSERT_EQ(四.size(), 60u);
  EXPECT_EQ(字节(四.begin() + 45, 四.begin() + 50), (字节{0x48, 0x8B, 0x44, 0x24, 0x38}));
  const 字节 九 = f.发([](auto& e) { e.热路径整参数(9, e.新标号("回")); });
  // The ninth tag lies at 8 + 8 * 16 = 0x88, beyond a signed 8-bit displacement, so its load grows
  // to 8 bytes and its check to 18.
  ASSERT_EQ(九.size(), 8 * 15 + 18u);
  EXPECT_EQ(字节(九.begin() + 120, 九.begin() + 128), (字节{0x48, 0x8B, 0x84, 0x24, 0x88, 0x00, 0x00, 0x00}));
}

TEST(HotPathsX86, InstallsOnlyTheThreeRuntimeFunctions) {
  const std::pair<const char*, const char*> 否[] = {
      {"t", "原生_字典找位H"}, {"#原生运行时", "原生_字典找位"}, {"#原生运行时", "原生_字典设H"}};
  for (const auto& [模块, 名] : 否) {
    x86夹具 f;
    函数记录 r;
    r.模块 = 模块;
    r.名 = 名;
    // A refusal must leave neither bytes nor a label. Module and exact name both count: 原生_字典找位
    // without its H is refused.
    EXPECT_TRUE(f.发([&](auto& e) { EXPECT_FALSE(e.生成运行时热路径(&r)); }).empty()) << 名;
    EXPECT_FALSE(f.后端.标.位置(函数标签(模块, 名)));
  }
  const std::pair<const char*, size_t> 是[] = {{"原生_串相等", 207}, {"原生_字典找位H", 232}};
  for (const auto& [名, 长] : 是) {
    x86夹具 f;
    函数记录 r;
    r.模块 = "#原生运行时";
    r.名 = 名;
    EXPECT_EQ(f.发([&](auto& e) { EXPECT_TRUE(e.生成运行时热路径(&r)); }).size(), 长) << 名;
    EXPECT_EQ(f.后端.标.位置(函数标签(r.模块, 名)), 0);
    EXPECT_EQ(f.后端.相对回填.size(), 11u) << 名;
  }
}

// ---- running the x86-64 routines

struct 对 {
  uint64_t 标, 载;
  bool operator==(const 对&) const = default;
};
constexpr 对 回退了{77, 77};

// Calls f with the argument words laid out as the runtime convention wants
// them: [rsp] the return address, the pairs above it.
对 调(const void* f, const std::vector<uint64_t>& 参) {
  uint64_t r0, r1;
  const uint64_t* a = 参.data();
  const int64_t n = static_cast<int64_t>(参.size());
  // rbx keeps the old stack pointer, so a routine must preserve it. The 128 bytes skipped first
  // protect the caller's red zone. Aligning comes before the copy, so the first word lies exactly
  // at rsp, and at rsp + 8 once the call has pushed the return address. A routine that changes a
  // register outside the outputs and the clobber list would corrupt values the compiler keeps
  // there.
  asm volatile(
      "mov %%rsp, %%rbx\n\t"
      "sub $128, %%rsp\n\t"
      "mov %[n], %%rcx\n\t"
      "shl $3, %%rcx\n\t"
      "sub %%rcx, %%rsp\n\t"
      "and $-16, %%rsp\n\t"
      "xor %%ecx, %%ecx\n"
      "1:\n\t"
      "cmp %[n], %%rcx\n\t"
      "jge 2f\n\t"
      "mov (%[a],%%rcx,8), %%rax\n\t"
      "mov %%rax, (%%rsp,%%rcx,8)\n\t"
      "inc %%rcx\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "call *%[f]\n\t"
      "mov %%rbx, %%rsp\n\t"
      : "=&a"(r0), "=&d"(r1)
      : [f] "r"(f), [a] "r"(a), [n] "r"(n)
      : "rbx", "rcx", "r8", "r9", "r10", "r11", "memory", "cc");
  return {r0, r1};
}

// One routine in executable memory, its fallback label bound to a stub that
// returns (77, 77).
struct 例程 {
  void* 页 = nullptr;
  size_t 长 = 0;
  explicit 例程(const char* 名) {
    x86夹具 f;
    函数记录 r;
    r.模块 = "#原生运行时";
    r.名 = 名;
    f.后端.生成运行时热路径(&r);
    // The stub directly follows the routine: 77 in eax and edx, then ret. 回填 must run before the
    // copy below, or the copied jumps would still lack their displacements.
    f.后端.指令_移32(0, 77);
    f.后端.指令_移32(2, 77);
    f.后端.发字节(0xC3);
    f.后端.回填();
    const auto& b = f.后端.码.字节();
    长 = b.size();
    页 = mmap(nullptr, 长, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    std::memcpy(页, b.data(), 长);
  }
  ~例程() { munmap(页, 长); }
  对 operator()(const std::vector<uint64_t>& 参) const { return 调(页, 参); }
};

// A string record: byte-count word, code-point word, the bytes, kept with
// slack behind so that the records do not share their ends.
struct 串记 {
  std::vector<uint64_t> w;
  // Two header words, the bytes rounded up to whole words, and a spare word: 9 bytes take 2 + 2 +
  // 1 = 5. 绳 sets the top bit of the byte count.
  explicit 串记(std::string_view s, bool 绳 = false) : w(2 + (s.size() + 7) / 8 + 1) {
    w[0] = s.size() | (绳 ? 0x8000000000000000ULL : 0);
    w[1] = s.size();
    std::memcpy(&w[2], s.data(), s.size());
  }
  uint64_t 址() const { return reinterpret_cast<uint64_t>(w.data()); }
};

#if defined(__x86_64__)
TEST(HotPathsX86, StringEqualityRuns) {
  例程 等("原生_串相等");
  auto 比 = [&](const 串记& a, const 串记& b) { return 等({1, a.址(), 1, b.址()}); };
  for (size_t n : {0, 1, 7, 8, 9, 15, 16, 255, 256}) {
    std::string s(n, 'x');
    串记 a(s), b(s);
    EXPECT_EQ(比(a, b), (对{2, 1})) << n;
    if (n == 0) continue;
    std::string t = s;
    t.back() = 'y';
    串记 c(t);
    EXPECT_EQ(比(a, c), (对{2, 0})) << n;
    t = s;
    t.front() = 'y';
    串记 d(t);
    EXPECT_EQ(比(a, d), (对{2, 0})) << n;
  }
  串记 长1(std::string(257, 'x')), 长2(std::string(257, 'x'));
  EXPECT_EQ(比(长1, 长2), 回退了);
  // An identical address is equal whatever its length or 绳 bit. Unequal byte counts are settled
  // without the bytes: 绳 with 3 against 平4 with 4 gives 0, while 绳 against 平, both 3, falls back.
  EXPECT_EQ(比(长1, 长1), (对{2, 1}));
  串记 绳("abc", true), 平("abc"), 平4("abcd");
  EXPECT_EQ(比(绳, 平), 回退了);
  EXPECT_EQ(比(绳, 平4), (对{2, 0}));
  EXPECT_EQ(比(绳, 绳), (对{2, 1}));
  串记 码点不同("ab");
  码点不同.w[1] = 99;
  EXPECT_EQ(比(码点不同, 串记("ab")), (对{2, 1}));
  EXPECT_EQ(等({3, 平.址(), 1, 平.址()}), 回退了);
  EXPECT_EQ(等({1, 平.址(), 3, 平.址()}), 回退了);
}

TEST(HotPathsX86, KeyHashRuns) {
  例程 哈("原生_字典哈希");
  const uint64_t P = 0x100000001B3ULL;
  // A scalar hashes to payload * P xor tag, modulo 2^64. Tag 2 with payload 1 gives 0x100000001B3
  // xor 2 = 0x100000001B1.
  for (uint64_t k : {0ULL, 1ULL, 2ULL, ~0ULL, 0x8000000000000000ULL, 123456789ULL}) {
    EXPECT_EQ(哈({1, 1, 1, k}), (对{1, (k * P) ^ 1})) << k;
  }
  EXPECT_EQ(哈({1, 2, 1, 0}), (对{1, 2}));
  EXPECT_EQ(哈({1, 2, 1, 1}), (对{1, 0x100000001B1ULL}));
  EXPECT_EQ(哈({1, 1, 1, 2}), (对{1, 0x20000000367ULL}));
  std::vector<std::string> 串们 = {"", "abc", "abcdefgh", "abcdefghi", "键", "k123456"};
  // These fill bytes have their top bit set, which would expose a byte load that extends the sign.
  for (size_t n : {15, 16, 17, 255, 256}) 串们.push_back(std::string(n, static_cast<char>(0x80 + n % 50)));
  for (const auto& s : 串们) {
    串记 r(s);
    EXPECT_EQ(哈({1, 3, 1, r.址()}), (对{1, static_cast<uint64_t>(常量键::键哈希(s))})) << s;
  }
  // Fixed values too, because the comparison above would still pass if the routine and 键哈希 changed
  // together.
  EXPECT_EQ(哈({1, 3, 1, 串记("").址()}).载, 0xE5E2D7A79FB791A7ULL);
  EXPECT_EQ(哈({1, 3, 1, 串记("abc").址()}).载, 0x3B35ABB7259879F6ULL);
  EXPECT_EQ(哈({1, 3, 1, 串记(std::string(256, 'x')).址()}).载, 0x1058662083A9670FULL);
  EXPECT_EQ(哈({1, 3, 1, 串记(std::string(257, 'x')).址()}), 回退了);
  EXPECT_EQ(哈({1, 3, 1, 串记("abc", true).址()}), 回退了);
  for (uint64_t t : {0, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(哈({1, t, 1, 0}), 回退了) << t;
  EXPECT_EQ(哈({3, 1, 1, 0}), 回退了);
  EXPECT_EQ(哈({1, 1, 6, 0}), 回退了);
}

// A dictionary object with an index of 8 slots and two entries.
TEST(HotPathsX86, HomeSlotProbeRuns) {
  例程 找("原生_字典找位H");
  std::vector<uint64_t> 条(8, 0), 槽(8 + 4, 0), d(7, 0);
  // d[0] counts the entries, d[2] points to them, d[4] points to the index or is 0 without one,
  // and d[5] counts its slots. An entry takes four words, key tag and payload first, so the second
  // starts at 条[4].
  d[0] = 2, d[1] = 4, d[2] = reinterpret_cast<uint64_t>(条.data()), d[4] = reinterpret_cast<uint64_t>(槽.data()),
  d[5] = 8, d[6] = reinterpret_cast<uint64_t>(槽.data() + 8);
  const uint64_t 址 = reinterpret_cast<uint64_t>(d.data());
  const uint64_t h0 = 0xABCD000100000003ULL, h1 = 0x1234000000000005ULL;
  条[0] = 3, 条[1] = 0x5000;  // a string key at a record address
  条[4] = 6, 条[5] = 0x3FF0000000000000ULL;  // the float 1.0
  // A slot holds the upper half of the hash above the entry number plus one, so 0 means empty. The
  // home slot is the hash modulo 8: h0 leads to slot 3, where 0xABCD000100000001 names entry 0.
  槽[3] = (h0 & 0xFFFFFFFF00000000ULL) | 1;
  槽[5] = (h1 & 0xFFFFFFFF00000000ULL) | 2;
  auto 查 = [&](uint64_t 标, uint64_t 载, uint64_t h) { return 找({1, 址, 1, 标, 1, 载, 1, h}); };
  EXPECT_EQ(查(3, 0x5000, h0), (对{1, 0}));
  EXPECT_EQ(查(3, 0x5008, h0), 回退了);                     // same tag, other record
  EXPECT_EQ(查(1, 0x5000, h0), 回退了);                     // other tag
  EXPECT_EQ(查(3, 0x5000, h0 ^ 0x100000000ULL), 回退了);    // hash tag differs
  EXPECT_EQ(查(3, 0x5000, 0x7), (对{1, ~0ULL}));            // empty home slot
  EXPECT_EQ(查(6, 0x3FF0000000000000ULL, h1), 回退了);      // float keys go to the body
  EXPECT_EQ(找({1, 址, 3, 3, 1, 0x5000, 1, h0}), 回退了);   // an argument tag is not 1
  d[4] = 0;
  EXPECT_EQ(查(3, 0x5000, h0), 回退了);  // no index: the linear search
  // The entry count is tested before the index, so an empty dictionary answers -1 even without
  // one.
  d[0] = 0;
  EXPECT_EQ(查(3, 0x5000, h0), (对{1, ~0ULL}));
}
#endif

// ---- AArch64: helpers and the shape of each routine

using namespace a64测试;

TEST(HotPathsA64, EncodingHelpers) {
  后端夹具 f;
  // Both shifts are UBFM. A right shift by n has immr n and imms 63; a left shift has immr -n
  // modulo 64 and imms 63 - n, so 3 gives 61 and 60.
  EXPECT_EQ(f.发([](auto& e) { e.热路径右移(0, 1, 29); }), (字组{0xD35DFC20}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径右移(13, 13, 32); }), (字组{0xD360FDAD}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径右移(0, 0, 63); }), (字组{0xD37FFC00}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径左移(11, 11, 3); }), (字组{0xD37DF16B}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径左移(14, 1, 5); }), (字组{0xD37BE82E}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径左移(0, 0, 63); }), (字组{0xD3410000}));
  EXPECT_EQ(f.发([](auto& e) { e.热路径左移(5, 6, 0); }), (字组{0xD340FCC5}));
  // Four words per argument: load the tag, compare it with 1, skip a word if equal, else branch to
  // the fallback. The tags lie at sp and sp + 16, as no return address is on the stack here.
  EXPECT_EQ(f.发([](auto& e) { e.热路径整参数(2, e.新标号("回")); }),
            (字组{0xF94003E0, 0xF100041F, 0x54000040, 0x14000000, 0xF9400BE0, 0xF100041F, 0x54000040, 0x14000000}));
  EXPECT_TRUE(f.发([](auto& e) { e.热路径整参数(0, e.新标号("回")); }).empty());
}

TEST(HotPathsA64, RoutinesHaveTheirLengthsAndBranches) {
  struct 例 {
    const char* 名;
    size_t 字数, 分支数, 回退数;
  };
  for (const 例& c : {例{"原生_串相等", 56, 11, 3}, 例{"原生_字典哈希", 71, 12, 5}, 例{"原生_字典找位H", 64, 11, 9}}) {
    后端夹具 f;
    函数记录 r;
    r.模块 = "#原生运行时";
    r.名 = c.名;
    const 字组 w = f.发([&](auto& e) { EXPECT_TRUE(e.生成运行时热路径(&r)); });
    EXPECT_EQ(w.size(), c.字数) << c.名;
    EXPECT_EQ(w.back(), 0xD65F03C0u) << c.名;
    const auto 目标 = f.分支目标();
    EXPECT_EQ(目标.size(), c.分支数) << c.名;
    size_t 回 = 0;
    for (const auto& t : 目标) 回 += t.find("热路径回退") != std::string::npos;
    EXPECT_EQ(回, c.回退数) << c.名;
    EXPECT_EQ(f.后端.标.位置(函数标签(r.模块, c.名)), 0);
  }
  后端夹具 f;
  函数记录 r;
  r.模块 = "#原生运行时";
  r.名 = "原生_字典设H";
  EXPECT_TRUE(f.发([&](auto& e) { EXPECT_FALSE(e.生成运行时热路径(&r)); }).empty());
}

}  // namespace
