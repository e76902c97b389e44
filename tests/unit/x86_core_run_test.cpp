// The Linux routine set run in this process: console output, value
// printing, truthiness, the system-call stubs, throwing, and the uncaught
// path and the program entry in child processes.
#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <tuple>
#include <filesystem>

#include "x86_core_util.h"

#if defined(__x86_64__) && defined(__linux__)

using namespace 核心测试;

namespace {

// Registers not listed stay zero, because 寄存器组 zero-initialises its array. If an index is listed
// twice, the later value wins.
寄存器组 以(std::initializer_list<std::pair<int, int64_t>> 值) {
  寄存器组 r;
  for (auto [i, v] : 值) r[i] = v;
  return r;
}

// Distinct values in the registers a routine must keep.
寄存器组 标记(寄存器组 r, std::initializer_list<int> 寄) {
  // The value depends on the index, so two swapped registers are noticed as well as a lost one.
  // Register 3, for example, gets 0x4444444444.
  for (int i : 寄) r[i] = 0x1111111111 * (i + 1);
  return r;
}
// Expects the same markers that 标记 wrote, so a register listed here must also have been in the
// list passed to 标记.
void 核对保留(const 寄存器组& 出, std::initializer_list<int> 寄) {
  for (int i : 寄) EXPECT_EQ(出[i], 0x1111111111 * (i + 1)) << "register " << i;
}

}  // namespace

TEST(X86CoreRun, ConsoleStrings) {
  核心机 m;
  需要核心机(m);
  // rcx and r11 are left out because the Linux syscall instruction overwrites both.
  const std::initializer_list<int> 保留 = {rbx, r8, r9, r10, r12, r13, r14, r15};
  for (std::string_view 文 : {"", "真", "abc def"}) {
    串记录 s(文);
    寄存器组 出;
    // The lambda hands the registers out through 出, so the checks run after 截获 has put the
    // descriptor back and a failure message cannot land in the captured text.
    EXPECT_EQ(截获(1, [&] { 出 = m.调("rt写串", 标记(以({{rdi, s.址()}}), 保留)); }), 文);
    核对保留(出, 保留);
    EXPECT_EQ(出[rax], static_cast<int64_t>(文.size()));  // the write's result
    // The error writer takes its string record in rdx, not in rdi like rt写串.
    EXPECT_EQ(截获(2, [&] { 出 = m.调("rt错误写串", 标记(以({{rdx, s.址()}}), 保留)); }), 文);
    核对保留(出, 保留);
  }
  EXPECT_EQ(截获(1, [&] { m.调("rt空格"); }), " ");
  EXPECT_EQ(截获(1, [&] { m.调("rt换行"); }), "\n");
  寄存器组 出;
  EXPECT_EQ(截获(2, [&] { 出 = m.调("rt换行错误"); }), "\n");
  EXPECT_EQ(出[rax], 1);

  // The debugging writer keeps every register but rax and rdx.
  const std::initializer_list<int> 调试保留 = {rcx, rbx, rsi, rdi, r8, r9, r10, r12, r13, r14, r15};
  寄存器组 入 = 标记(以({}), 调试保留);
  // The low byte 0x41 is the "A" that gets written, while the whole word 0x141 must arrive in
  // 全局_调试字节. As r11 is the input, it is checked apart from the marked registers.
  入[r11] = 0x141;
  EXPECT_EQ(截获(2, [&] { 出 = m.调("rt调试写", 入); }), "A");
  核对保留(出, 调试保留);
  EXPECT_EQ(出[r11], 0x141);
  EXPECT_EQ(出[rax], 1);
  EXPECT_EQ(出[rdx], 0);
  EXPECT_EQ(m.全(全局_调试字节), 0x141);

  // A closed descriptor: no error, the negated errno comes back.
  EXPECT_EQ(截获(1, [&] {
              // Within 截获, descriptor 1 is the temporary file. The duplicate keeps that file
              // reachable, so descriptor 1 is closed just around this one call.
              int 旧 = dup(1);
              close(1);
              串记录 s("x");
              出 = m.调("rt写串", 以({{rdi, s.址()}}));
              dup2(旧, 1);
              close(旧);
            }),
            "");
  EXPECT_EQ(出[rax], -EBADF);
}

TEST(X86CoreRun, IntegersAndBooleans) {
  核心机 m;
  需要核心机(m);
  // INT64_MIN has no positive counterpart in 64 bits, so a routine that simply negates and prints
  // digits would fail on it. Its text is 20 bytes long, which is also the expected rax.
  const std::pair<int64_t, const char*> 整[] = {
      {0, "0"},       {7, "7"},     {10, "10"},
      {100, "100"},   {-1, "-1"},   {-10, "-10"},
      {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"},
  };
  const std::initializer_list<int> 保留 = {rbx, r10, r12, r13, r14, r15};
  for (auto [v, 文] : 整) {
    寄存器组 出;
    EXPECT_EQ(截获(1, [&] { 出 = m.调("rt整数", 标记(以({{rdi, v}}), 保留)); }), 文) << v;
    核对保留(出, 保留);
    EXPECT_EQ(出[rax], static_cast<int64_t>(std::strlen(文)));
  }
  // The low 32 bits of 1 << 40 are all zero, so this row fails if only edi is tested.
  const std::pair<int64_t, const char*> 布[] = {{1, "真"}, {0, "假"}, {int64_t(1) << 40, "真"}, {-1, "真"}};
  for (auto [v, 文] : 布) EXPECT_EQ(截获(1, [&] { m.调("rt布尔", 以({{rdi, v}})); }), 文) << v;
}

TEST(X86CoreRun, ValuePrint) {
  核心机 m;
  需要核心机(m);
  串记录 s("a \"b\"");
  EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, 1}, {rdx, -5}})); }), "-5");
  EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, 2}, {rdx, 0}})); }), "假");
  EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, 3}, {rdx, s.址()}})); }), "a \"b\"");
  // Tags 4 to 10: the text of 原生_值转串(value, 0).
  for (int64_t 标 = 4; 标 <= 10; ++标) {
    EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, 标}, {rdx, 0x1230 + 标}})); }), 值文) << 标;
    EXPECT_EQ(m.全(T_值转串参), 标);
    EXPECT_EQ(m.全(T_值转串参 + 8), 0x1230 + 标);
    // Words 2 and 3 are the second argument as a tagged pair: tag 1 for an integer, then payload
    // 0.
    EXPECT_EQ(m.全(T_值转串参 + 16), 1);
    EXPECT_EQ(m.全(T_值转串参 + 24), 0);
  }
  // Only eax is compared; a tag outside 1 to 10 throws "类型不支持" and writes nothing.
  EXPECT_EQ(截获(1, [&] { m.调("rt输出值", 以({{rax, int64_t(1) << 32 | 3}, {rdx, s.址()}})); }), "a \"b\"");
  for (int64_t 标 : {int64_t(0), int64_t(11), int64_t(-1)}) {
    核心机::尝试结果 r{};
    EXPECT_EQ(截获(1, [&] { r = m.尝试("rt输出值", 以({{rax, 标}, {rdx, 1}})); }), "") << 标;
    // This has to stop the test on failure, because the next check reads rdx as the address of a
    // string record.
    ASSERT_TRUE(r.捕获) << 标;
    EXPECT_EQ(核心机::串文(r.出[rdx]), "类型不支持");
  }
}

TEST(X86CoreRun, Truthiness) {
  核心机 m;
  需要核心机(m);
  // 绳 has the top bit set in its first word, which makes that word negative. It must still count
  // as true, so a signed "greater than zero" test on the length would be wrong.
  const int64_t 空串[2] = {0, 0}, 一串[3] = {1, 1, 'x'}, 绳[2] = {INT64_MIN | 100, 0};
  const int64_t 空组[2] = {0, 4}, 组[2] = {2, 4};
  // 有原型 has a zero first word and a nonzero fourth word, and that alone must make it true.
  const int64_t 空典[4] = {0, 0, 0, 0}, 有原型[4] = {0, 0, 0, 0x1000}, 典[4] = {1, 0, 0, 0};
  auto 浮 = [](double d) { return std::bit_cast<int64_t>(d); };
  auto 址 = [](const int64_t* p) { return reinterpret_cast<int64_t>(p); };
  struct 例 {
    int64_t 标, 载, 真;
  };
  // The payload is the value itself for tags 1 and 2, a record address for tags 3 to 5, and the
  // bits of a double for tag 6. Tag 10 is false, and the remaining tags are true even with payload
  // 0.
  const 例 表[] = {
      {10, 0, 0},
      {1, 0, 0},
      {1, -1, 1},
      {1, int64_t(1) << 32, 1},
      {2, 0, 0},
      {2, 1, 1},
      {3, 址(空串), 0},
      {3, 址(一串), 1},
      {3, 址(绳), 1},
      {4, 址(空组), 0},
      {4, 址(组), 1},
      {5, 址(空典), 0},
      {5, 址(有原型), 1},
      {5, 址(典), 1},
      {6, 浮(0.0), 0},
      {6, 浮(-0.0), 0},
      {6, 浮(std::nan("")), 0},
      {6, int64_t(0xFFF0000000000001), 0},  // a signalling NaN
      {6, 1, 1},                            // the smallest subnormal
      {6, 浮(INFINITY), 1},
      {6, 浮(-INFINITY), 1},
      {6, 浮(-2.5), 1},
      {0, 0, 1},
      {7, 0, 1},
      {8, 0, 1},
      {9, 0, 1},
      {11, 0, 1},
  };
  for (const 例& c : 表) {
    寄存器组 入 = 以({{rax, c.标 | int64_t(0x7700000000)}, {rdx, c.载}});  // only eax counts
    寄存器组 出 = m.调("rt真值", 入);
    EXPECT_EQ(出[rax], c.真) << "tag " << c.标 << " payload " << c.载;
    EXPECT_EQ(出[rdx], c.载);
  }
}

TEST(X86CoreRun, SystemCallStubs) {
  核心机 m;
  需要核心机(m);
  char 模板[] = "/tmp/x86core_XXXXXX";
  ASSERT_NE(mkdtemp(模板), nullptr);
  const std::string 目录 = 模板, 文件 = 目录 + "/f", 子 = 目录 + "/d";
  auto 址 = [](const std::string& s) { return reinterpret_cast<int64_t>(s.c_str()); };
  char 缓[16] = {};
  // Each stub must return tag 1 in rax and its result in rdx, leaving rdi and rsi unchanged. The
  // defaults give calls with fewer arguments a recognisable rsi to check. rdx cannot be checked
  // for preservation, since it carries the result.
  auto 调 = [&](const char* 标, int64_t a, int64_t b = 0x55, int64_t c = 0x66) {
    寄存器组 出 = m.调(标, 以({{rdi, a}, {rsi, b}, {rdx, c}}));
    EXPECT_EQ(出[rax], 1) << 标;
    EXPECT_EQ(出[rdi], a) << 标;
    EXPECT_EQ(出[rsi], b) << 标;
    return 出[rdx];
  };
  EXPECT_EQ(调("rt打开", 址(文件), 0, 0), -ENOENT);
  // The kernel removes the umask bits from the requested mode. With 022, mode 0644 survives intact
  // for the stat check below; a mask of 077 would leave 0600.
  umask(022);
  // On Linux 577 is O_WRONLY | O_CREAT | O_TRUNC (1 + 64 + 512), and 420 is octal 0644.
  int64_t fd = 调("rt打开", 址(文件), 577, 420);
  ASSERT_GE(fd, 0);
  const char 文[] = "hello";
  EXPECT_EQ(调("rt写", fd, reinterpret_cast<int64_t>(文), 5), 5);
  // Whence 2 seeks relative to the end, so the result is the file size, 5.
  EXPECT_EQ(调("rt定位", fd, 0, 2), 5);
  EXPECT_EQ(调("rt定位", fd, 0, 0), 0);
  EXPECT_EQ(调("rt关闭", fd), 0);
  EXPECT_EQ(调("rt关闭", fd), -EBADF);
  struct stat st {};
  ASSERT_EQ(stat(文件.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  fd = 调("rt打开", 址(文件), 0, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(调("rt读", fd, reinterpret_cast<int64_t>(缓), sizeof 缓), 5);
  EXPECT_STREQ(缓, "hello");
  // The previous read consumed all five bytes, so end of file must come back as 0 and not as an
  // error.
  EXPECT_EQ(调("rt读", fd, reinterpret_cast<int64_t>(缓), sizeof 缓), 0);
  EXPECT_EQ(调("rt关闭", fd), 0);
  EXPECT_EQ(调("rt建目录", 址(子), 493), 0);
  EXPECT_EQ(调("rt建目录", 址(子), 493), -EEXIST);
  EXPECT_EQ(调("rt删除", 址(文件)), 0);
  EXPECT_EQ(调("rt删除", 址(文件)), -ENOENT);
  std::filesystem::remove_all(目录);
}

// The five error routines and rt抛出 reach the innermost handler with the
// value as the pending exception; the handler's rbp and rsp are restored
// (the handler returns through its own frame).
TEST(X86CoreThrow, ErrorRoutinesReachTheHandler) {
  核心机 m;
  需要核心机(m);
  串记录 自定义("自定义错误");
  struct 例 {
    const char* 标;
    寄存器组 入;
    int64_t 标值;
    std::string 文;  // the caught string, or "" to compare the payload with 载
    int64_t 载;
  };
  // The two rt错误值 rows differ on purpose: a string passes through, while integer 5 is replaced by
  // the string "类型不支持". rt抛出 passes any of its values here unchanged, including tag 5.
  const 例 表[] = {
      {"rt除零", {}, 3, "除以零", 0},
      {"rt模零", {}, 3, "取模为零", 0},
      {"rt溢出", {}, 3, "整数溢出", 0},
      {"rt类型错", {}, 3, "类型不支持", 0},
      {"rt错误值", 以({{rax, 3}, {rdx, 自定义.址()}}), 3, "", 自定义.址()},
      {"rt错误值", 以({{rax, 1}, {rdx, 5}}), 3, "类型不支持", 0},
      {"rt抛出", 以({{rax, 5}, {rdx, 0x1234}}), 5, "", 0x1234},
      {"rt抛出", 以({{rax, 3}, {rdx, 自定义.址()}}), 3, "", 自定义.址()},
  };
  // One machine serves every row, so T_捕获记数 accumulates. Comparing it with this running count
  // shows that each catch is recorded exactly once.
  int64_t 捕获记 = 0;
  for (const 例& c : 表) {
    SCOPED_TRACE(c.标);
    auto r = m.尝试(c.标, c.入);
    ASSERT_TRUE(r.捕获);
    EXPECT_EQ(r.出[rax], c.标值);
    if (c.文.empty()) EXPECT_EQ(r.出[rdx], c.载);
    else EXPECT_EQ(核心机::串文(r.出[rdx]), c.文);
    EXPECT_EQ(m.全(T_值设标), 1);  // both halves passed as integers
    EXPECT_EQ(m.全(T_值设标 + 8), 1);
    EXPECT_EQ(m.全(T_捕获记数), ++捕获记);
    EXPECT_EQ(m.全(全局_处理链头), 0);  // the handler unlinked itself
  }
  // rt错误值 also keeps the value in the global fallback words.
  m.尝试("rt错误值", 以({{rax, 3}, {rdx, 自定义.址()}}));
  EXPECT_EQ(m.全(全局_异常标), 3);
  EXPECT_EQ(m.全(全局_异常载), 自定义.址());
}

TEST(X86CoreThrow, UncaughtReportsAndExitsWithOne) {
  核心机 m;
  需要核心机(m);
  串记录 自定义("自定义错误");
  for (auto [标, 入, 文] : {std::tuple{"rt错误值", 以({{rax, 3}, {rdx, 自定义.址()}}), "自定义错误"},
                             std::tuple{"rt除零", 寄存器组{}, "除以零"}}) {
    // No handler is linked here, so the throw takes the uncaught path. If the routine returned
    // instead, 子进程 would end the child with 77, so status 1 shows that the routine itself exited.
    子结果 r = 子进程([&, 标 = 标, 入 = 入] { m.调(标, 入); });
    EXPECT_EQ(r.退出码, 1) << 标;
    EXPECT_EQ(r.错, 文);
    EXPECT_EQ(r.出, "");
  }
}

TEST(X86CoreRun, SharedLibraryForms) {
  核心机 m(true);
  需要核心机(m);
  EXPECT_EQ(截获(1, [&] {
              m.调("rt布尔", 以({{rdi, 1}}));
              m.调("rt空格");
              m.调("rt整数", 以({{rdi, -42}}));
              m.调("rt换行");
            }),
            "真 -42\n");
  寄存器组 出 = m.调("rt分配", 以({{rdi, 40}}));
  EXPECT_EQ(出[rax], 1);
  EXPECT_EQ(出[rdx] % 4096, 0);
  // The 40-byte request takes 48 bytes: both the heap top and the allocation counter move by that
  // amount.
  EXPECT_EQ(m.全(全局_堆顶), 出[rdx] + 48);  // the area behind the data, reached rip-relative
  EXPECT_EQ(m.全(全局_累计分配字节), 48);
  EXPECT_EQ(m.全(T_登记数), 1);
  auto r = m.尝试("rt除零");
  ASSERT_TRUE(r.捕获);
  EXPECT_EQ(核心机::串文(r.出[rdx]), "除以零");
  EXPECT_EQ(截获(2, [&] { m.调("rt调试写", 以({{r11, 'z'}})); }), "z");
  EXPECT_EQ(m.全(全局_调试字节), 'z');
}

// The entry routine in a child: its exit status is the top level's integer result.
TEST(X86CoreEntry, MainStackForm) {
  核心机 m(false, true, [](x86编码器& e) { 生成执行入口(e, 顶层标, false); });
  需要核心机(m);
  映射区 栈(nullptr, 1 << 20, PROT_READ | PROT_WRITE, 0);
  ASSERT_NE(栈.p, nullptr);
  m.全(T_栈顶) = reinterpret_cast<int64_t>(栈.p) + (1 << 20) - 16;
  // An exit status keeps only the low 8 bits, so -1 becomes 255 and 0x107 becomes 7. A result
  // whose tag is not 1 exits with 0 whatever its payload, as in {3, 5, 0}.
  const std::tuple<int64_t, int64_t, int> 表[] = {
      {1, 3, 3}, {1, -1, 255}, {1, 0x107, 7}, {1, 0, 0}, {3, 5, 0}, {2, 1, 0}, {10, 0, 0}, {6, 0x4004000000000000, 0},
  };
  for (auto [标, 载, 码] : 表) {
    m.全(T_结果标) = 标;
    m.全(T_结果载) = 载;
    // The entry ends its process, so each row needs its own child. The result words are set before
    // the fork so that the child inherits them.
    子结果 r = 子进程([&] { m.调("rt程序入口"); });
    EXPECT_EQ(r.退出码, 码) << "result " << 标 << ", " << 载;
  }
}

TEST(X86CoreEntry, SchedulerForm) {
  核心机 m(false, true, [](x86编码器& e) { 生成执行入口(e, "fn:主:#顶层调度", true); });
  需要核心机(m);
  m.全(T_结果标) = 1;
  m.全(T_结果载) = 5;
  EXPECT_EQ(子进程([&] { m.调("rt程序入口"); }).退出码, 5);
  // The payload is still 5, so status 0 shows that the tag was looked at.
  m.全(T_结果标) = 3;
  EXPECT_EQ(子进程([&] { m.调("rt程序入口"); }).退出码, 0);
}

#endif
