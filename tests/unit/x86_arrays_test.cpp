// Exact code of the array element fast path, which element reads, stores
// and compound assignments share.
#include <gtest/gtest.h>

#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace {

using 字节 = std::vector<uint8_t>;

字节 快路(int64_t 容器, int64_t 下标) {
  x86::原生x86后端 e{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};
  e.发数组元素快路(容器, 下标, e.新标号("慢"));
  return 字节(e.码.字节().begin(), e.码.字节().end());
}

TEST(X86Arrays, ElementFastPathInBothDisplacementForms) {
  // one unsigned compare sends negative and too large indexes to the slow path
  const 字节 尾 = {0x48, 0x8B, 0x50, 0x10, 0x48, 0xC1, 0xE1, 0x04, 0x48, 0x01, 0xCA};
  字节 短 = {0x48, 0x8B, 0x45, 0xB8, 0x48, 0x8B, 0x4D, 0xA8, 0x48, 0x8B, 0x10,
             0x48, 0x39, 0xD1, 0x0F, 0x83, 0, 0, 0, 0};
  短.insert(短.end(), 尾.begin(), 尾.end());
  EXPECT_EQ(快路(-80, -96), 短);
  字节 长 = {0x48, 0x8B, 0x85, 0x68, 0xFF, 0xFF, 0xFF, 0x48, 0x8B, 0x8D, 0x58, 0xFF, 0xFF, 0xFF,
             0x48, 0x8B, 0x10, 0x48, 0x39, 0xD1, 0x0F, 0x83, 0, 0, 0, 0};
  长.insert(长.end(), 尾.begin(), 尾.end());
  EXPECT_EQ(快路(-160, -176), 长);
}

}  // namespace
