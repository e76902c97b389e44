// Exact code of the dictionary reads and writes by key, judged by GNU
// objdump: the inline-cached read with its prototype probe, slow path and
// refills, the runtime-cache form of the TLS module, the plain read and the
// two store forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "support/key_hash.h"
#include "x86_test_util.h"

namespace {

using x86测试::立即;

struct 夹具 {
  x86::原生x86后端 后端{语法器::解析(词法器::词法(""), ""), "x86_64-linux-gnu", "t.tk"};

  // Places the runtime functions the code calls at the end, one ret each,
  // back-patches, and gives the whole code buffer as objdump reads it.
  std::vector<std::string> 清单(std::initializer_list<std::string_view> 例程) {
    for (std::string_view r : 例程) {
      后端.落标("fn:#原生运行时:" + std::string(r));
      后端.发字节(0xC3);
    }
    后端.回填();
    std::vector<std::string> r;
    for (const auto& l : x86测试::反汇编(后端.码.字节())) r.push_back(l.文本);
    return r;
  }
  int64_t 串址(std::string_view s) { return 后端.标准回填地址().数据基 + 后端.加串(s); }
};

std::string 十(int64_t v) { return 立即(v); }

// Staging of one integer argument pair whose payload comes from [rbp+帧].
void 入参(std::vector<std::string>& v, int 栈, int 帧) {
  v.push_back("mov eax,0x1");
  v.push_back(栈 == 0 ? "mov QWORD PTR [rsp],rax" : "mov QWORD PTR [rsp+" + 十(栈) + "],rax");
  v.push_back("mov rdx,QWORD PTR [rbp-" + 十(-帧) + "]");
  v.push_back("mov QWORD PTR [rsp+" + 十(栈 + 8) + "],rdx");
}

void 入参立即(std::vector<std::string>& v, int 栈, const std::string& 载) {
  v.push_back("mov eax,0x1");
  v.push_back("mov QWORD PTR [rsp+" + 十(栈) + "],rax");
  v.push_back(载);
  v.push_back("mov QWORD PTR [rsp+" + 十(栈 + 8) + "],rdx");
}

TEST(X86DictCodegen, ConstantKeysAndImmediateArguments) {
  字面节点 空串(节点种::STR, 1), 串(节点种::STR, 1), 整(节点种::INT, 1), 名(节点种::IDENT, 1);
  串.值 = "键";
  整.值 = "1";
  名.值 = "键";
  模板节点 模板(节点种::TPL, 1);
  EXPECT_EQ(x86::原生x86后端::常量串键(&空串), std::optional<std::string_view>(""));  // empty, yet constant
  EXPECT_EQ(x86::原生x86后端::常量串键(&串), std::optional<std::string_view>("键"));
  for (const 节点* n : {static_cast<const 节点*>(&整), static_cast<const 节点*>(&名),
                        static_cast<const 节点*>(&模板), static_cast<const 节点*>(nullptr)})
    EXPECT_FALSE(x86::原生x86后端::常量串键(n).has_value());
  EXPECT_EQ(x86::原生x86后端::常量键哈希("键"), 常量键::键哈希("键"));

  if (!x86测试::有objdump()) GTEST_SKIP() << "objdump not installed";
  夹具 f;
  f.后端.入参立即(0, 5);
  f.后端.入参立即(48, 4294967295LL);
  f.后端.入参立即(48, -1);
  f.后端.入参立即(48, INT64_MIN);
  f.后端.入参立即(200, 7);
  std::vector<std::string> 期{"mov eax,0x1", "mov QWORD PTR [rsp],rax", "mov edx,0x5", "mov QWORD PTR [rsp+0x8],rdx"};
  入参立即(期, 48, "mov edx,0xffffffff");
  入参立即(期, 48, "mov rdx,0xffffffffffffffff");
  入参立即(期, 48, "movabs rdx,0x8000000000000000");
  入参立即(期, 200, "mov edx,0x7");
  EXPECT_EQ(f.清单({}), 期);
  EXPECT_EQ(f.后端.码.缓长(), 19 + 20 + 22 + 25 + 26);  // the shortest loads; disp32 stores at 200 and 208
}

// The plain read and both stores: no label, no cache slot, no memoised hash
// without a constant key.
TEST(X86DictCodegen, PlainReadAndTheTwoStores) {
  if (!x86测试::有objdump()) GTEST_SKIP() << "objdump not installed";
  夹具 f;
  f.后端.调字典取值(-32, -48, std::nullopt);
  EXPECT_EQ(f.后端.码.缓长(), 69);
  EXPECT_EQ(f.后端.缓存数, 0);
  EXPECT_EQ(f.后端.标号, 0);
  EXPECT_TRUE(f.后端.键哈希表.empty());
  const int64_t 读末 = f.后端.码.缓长();
  f.后端.调字典设(-32, -48, -400, std::nullopt);
  const int64_t 设末 = f.后端.码.缓长();
  f.后端.调字典设(-32, -48, -64, "");
  EXPECT_EQ(f.后端.键哈希表.size(), 1u);
  const int64_t 空哈希 = 常量键::键哈希("");
  const int64_t 末 = f.后端.码.缓长();  // the three routines follow, one byte each
  auto 清 = f.清单({"原生_字典取值", "原生_字典设", "原生_字典设H"});

  std::vector<std::string> 期{"sub rsp,0x30"};
  入参(期, 0, -24);
  入参(期, 16, -48);
  入参(期, 32, -40);
  期.push_back("call " + 十(末));
  期.push_back("add rsp,0x30");
  期.push_back("sub rsp,0x50");
  入参(期, 0, -24);
  入参(期, 16, -48);
  入参(期, 32, -40);
  入参(期, 48, -400);
  入参(期, 64, -392);
  期.push_back("call " + 十(末 + 1));
  期.push_back("add rsp,0x50");
  期.push_back("sub rsp,0x60");
  入参(期, 0, -24);
  入参(期, 16, -48);
  入参(期, 32, -40);
  入参(期, 48, -64);
  入参(期, 64, -56);
  入参立即(期, 80, "movabs rdx," + 十(空哈希));
  期.push_back("call " + 十(末 + 2));
  期.push_back("add rsp,0x60");
  期.insert(期.end(), {"ret", "ret", "ret"});
  ASSERT_EQ(清.size(), 期.size());
  for (size_t i = 0; i < 期.size(); ++i) EXPECT_EQ(清[i], 期[i]) << i;
  EXPECT_EQ(设末 - 读末, 4 + 18 + 4 * 19 + 2 * 3 + 5 + 4);  // the value slot at -400 takes disp32 loads
}

// One inline-cached site, key "键" (its hash has bit 31 set), object slot
// -32, key slot -48, cache slot 0 at global offset 0x40000.  Labels:
// 缓校 0x1a, 缓原 0x62, 缓慢 0x9a, 缓试原 0x142, 缓结 0x190.
std::vector<std::string> 缓存读期望(int64_t 串址, int64_t 哈希, int64_t 取值H址) {
  const std::string 号 = 十(0x10040000), 主 = 十(0x10040008);
  std::vector<std::string> v;
  auto 加 = [&](std::initializer_list<std::string> l) { v.insert(v.end(), l); };
  加({"mov rax,QWORD PTR [rbp-0x18]", "movabs rcx," + 主, "mov r9,QWORD PTR [rcx]", "test r9,r9", "jne 0x62"});
  加({"movabs rcx," + 号, "mov rcx,QWORD PTR [rcx]", "cmp rcx,QWORD PTR [rax]", "jae 0x9a",
      "mov rdx,QWORD PTR [rax+0x10]", "shl rcx,0x5", "add rdx,rcx", "cmp QWORD PTR [rdx],0x3", "jne 0x9a",
      "movabs rcx," + 十(串址), "cmp QWORD PTR [rdx+0x8],rcx", "jne 0x9a", "add rdx,0x10", "jmp 0x190"});
  加({"cmp r9,QWORD PTR [rax+0x18]", "jne 0x9a", "mov rcx,QWORD PTR [rax+0x28]", "dec rcx",
      "and rcx," + 十(哈希 & 0x7FFFFFFF), "mov r8,QWORD PTR [rax+0x20]", "test r8,r8", "je 0x9a",
      "cmp QWORD PTR [r8+rcx*8],0x0", "jne 0x9a", "mov rax,r9", "jmp 0x1a"});
  加({"sub rsp,0x40"});
  入参(v, 0, -24);
  入参(v, 16, -48);
  入参(v, 32, -40);
  入参立即(v, 48, "movabs rdx," + 十(哈希));
  加({"call " + 十(取值H址), "add rsp,0x40", "test rdx,rdx", "je 0x190", "mov rax,QWORD PTR [rbp-0x18]",
      "xor r9d,r9d"});
  auto 回写 = [&](const std::string& 缺) {
    加({"mov rcx,rdx", "sub rcx,QWORD PTR [rax+0x10]", "sub rcx,0x10", "shr rcx,0x5", "cmp rcx,QWORD PTR [rax]",
        "jae " + 缺, "mov r8,rcx", "movabs rcx," + 号, "mov QWORD PTR [rcx],r8", "movabs rcx," + 主,
        "mov QWORD PTR [rcx],r9", "jmp 0x190"});
  };
  回写("0x142");
  加({"mov rax,QWORD PTR [rbp-0x18]", "mov rax,QWORD PTR [rax+0x18]", "test rax,rax", "je 0x190", "mov r9,rax"});
  回写("0x190");
  v.push_back("ret");
  return v;
}

TEST(X86DictCodegen, InlineCachedReadSite) {
  if (!x86测试::有objdump()) GTEST_SKIP() << "objdump not installed";
  夹具 f;
  const int64_t 哈希 = 常量键::键哈希("键");
  ASSERT_NE(哈希 & 0x80000000, 0);
  f.后端.调字典取值(-32, -48, "键");
  EXPECT_EQ(f.后端.码.缓长(), 0x190);
  EXPECT_EQ(f.后端.缓存数, 2);
  EXPECT_EQ(f.后端.标号, 5);
  for (const char* l : {"缓校#4", "缓原#3", "缓慢#1", "缓试原#5", "缓结#2"}) EXPECT_TRUE(f.后端.标.位置(l)) << l;
  auto 清 = f.清单({"原生_字典取值H"});
  auto 期 = 缓存读期望(f.串址("键"), 哈希, 0x190);
  ASSERT_EQ(清.size(), 期.size());
  for (size_t i = 0; i < 期.size(); ++i) EXPECT_EQ(清[i], 期[i]) << i;
}

// A second site of the same key: its own cache slot, the same memoised hash
// and string record.
TEST(X86DictCodegen, SitesOfOneKeyShareHashAndRecordNotTheSlot) {
  夹具 f;
  f.后端.调字典取值(-32, -48, "键");
  const int64_t 数据长 = f.后端.数据.缓长();
  const int64_t 二起 = f.后端.码.缓长();
  f.后端.调字典取值(-32, -48, "键");
  EXPECT_EQ(f.后端.缓存数, 4);
  EXPECT_EQ(f.后端.键哈希表.size(), 1u);
  EXPECT_EQ(f.后端.数据.缓长(), 数据长);
  // the owner word's address of the second slot: 0x40000 + 16 + 8 above the ELF global base
  const auto& b = f.后端.码.字节();
  int64_t 址 = 0;
  for (int i = 7; i >= 0; --i) 址 = 址 << 8 | b[二起 + 6 + i];
  EXPECT_EQ(址, 0x10040018);
}

TEST(X86DictCodegen, RuntimeCacheFormInTheTlsModule) {
  if (!x86测试::有objdump()) GTEST_SKIP() << "objdump not installed";
  夹具 f;
  载入模块 tls;
  tls.名 = "#TLS运行时";
  f.后端.当前模块 = &tls;
  f.后端.调字典取值(-32, -48, "键");
  EXPECT_EQ(f.后端.缓存数, 2);
  EXPECT_EQ(f.后端.标号, 0);
  EXPECT_EQ(f.后端.键哈希表.count("键"), 1u);
  f.后端.当前模块 = nullptr;
  const int64_t 末 = f.后端.码.缓长();
  auto 清 = f.清单({"原生_字典取常量缓存"});
  std::vector<std::string> 期{"sub rsp,0x40"};
  入参(期, 0, -24);
  入参(期, 16, -40);
  入参立即(期, 32, "movabs rdx," + 十(常量键::键哈希("键")));
  入参立即(期, 48, "mov edx,0x40000");
  期.push_back("call " + 十(末));
  期.push_back("add rsp,0x40");
  期.push_back("ret");
  EXPECT_EQ(清, 期);
}

}  // namespace
