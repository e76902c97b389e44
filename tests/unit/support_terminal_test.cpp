// Key decoding over a scripted byte source.
#include <gtest/gtest.h>

#include <deque>

#include "support/terminal.h"

namespace {

// Plays back bytes; -2 in the script stands for a time-out of a timed wait.
struct 脚本源 : 字节源 {
  std::deque<int> 字节;
  std::vector<int> 等待;  // the time limit of each read
  int 读(int 毫秒) override {
    等待.push_back(毫秒);
    if (字节.empty()) return -1;
    const int b = 字节.front();
    字节.pop_front();
    return b == -2 ? -1 : b;
  }
};

}  // namespace

TEST(读键, Decoding) {
  const struct {
    std::vector<int> 字节;
    int 键;
    std::size_t 余;  // bytes left unread
  } 表[] = {
      {{}, -1, 0},
      {{'a'}, 'a', 0},
      {{3}, 3, 0},
      {{127}, 127, 0},
      {{27, '[', 'A'}, 键码::上, 0},
      {{27, '[', 'B'}, 键码::下, 0},
      {{27, '[', 'C'}, 键码::右, 0},
      {{27, '[', 'D'}, 键码::左, 0},
      {{27, 'O', 'H'}, 键码::首, 0},
      {{27, 'O', 'F'}, 键码::尾, 0},
      {{27, '[', '1', '~'}, 键码::首, 0},
      {{27, '[', '7', '~'}, 键码::首, 0},
      {{27, '[', '4', '~'}, 键码::尾, 0},
      {{27, '[', '8', '~'}, 键码::尾, 0},
      {{27, '[', '3', '~'}, 键码::删除, 0},
      {{27, '[', '2', '~'}, 27, 0},            // Insert: unknown, consumed
      {{27, '[', '1', ';', '5', 'C'}, 27, 2},  // the rest arrives as keys
      {{27, '[', 'Z', 'x'}, 27, 1},
      {{27, -2, 'x'}, 27, 1},                  // a lone Esc
      {{27, 'x'}, 27, 0},
      {{0xC3, 0xA9}, 0xE9, 0},
      {{0xE5, 0x8F, 0x98}, 0x53D8, 0},
      {{0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 0},
      {{0xE5, 0x8F, -2}, 0xFFFD, 0},           // cut off
      {{0xE5, 'a', 'b'}, 0xFFFD, 1},           // not a continuation byte: consumed
      {{0x80}, 0xFFFD, 0},
      {{0xF8}, 0xFFFD, 0},
      {{0xED, 0xA0, 0x80}, 0xD800, 0},         // no check for surrogates
  };
  for (const auto& e : 表) {
    脚本源 源;
    源.字节.assign(e.字节.begin(), e.字节.end());
    EXPECT_EQ(解码键(源), e.键) << ::testing::PrintToString(e.字节);
    EXPECT_EQ(源.字节.size(), e.余) << ::testing::PrintToString(e.字节);
    // The first byte is awaited without limit, every later one for 40 ms.
    ASSERT_FALSE(源.等待.empty());
    EXPECT_EQ(源.等待[0], -1);
    for (std::size_t i = 1; i < 源.等待.size(); ++i) EXPECT_EQ(源.等待[i], 40);
  }
}
