// Exact code of the x86-64 generators where the byte sequences are fixed,
// and the trimming decisions.
#include <gtest/gtest.h>

#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace {

using 字节 = std::vector<uint8_t>;

// 发 notes the buffer length, hands the backend to the callback and returns the bytes appended
// since. It does not apply fixups, so open displacements are still unresolved in the result.
struct 后端夹具 {
  x86::原生x86后端 后端{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  字节 发(auto&& f) {
    size_t 起 = 后端.码.缓长();
    f(后端);
    const auto& b = 后端.码.字节();
    return 字节(b.begin() + static_cast<long>(起), b.end());
  }
};

TEST(X86Codegen, IntegerConstantTakesTheShortestLoad) {
  // The tag 1 goes to eax and the value to rdx. 2147483648 still fits mov edx, imm32, which clears
  // the upper half; -1 uses the sign-extended imm32 form; 4294967296 fits neither and takes the
  // ten-byte movabs.
  const std::pair<int64_t, 字节> 表[] = {
      {0, {0xB8, 1, 0, 0, 0, 0xBA, 0, 0, 0, 0}},
      {2147483648LL, {0xB8, 1, 0, 0, 0, 0xBA, 0, 0, 0, 0x80}},
      {-1, {0xB8, 1, 0, 0, 0, 0x48, 0xC7, 0xC2, 0xFF, 0xFF, 0xFF, 0xFF}},
      {4294967296LL, {0xB8, 1, 0, 0, 0, 0x48, 0xBA, 0, 0, 0, 0, 1, 0, 0, 0}},
      {INT64_MIN, {0xB8, 1, 0, 0, 0, 0x48, 0xBA, 0, 0, 0, 0, 0, 0, 0, 0x80}},
  };
  for (const auto& [v, want] : 表) {
    后端夹具 f;
    EXPECT_EQ(f.发([&](auto& e) { e.发整常量(v); }), want) << v;
  }
}

TEST(X86Codegen, SlotAndArgumentEmitters) {
  后端夹具 f;
  // A slot is a pair: tag at its offset, payload eight bytes above. -144 and -136 lie below -128,
  // so both stores need 32-bit displacements.
  EXPECT_EQ(f.发([](auto& e) { e.槽存值(-144); }),
            (字节{0x48, 0x89, 0x85, 0x70, 0xFF, 0xFF, 0xFF, 0x48, 0x89, 0x95, 0x78, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(f.发([](auto& e) { e.入参整数(16, -80); }),
            (字节{0xB8, 1, 0, 0, 0, 0x48, 0x89, 0x44, 0x24, 0x10, 0x48, 0x8B, 0x55, 0xB8, 0x48, 0x89, 0x54, 0x24, 0x18}));
  // Unlike the integer form above, which reads the payload at -80 + 8 = -72 (0xB8), this one
  // passes the slot's first word at -80 (0xB0) as an integer.
  EXPECT_EQ(f.发([](auto& e) { e.入参字(0, -80); }),
            (字节{0xB8, 1, 0, 0, 0, 0x48, 0x89, 0x04, 0x24, 0x48, 0x8B, 0x55, 0xB0, 0x48, 0x89, 0x54, 0x24, 0x08}));
}

TEST(X86Codegen, FastIntegerOperationsCheckOverflowOutsideTheRuntime) {
  后端夹具 f;
  EXPECT_EQ(f.发([](auto& e) { e.发整运算(词种::OP_AMP, true, -1); }),
            (字节{0x48, 0x81, 0xE2, 0xFF, 0xFF, 0xFF, 0xFF, 0xB8, 1, 0, 0, 0}));
  // Only the size, 3 + 6 + 5, and the leading opcode bytes are compared, which leaves the jump's
  // displacement out.
  字节 加 = f.发([](auto& e) { e.发整运算(词种::OP_PLUS, false, 0); });
  EXPECT_EQ(加.size(), 14u);  // add, jo rt溢出, mov eax, 1
  EXPECT_EQ((字节(加.begin(), 加.begin() + 5)), (字节{0x4C, 0x01, 0xC2, 0x0F, 0x80}));
  EXPECT_EQ(f.发([](auto& e) { e.发整运算(词种::OP_LT, true, 5); }),
            (字节{0x48, 0x81, 0xFA, 5, 0, 0, 0, 0x0F, 0x9C, 0xC0, 0x0F, 0xB6, 0xD0, 0xB8, 2, 0, 0, 0}));
}

TEST(X86Codegen, NamedBindingsByKind) {
  后端夹具 f;
  x86::绑定 参;
  参.类 = x86::绑定类::参;
  // Parameter i lies at rbp + 16 + 16·i, so 7 gives 128, one past the reach of an 8-bit
  // displacement.
  参.位 = 7;
  EXPECT_EQ(f.发([&](auto& e) { e.生成读名(&参); }),
            (字节{0x48, 0x8B, 0x85, 0x80, 0, 0, 0, 0x48, 0x8B, 0x95, 0x88, 0, 0, 0}));
  x86::绑定 引;
  引.类 = x86::绑定类::引用;
  // The slot's payload at -96 + 8 = -88 holds the variable's address; the write goes through it.
  引.偏 = -96;
  EXPECT_EQ(f.发([&](auto& e) { e.生成写名(&引); }),
            (字节{0x48, 0x8B, 0x4D, 0xA8, 0x48, 0x89, 0x01, 0x48, 0x89, 0x51, 0x08}));
  x86::绑定 全;
  全.类 = x86::绑定类::全局;
  // Offsets count from 0x10000000: tag at 0x10009000, payload at 0x10009008.
  全.偏 = 0x9000;
  EXPECT_EQ(f.发([&](auto& e) { e.生成读名(&全); }),
            (字节{0x48, 0xB9, 0x00, 0x90, 0x00, 0x10, 0, 0, 0, 0, 0x48, 0x8B, 0x01,
                  0x48, 0xB9, 0x08, 0x90, 0x00, 0x10, 0, 0, 0, 0, 0x48, 0x8B, 0x11}));
}

TEST(X86Codegen, ModuleFilterRule) {
  后端夹具 f;
  载入模块 运行时, 隐式, 库, 用户;
  运行时.名 = "#原生运行时";
  隐式.名 = "#隐式字符串";
  库.名 = "网页";
  库.标准库 = true;
  用户.名 = "主";
  EXPECT_TRUE(f.后端.模块过滤(运行时));
  EXPECT_TRUE(f.后端.模块过滤(隐式));
  EXPECT_TRUE(f.后端.模块过滤(库));
  EXPECT_FALSE(f.后端.模块过滤(用户));
  结构体记录 s;
  库.结构体.push_back(&s);
  EXPECT_FALSE(f.后端.模块过滤(库));  // a struct makes a library module whole
  // Emptied so that the interface alone decides the next result.
  库.结构体.clear();
  接口记录 i;
  库.接口.push_back(&i);
  EXPECT_FALSE(f.后端.模块过滤(库));  // so does an interface
}

// Only reached functions of the runtime are generated: a program that
// prints a literal reaches no value conversion, one that prints a value does.
TEST(X86Codegen, TrimmingGeneratesOnlyReachedRuntimeFunctions) {
  auto 生成 = [](std::string 源) {
    auto* b = new x86::原生x86后端(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "t.tk");
    b->生成程序();
    return b;
  };
  std::unique_ptr<x86::原生x86后端> 字面(生成("打印(\"a\")\n"));
  std::unique_ptr<x86::原生x86后端> 值(生成("变量 x = 1\n打印(x)\n"));
  // A label that was not placed has no position, and the -1 then fails the test.
  EXPECT_GE(字面->标.位置("fn:#原生运行时:原生_输出锁").value_or(-1), 0);
  EXPECT_FALSE(字面->标.位置("fn:#原生运行时:原生_值转串").has_value());
  EXPECT_GE(值->标.位置("fn:#原生运行时:原生_值转串").value_or(-1), 0);
  EXPECT_GE(值->标.位置("rt输出值").value_or(-1), 0);
  EXPECT_FALSE(字面->标.位置("rt输出值").has_value());
  EXPECT_LT(字面->码.缓长(), 值->码.缓长());
}

}  // namespace
