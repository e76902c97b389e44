// Foreign calls: signature texts, the argument layout under the three
// conventions, and the exact code of the call sequences and PLT stubs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "a64_backend_fixture.h"
#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "middle/c_signature.h"
#include "support/compile_error.h"

namespace {

using 字节 = std::vector<uint8_t>;

std::string 位置文(const C签名::参数布局& L) {
  std::string s;
  for (const auto& p : L.参数)
    s += std::string(p.类 == C签名::位置类::整寄 ? "整寄" : p.类 == C签名::位置类::浮寄 ? "浮寄" : "栈") +
         std::to_string(p.位) + " ";
  return s + "栈" + std::to_string(L.栈字节);
}

// Registers and stack words once a kind's registers are used up.
TEST(FFI, LayoutUnderEachConvention) {
  struct 例 {
    std::string 签名;
    size_t 个;
    std::string sysv, win64, aapcs64;
  };
  const 例 表[] = {
      {"void()", 0, "栈0", "栈32", "栈0"},
      {"i64(i64,i64,i64,i64,i64,i64,i64)", 7, "整寄7 整寄6 整寄2 整寄1 整寄8 整寄9 栈0 栈16",
       "整寄1 整寄2 整寄8 整寄9 栈32 栈40 栈48 栈64", "整寄0 整寄1 整寄2 整寄3 整寄4 整寄5 整寄6 栈0"},
      {"f64(f64,f64,f64,f64,f64,f64,f64,f64,f64)", 9, "浮寄0 浮寄1 浮寄2 浮寄3 浮寄4 浮寄5 浮寄6 浮寄7 栈0 栈16",
       "浮寄0 浮寄1 浮寄2 浮寄3 栈32 栈40 栈48 栈56 栈64 栈80", "浮寄0 浮寄1 浮寄2 浮寄3 浮寄4 浮寄5 浮寄6 浮寄7 栈0 栈16"},
      {"void(f64,i64)", 2, "浮寄0 整寄7 栈0", "浮寄0 整寄2 栈32", "浮寄0 整寄0 栈0"},
  };
  for (const 例& e : 表) {
    const auto s = C签名::解析(e.签名, 1, e.个 + 2);
    EXPECT_EQ(位置文(C签名::布局(s, "sysv")), e.sysv) << e.签名;
    EXPECT_EQ(位置文(C签名::布局(s, "win64")), e.win64) << e.签名;
    EXPECT_EQ(位置文(C签名::布局(s, "aapcs64")), e.aapcs64) << e.签名;
  }
}

TEST(FFI, WrittenFormsAndCheckOrder) {
  // U+3000 and blanks around every name, every Chinese name, 空 as the result
  const auto s = C签名::解析("\xE3\x80\x80 整数 ( 指针 , 双精度 ,单精度,无符号32, 整数32,无符号64,浮点,整数64 ) \t", 3, 10);
  EXPECT_EQ(s.返回, "i64");
  EXPECT_EQ(s.类型, (std::vector<std::string>{"ptr", "f64", "f32", "u32", "i32", "u64", "f64", "i64"}));
  EXPECT_EQ(C签名::解析("空()", 1, 2).返回, "void");
  EXPECT_FALSE(C签名::是浮点("单精度"));
  EXPECT_FALSE(C签名::是浮点("浮点"));
  // the types are checked before the counts, the limit before the argument count
  auto 错 = [](auto&& f) -> std::string {
    try {
      f();
    } catch (const 编译错误& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(错([] { C签名::解析("i32(i32,bad)", 7, 2); }),
            "第 7 行: 原调用签名 不支持类型「bad」；可用 void/i32/u32/i64/u64/ptr/f32/f64");
  EXPECT_EQ(错([] { C签名::解析("i32(i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32,i32)", 2, 3); }),
            "第 2 行: 原调用签名 最多 15 个固定参数");
}

struct x86夹具 {
  x86::原生x86后端 后端;
  explicit x86夹具(const char* 目标 = "x86_64-linux-gnu")
      : 后端{语法器::解析(词法器::词法(""), ""), 目标, "t.tk"} {}
  字节 发(auto&& f) {
    const size_t 起 = 后端.码.缓长();
    f(后端);
    const auto& b = 后端.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
};

TEST(FFI, X86AlignmentPrefixAndSuffix) {
  const 字节 前 = {0x49, 0x89, 0xE4, 0x49, 0x83, 0xE4, 0x0F, 0x4C, 0x29, 0xE4};
  auto 接 = [](字节 a, 字节 b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::tuple<int64_t, 字节, 字节> 表[] = {
      {0, 前, {0x4C, 0x01, 0xE4}},
      {32, 接(前, {0x48, 0x83, 0xEC, 0x20}), {0x48, 0x83, 0xC4, 0x20, 0x4C, 0x01, 0xE4}},
      {112, 接(前, {0x48, 0x83, 0xEC, 0x70}), {0x48, 0x83, 0xC4, 0x70, 0x4C, 0x01, 0xE4}},
      {128, 接(前, {0x48, 0x81, 0xEC, 0x80, 0, 0, 0}), {0x48, 0x81, 0xC4, 0x80, 0, 0, 0, 0x4C, 0x01, 0xE4}},
  };
  for (const auto& [n, 要前, 要后] : 表) {
    x86夹具 f;
    EXPECT_EQ(f.发([&](auto& e) { e.FFI前(n); }), 要前) << n;
    EXPECT_EQ(f.发([&](auto& e) { e.FFI后(n); }), 要后) << n;
  }
}

// i32(ptr, f64, i32, f32, i64): the loads from the payload words of the
// argument slots at rbp-0x70 ... rbp-0xB0 and the call through rbp-0x60.
TEST(FFI, X86ArgumentLoadsBothConventions) {
  const auto s = C签名::解析("i32(ptr, f64, i32, f32, i64)", 1, 7);
  const std::pair<const char*, 字节> 表[] = {
      {"x86_64-linux-gnu",
       {0x48, 0x8B, 0x7D, 0x98, 0xF3, 0x0F, 0x7E, 0x85, 0x88, 0xFF, 0xFF, 0xFF, 0x48, 0x8B, 0xB5, 0x78, 0xFF,
        0xFF, 0xFF, 0xF3, 0x0F, 0x7E, 0x8D, 0x68, 0xFF, 0xFF, 0xFF, 0x48, 0x8B, 0x95, 0x58, 0xFF, 0xFF, 0xFF,
        0x4C, 0x8B, 0x5D, 0xA8, 0x41, 0xFF, 0xD3}},
      {"x86_64-windows-gnu",
       {0x48, 0x8B, 0x4D, 0x98, 0xF3, 0x0F, 0x7E, 0x8D, 0x88, 0xFF, 0xFF, 0xFF, 0x4C, 0x8B, 0x85, 0x78, 0xFF,
        0xFF, 0xFF, 0xF3, 0x0F, 0x7E, 0x9D, 0x68, 0xFF, 0xFF, 0xFF, 0x4C, 0x8B, 0x95, 0x58, 0xFF, 0xFF, 0xFF,
        0x4C, 0x89, 0x54, 0x24, 0x20, 0x4C, 0x8B, 0x5D, 0xA8, 0x41, 0xFF, 0xD3}},
  };
  for (const auto& [目标, 要] : 表) {
    x86夹具 f(目标);
    const auto L = C签名::布局(s, f.后端.FFI约定());
    EXPECT_EQ(f.发([&](auto& e) {
      for (size_t i = 0; i < L.参数.size(); ++i) e.FFI置参(L.参数[i], -0x70 - 16 * static_cast<int64_t>(i) + 8);
      e.FFI调用(-0x60 + 8);
    }),
              要)
        << 目标;
    EXPECT_EQ(L.栈字节, std::string(目标) == "x86_64-linux-gnu" ? 0 : 48);
  }
}

TEST(FFI, X86ResultConversions) {
  const std::pair<const char*, 字节> 表[] = {
      {"void", {0xB8, 2, 0, 0, 0, 0xBA, 0, 0, 0, 0}},
      {"i32", {0x48, 0x63, 0xD0, 0xB8, 1, 0, 0, 0}},
      {"u32", {0x89, 0xC2, 0xB8, 1, 0, 0, 0}},
      {"ptr", {0x48, 0x89, 0xC2, 0xB8, 1, 0, 0, 0}},
      {"f32", {0xF3, 0x0F, 0x5A, 0xC0, 0x66, 0x48, 0x0F, 0x7E, 0xC2, 0xB8, 6, 0, 0, 0}},
  };
  for (const auto& [t, 要] : 表) {
    x86夹具 f;
    EXPECT_EQ(f.发([&](auto& e) { e.FFI结果(t); }), 要) << t;
  }
}

TEST(FFI, X86PltStubsOfAnExecutable) {
  x86夹具 f;
  f.后端.头长 = 512;
  EXPECT_EQ(f.发([](auto& e) { e.生成系统库桩(); }),
            (字节{0xFF, 0x25, 0xFA, 0xFD, 0xEF, 0x0F, 0xFF, 0x25, 0xFC, 0xFD, 0xEF, 0x0F, 0xFF, 0x25, 0xFE, 0xFD, 0xEF,
                  0x0F}));
  EXPECT_EQ(f.后端.标.位置("plt:dlsym"), 6);
  EXPECT_EQ(f.后端.标.位置("plt:dlerror"), 12);
}

// The three stubs lie in the image's first page: one ADRP word to the slot
// page, the slot's offset in the LDR, BR x16.
TEST(FFI, A64PltStubsOfAnExecutable) {
  a64测试::后端夹具 f;
  f.后端.头长 = 512;
  const uint32_t adrp = 0x90000010 | (0xFF00 & 3) << 29 | (0xFF00 >> 2) << 5;
  EXPECT_EQ(f.发([](auto& e) { e.生成系统库桩(); }),
            (a64测试::字组{adrp, 0xF9400210, 0xD61F0200, adrp, 0xF9400610, 0xD61F0200, adrp, 0xF9400A10, 0xD61F0200}));
  EXPECT_EQ(f.后端.标.位置("plt:dlerror"), 24);
}

TEST(FFI, A64ArgumentsAndResults) {
  a64测试::后端夹具 f;
  const auto L = C签名::布局(C签名::解析("void(f64,i64,f64,i64)", 1, 6), f.后端.FFI约定());
  EXPECT_EQ(位置文(L), "浮寄0 整寄0 浮寄1 整寄1 栈0");
  EXPECT_EQ(f.发([](auto& e) { e.FFI结果("i32"); }), (a64测试::字组{0x93407C01, 0xD2800020}));
  EXPECT_EQ(f.发([](auto& e) { e.FFI结果("u32"); }), (a64测试::字组{0x2A0003E1, 0xD2800020}));
}

}  // namespace
