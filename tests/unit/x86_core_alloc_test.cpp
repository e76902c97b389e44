// rt分配 run in this process: rounding, the allocation total, the bump heap
// and its growth, the free lists, the lock's collection path, and out of
// memory as a catchable error.  The runtime functions it calls are the
// stand-ins of x86_core_util.h, which record what they saw.
#include <vector>

#include "x86_core_util.h"

#if defined(__x86_64__) && defined(__linux__)

using namespace 核心测试;

namespace {

struct 块 {
  int64_t 址;
  int64_t 尾;  // rax: the result tag
};

块 分配(核心机& m, int64_t n, 寄存器组 入 = {}) {
  入[rdi] = n;
  寄存器组 出 = m.调("rt分配", 入);
  return {出[rdx], 出[rax]};
}

std::pair<int64_t, int64_t> 登记(核心机& m, int64_t i) {
  return {m.全(T_登记表 + 16 * i), m.全(T_登记表 + 16 * i + 8)};
}

bool 全零(int64_t 址, int64_t 长) {
  const auto* p = reinterpret_cast<const uint8_t*>(址);
  for (int64_t i = 0; i < 长; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

TEST(X86CoreAlloc, BumpBlocksRoundingAndTotal) {
  核心机 m;
  需要核心机(m);
  // The first allocation maps the 64 MiB chunk and starts at its first byte.
  块 a = 分配(m, 24);
  EXPECT_EQ(a.尾, 1);
  EXPECT_EQ(a.址 % 4096, 0);
  EXPECT_EQ(m.全(全局_映射末端), a.址 + 堆_首块长);
  块 b = 分配(m, 40);
  EXPECT_EQ(b.址, a.址 + 32);
  EXPECT_EQ(m.全(全局_堆顶), a.址 + 80);
  EXPECT_EQ(m.全(全局_累计分配字节), 80);

  struct 例 {
    int64_t 求, 得;
  };
  int64_t 总 = 80, 次 = 2;
  for (例 c : {例{1, 16}, 例{15, 16}, 例{16, 16}, 例{17, 32}, 例{4097, 4112}, 例{0, 0}, 例{5, 16}}) {
    int64_t 顶 = m.全(全局_堆顶);
    块 k = 分配(m, c.求);
    EXPECT_EQ(k.尾, 1);
    EXPECT_EQ(k.址, 顶) << c.求;
    EXPECT_EQ(m.全(全局_堆顶), 顶 + c.得) << c.求;
    EXPECT_TRUE(全零(k.址, c.得));
    总 += c.得;
    EXPECT_EQ(m.全(全局_累计分配字节), 总);
    EXPECT_EQ(登记(m, 次++), (std::pair{k.址, c.得}));
  }
  EXPECT_EQ(m.全(T_登记数), 次);
  EXPECT_EQ(m.全(T_登记锁), 0);  // registered after the release
  EXPECT_EQ(m.全(全局_分配锁), 0);
  EXPECT_EQ(m.全(T_取空闲数), 0);  // no collector table yet
}

TEST(X86CoreAlloc, GrowsPastTheFirstChunk) {
  核心机 m;
  需要核心机(m);
  块 a = 分配(m, 堆_首块长 - 16);
  块 b = 分配(m, 16);  // ends exactly at the chunk's end
  EXPECT_EQ(b.址, a.址 + 堆_首块长 - 16);
  EXPECT_EQ(m.全(全局_堆顶), m.全(全局_映射末端));
  // The next block comes from a 256 MiB growth chunk.
  块 c = 分配(m, 48);
  EXPECT_EQ(c.尾, 1);
  EXPECT_EQ(c.址 % 4096, 0);
  EXPECT_EQ(m.全(全局_映射末端), c.址 + 堆_扩块长);
  EXPECT_EQ(m.全(全局_堆顶), c.址 + 48);
  EXPECT_TRUE(全零(c.址, 48));
  // A request above 256 MiB gets a chunk of exactly its own size.
  块 d = 分配(m, 堆_扩块长 + 16);
  EXPECT_EQ(m.全(全局_映射末端), d.址 + 堆_扩块长 + 16);
  EXPECT_EQ(m.全(全局_堆顶), m.全(全局_映射末端));
  EXPECT_EQ(m.全(全局_分配锁), 0);
  EXPECT_EQ(m.全(T_登记数), 4);
}

TEST(X86CoreAlloc, FirstRequestLargerThanTheFirstChunk) {
  核心机 m;
  需要核心机(m);
  块 a = 分配(m, 堆_扩块长);
  EXPECT_EQ(m.全(全局_映射末端), a.址 + 堆_扩块长);  // a growth chunk of its own
  EXPECT_EQ(m.全(全局_堆顶), m.全(全局_映射末端));
  块 b = 分配(m, 16);
  EXPECT_EQ(m.全(全局_映射末端), b.址 + 堆_扩块长);
}

TEST(X86CoreAlloc, FreeLists) {
  核心机 m;
  需要核心机(m);
  const int64_t 表 = ELF全局基 + T_假表;
  m.全(全局_表基) = 表;
  m.全(T_假表 + 表_空闲块数) = 0;
  分配(m, 32);
  EXPECT_EQ(m.全(T_取空闲数), 0);  // table present, no free block

  // A free block exists, but none of this size: the bump heap serves it,
  // and the size kept across the call is the one registered.
  m.全(T_假表 + 表_空闲块数) = 3;
  int64_t 顶 = m.全(全局_堆顶);
  块 a = 分配(m, 30);
  EXPECT_EQ(m.全(T_取空闲数), 1);
  EXPECT_EQ(m.全(T_取空闲请求), 32);
  EXPECT_EQ(m.全(T_取空闲锁), 1);  // called under the lock
  EXPECT_EQ(a.址, 顶);
  EXPECT_EQ(登记(m, 1), (std::pair{顶, int64_t(32)}));

  // A larger reused block is registered with its own size; the total counts the request.
  alignas(16) static uint8_t 大块[8192];
  int64_t 总 = m.全(全局_累计分配字节);
  m.全(T_取空闲块) = reinterpret_cast<int64_t>(大块);
  m.全(T_取空闲大小) = sizeof 大块;
  顶 = m.全(全局_堆顶);
  块 b = 分配(m, 5000);
  EXPECT_EQ(b.尾, 1);
  EXPECT_EQ(b.址, reinterpret_cast<int64_t>(大块));
  EXPECT_EQ(登记(m, 2), (std::pair{b.址, int64_t(8192)}));
  EXPECT_EQ(m.全(全局_累计分配字节), 总 + 5008);
  EXPECT_EQ(m.全(全局_堆顶), 顶);
  EXPECT_EQ(m.全(全局_分配锁), 0);
  EXPECT_EQ(m.全(T_登记锁), 0);
}

// A pending collection request: the lock is given back before the
// safepoint, rbx and r12 survive it, then the allocation goes on.
TEST(X86CoreAlloc, CollectionRequestGivesTheLockBack) {
  核心机 m;
  需要核心机(m);
  m.全(全局_GC请求) = 1;
  寄存器组 入;
  入[r12] = 0x1234;
  入[rdi] = 16;
  寄存器组 出 = m.调("rt分配", 入);
  EXPECT_EQ(出[rax], 1);
  EXPECT_EQ(m.全(T_安全点数), 1);
  EXPECT_EQ(m.全(T_安全点锁), 0);
  EXPECT_EQ(出[r12], 0x1234);
  EXPECT_EQ(登记(m, 0), (std::pair{出[rdx], int64_t(16)}));
  EXPECT_EQ(m.全(全局_分配锁), 0);
}

// Sizes nothing can serve end in "内存不足" with the lock free and the heap
// words untouched; a later small request still succeeds from the chunk.
TEST(X86CoreAlloc, OutOfMemoryIsCatchable) {
  核心机 m;
  需要核心机(m);
  分配(m, 16);
  const int64_t 顶 = m.全(全局_堆顶), 末 = m.全(全局_映射末端);
  for (int64_t n : {int64_t(1) << 62, INT64_MAX, int64_t(-1), int64_t(-16), int64_t(-17), INT64_MIN}) {
    寄存器组 入;
    入[rdi] = n;
    auto r = m.尝试("rt分配", 入);
    ASSERT_TRUE(r.捕获) << n;
    EXPECT_EQ(r.出[rax], 3);
    EXPECT_EQ(核心机::串文(r.出[rdx]), "内存不足");
    EXPECT_EQ(m.全(全局_分配锁), 0) << n;
    EXPECT_EQ(m.全(全局_堆顶), 顶) << n;
    EXPECT_EQ(m.全(全局_映射末端), 末) << n;
  }
  EXPECT_EQ(m.全(T_登记数), 1);
  EXPECT_EQ(分配(m, 16).址, 顶);
}

#endif
