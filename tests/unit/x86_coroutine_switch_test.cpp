// The coroutine switching routines in every form of output: their order
// without filler, their exact bytes with the label displacements filled in,
// the fixups the image layout settles, and the reference that queues
// 原生_协程结束.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "image/labels.h"
#include "backend/x86/backend.h"
#include "backend/x86/runtime_routines.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "x86_test_util.h"

using namespace x86测试;

namespace {

class 记录编码器 : public x86编码器 {
 public:
  using x86编码器::x86编码器;
  void 裁剪记引用(标签 L) override { 引用.emplace_back(标.名(L)); }
  std::vector<std::string> 引用;
};

std::string 零(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " 00" : "00";
  return s;
}

// The code with every displacement to a bound label filled in; fields of
// unbound labels and of fixups stay zero.
std::vector<uint8_t> 已填(const x86编码器& e) {
  std::vector<uint8_t> b(e.码.字节().begin(), e.码.字节().end());
  for (const 相对项& r : e.相对回填) {
    const int64_t p = e.标.位置(r.标);
    if (p < 0) continue;
    const int32_t d = static_cast<int32_t>(p - r.位 - 4);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(r.位 + i)] = static_cast<uint8_t>(d >> (8 * i));
  }
  return b;
}

std::string 段(const std::vector<uint8_t>& b, int64_t 起, int64_t 止) {
  return 十六(std::span(b).subspan(static_cast<size_t>(起), static_cast<size_t>(止 - 起)));
}

const std::string 切换码 =
    "48 89 07 48 89 4F 08 48 89 57 10 48 89 5F 18 48 89 6F 20 4C 89 47 28 4C 89 4F 30 4C 89 57 38 "
    "4C 89 5F 40 4C 89 67 48 4C 89 6F 50 4C 89 77 58 4C 89 7F 60 48 89 67 68 "
    "48 8B 06 48 8B 4E 08 48 8B 56 10 48 8B 5E 18 48 8B 6E 20 4C 8B 46 28 4C 8B 4E 30 4C 8B 56 38 "
    "4C 8B 5E 40 4C 8B 66 48 4C 8B 6E 50 4C 8B 76 58 4C 8B 7E 60 48 8B 46 70 48 85 C0 "
    "0F 85 05 00 00 00 48 8B 66 68 C3 48 8B 4E 78 48 8B 66 68 48 83 EC 08 48 89 0C 24 BA 00 00 00 00 "
    "48 89 56 70 48 FF E0";
const std::string 调用头 =
    "4C 8B 47 20 4C 8B 4F 28 4D 89 CA 49 C1 E2 04 4C 29 D4 48 89 E6 48 8B 7F 30 4D 85 C9 "
    "0F 84 1E 00 00 00 48 8B 07 48 89 06 48 8B 47 08 48 89 46 08 48 83 C7 10 48 83 C6 10 49 FF C9 "
    "E9 D9 FF FF FF 49 FF D0 ";
const std::string 调用尾 = " 4C 8B 4F 28 4D 89 CA 49 C1 E2 04 4C 01 D4 C3";

// rt协程入口 with the three global-word loads of the form and the first
// call's displacement.
std::string 入口码(const std::string& 取130, const std::string& 存120, const std::string& 存128,
                   const std::string& 首调, const std::string& 跳) {
  return "48 89 F7 48 81 EF B0 00 00 00 57 E8 " + 首调 + " 5F " + 取130 + " 4C 8B 29 4C 39 EF 0F 85 " + 跳 +
         " 00 00 00 " + 存120 + " 48 89 01 " + 存128 +
         " 48 89 11 48 83 EC 10 48 C7 04 24 01 00 00 00 48 89 7C 24 08 E8 00 00 00 00 48 83 C4 10 "
         "B8 01 00 00 00 BA 00 00 00 00 C3";
}

}  // namespace

TEST(X86CoroutineSwitch, RoutinesOfEveryForm) {
  const std::string 绝 = "48 B9 " + 零(8), 相 = "48 8D 0D " + 零(4);
  struct 形 {
    const char* 名;
    const char* 目标;
    bool 共享库, 动态链接;
    std::string 找协程;  // rt调用协程 after the call of the function
    std::string 入口;
  };
  const std::vector<形> 表 = {
      {"Linux executable", "x86_64-linux-gnu", false, false, "64 4C 8B 1C 25 00 00 00 00 49 8B 7B 08",
       入口码("48 B9 30 01 00 10 00 00 00 00", "48 B9 20 01 00 10 00 00 00 00", "48 B9 28 01 00 10 00 00 00 00",
              "91 FF FF FF", "1A")},
      {"Linux dynamic executable", "x86_64-linux-gnu", false, true, "65 4C 8B 1C 25 00 00 00 00 49 8B 7B 08",
       入口码("48 B9 30 01 00 10 00 00 00 00", "48 B9 20 01 00 10 00 00 00 00", "48 B9 28 01 00 10 00 00 00 00",
              "91 FF FF FF", "1A")},
      {"Linux shared object", "x86_64-linux-gnu", true, false, 相 + " 4C 8B 19 49 8B 7B 08",
       入口码(相, 相, 相, "90 FF FF FF", "14")},
      {"Windows executable", "x86_64-windows-gnu", false, false,
       "50 52 48 89 E3 48 83 EC 60 48 83 E4 F0 " + 绝 + " 48 8B 09 48 B8 " + 零(8) +
           " 48 8B 00 FF D0 48 8B 78 08 48 89 DC 5A 58",
       入口码(绝, 绝, 绝, "6C FF FF FF", "1A")},
      {"Windows DLL", "x86_64-windows-gnu", true, false, "50 52 " + 绝 + " 48 8B 39 48 8B 7F 08 5A 58",
       入口码(绝, 绝, 绝, "89 FF FF FF", "1A")},
  };
  for (const 形& f : 表) {
    SCOPED_TRACE(f.名);
    记录编码器 e(f.目标);
    e.共享库 = f.共享库;
    e.动态链接 = f.动态链接;
    生成协程运行时(e);
    const std::vector<uint8_t> b = 已填(e);
    const std::string 调用 = 调用头 + f.找协程 + 调用尾;
    const int64_t 调用长 = static_cast<int64_t>((调用.size() + 1) / 3);
    ASSERT_EQ(e.标.位置("rt切换"), 0);
    ASSERT_EQ(e.标.位置("rt调用协程"), 152);
    ASSERT_EQ(e.标.位置("rt协程入口"), 152 + 调用长);
    EXPECT_EQ(段(b, 0, 152), 切换码);
    EXPECT_EQ(段(b, 152, 152 + 调用长), 调用);
    EXPECT_EQ(段(b, 152 + 调用长, static_cast<int64_t>(b.size())), f.入口);
    // The trampoline's second call goes to the runtime function, which the
    // call puts on the generation queue.
    EXPECT_NE(std::find(e.引用.begin(), e.引用.end(), 运行时标("原生_协程结束")), e.引用.end());
  }
}

// The fields that the image layout fills: global words and the TlsGetValue
// import slot on Windows, RIP-relative global words in a shared object.
TEST(X86CoroutineSwitch, FixupsOfTheGlobalWords) {
  struct 形 {
    const char* 目标;
    bool 共享库;
    std::vector<std::pair<补类, int64_t>> 补;  // kind and global offset or import slot
  };
  const std::vector<形> 表 = {
      {"x86_64-linux-gnu", false, {}},
      {"x86_64-linux-gnu", true,
       {{补类::globalrel32, 0x8078}, {补类::globalrel32, 0x130}, {补类::globalrel32, 0x120}, {补类::globalrel32, 0x128}}},
      {"x86_64-windows-gnu", false,
       {{补类::global64, 0x8090}, {补类::iat64, 42}, {补类::global64, 0x130}, {补类::global64, 0x120},
        {补类::global64, 0x128}}},
      {"x86_64-windows-gnu", true,
       {{补类::global64, 0x8078}, {补类::global64, 0x130}, {补类::global64, 0x120}, {补类::global64, 0x128}}},
  };
  for (const 形& f : 表) {
    SCOPED_TRACE(std::string(f.目标) + (f.共享库 ? " shared" : ""));
    x86编码器 e(f.目标);
    e.共享库 = f.共享库;
    生成协程运行时(e);
    std::vector<std::pair<补类, int64_t>> 得;
    for (const 待补项& p : e.待补) 得.emplace_back(p.类, p.类 == 补类::iat64 ? p.槽 : p.偏);
    EXPECT_EQ(得, f.补);
  }
}

namespace {

std::unique_ptr<x86::原生x86后端> 生成后端(const std::string& 源) {
  auto b = std::make_unique<x86::原生x86后端>(语法器::解析(词法器::词法(源), 源), "x86_64-linux-gnu", "t.tk");
  b->生成程序();
  return b;
}

bool 含(const x86编码器& e, const std::string& 十六文) {
  return 十六(e.码.字节()).find(十六文) != std::string::npos;
}

}  // namespace

// Only a program that reaches a switch, the coroutine entry or a thread
// start runs on the scheduler: it gets the three routines, directly
// followed by the program entry in its scheduler form.
TEST(X86CoroutineSwitch, SchedulingFollowsWhatTheProgramReaches) {
  auto 平 = 生成后端("打印(\"a\")\n");
  EXPECT_FALSE(平->需要调度);
  for (const char* 名 : {"rt切换", "rt调用协程", "rt协程入口"}) EXPECT_FALSE(平->标.位置(名).has_value()) << 名;
  EXPECT_TRUE(平->标.位置("fn:#原生运行时:原生_主栈启动").has_value());
  EXPECT_FALSE(平->标.位置("fn:#原生运行时:原生_调度启动").has_value());

  auto 协 = 生成后端("函数 f(a, b):\n    返回 0\n启动 f(1, \"x\")\n");
  EXPECT_TRUE(协->需要调度);
  const int64_t 切 = 协->标.位置("rt切换").value_or(-1);
  const int64_t 入 = 协->标.位置("rt协程入口").value_or(-1);
  ASSERT_GE(切, 0);
  EXPECT_EQ(协->标.位置("rt程序入口").value_or(-1), 入 + 102);
  for (const char* 名 : {"原生_调度启动", "原生_调度循环", "原生_协程新建", "原生_协程结束", "原生_工作线程入口"})
    EXPECT_TRUE(协->标.位置(运行时标(名)).has_value()) << 名;
  EXPECT_FALSE(协->标.位置("fn:#原生运行时:原生_主栈启动").has_value());
  // 启动 f(1, "x"): the start block of two pairs on the stack, its address as
  // the one integer argument of 原生_协程新建, false as the statement's value.
  const std::string 块 = "48 83 EC 30 48 BA " + 零(8) + " 48 89 14 24 BA 02 00 00 00 48 89 54 24 08 ";
  const std::string 交 = "48 83 EC 10 B8 01 00 00 00 48 89 04 24 48 8D 8C 24 10 00 00 00 48 89 4C 24 08 E8 " +
                         零(4) + " 48 83 C4 40 B8 02 00 00 00 BA 00 00 00 00";
  EXPECT_TRUE(含(*协, 块 + "B8 01 00 00 00 BA 01 00 00 00 48 89 44 24 10 48 89 54 24 18"));
  EXPECT_TRUE(含(*协, 交));
}
