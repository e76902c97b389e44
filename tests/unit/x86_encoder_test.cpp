// Instruction forms of the x86-64 encoder: exact bytes of the documented
// examples, and every form over all registers and displacement classes
// judged by GNU objdump.
#include <gtest/gtest.h>

#include <functional>

#include "backend/x86/encoder.h"
#include "support/compile_error.h"
#include "x86_test_util.h"

using namespace x86测试;

namespace {

// One output form. The target string goes to the encoder's constructor, while the two flags are
// plain members assigned afterwards, so a form takes both steps: construct with 目标, then call 设模式.
struct 模式 {
  const char* 名;
  const char* 目标;
  bool 共享库;
  bool 动态链接;
};
// The forms differ in how an address reaches a register. In the rows below, an ELF executable
// writes global addresses straight into the immediate, a PE image leaves a zero 64-bit field with
// a fixup, and an ELF shared object uses a RIP-relative lea with a zero 32-bit field and a fixup.
const 模式 ELF可执行{"ELF executable", "x86_64-linux-gnu", false, false};
// Differs from the plain ELF executable in the segment prefix of the thread word: 65 (gs) instead
// of 64 (fs).
const 模式 ELF动态{"dynamic ELF executable", "x86_64-linux-gnu", false, true};
const 模式 ELF共享{"ELF shared object", "x86_64-linux-gnu", true, false};
// The one form here that refuses direct access to the thread word; the last test expects an error
// for both the load and the store.
const 模式 PE可执行{"PE executable", "x86_64-windows-gnu", false, false};
const 模式 PE共享{"PE D", "x86_64-windows-gnu", true, false};

// Must run before the first instruction is emitted: the address and thread-word forms depend on
// these flags at the moment they write their bytes, and bytes already written do not change.
void 设模式(x86编码器& e, const 模式& m) {
  e.共享库 = m.共享库;
  e.动态链接 = m.动态链接;
}

using 动作 = std::function<void(x86编码器&)>;

// Runs one action on a fresh encoder, so the code starts at offset 0 and no label or fixup carries
// over from another case. Nothing is back-patched, which is why address fields that need a fixup
// come back as zeros. The bytes are returned by value because the encoder ends with the call.
std::vector<uint8_t> 发(const 动作& f, const 模式& m = ELF可执行) {
  x86编码器 e(m.目标);
  设模式(e, m);
  f(e);
  return e.码.字节();
}

// Held as 64-bit values so that one step past the limit can be written without overflow: I32小 - 1
// is -2147483649 here, whereas the same subtraction on a 32-bit int would be undefined.
constexpr int64_t I32小 = INT32_MIN, I32大 = INT32_MAX;
using 值表 = std::initializer_list<int64_t>;

}  // namespace

// The documented byte examples, one row each.
TEST(X86Encoder, DocumentedBytes) {
  // One case: the form to encode in, the action that emits, and the expected bytes in the spacing
  // that 十六 prints, two upper-case digits per byte with single spaces between.
  struct 行 {
    const char* 名;
    模式 m;
    动作 f;
    const char* 十六;
  };
  // Most rows sit on the edge between two encodings. A non-negative mov fits the five-byte B8
  // form, which clears the upper half, while -1 needs the seven-byte sign-extended C7 form. An add
  // of 127 takes a one-byte immediate (83), 128 takes four (81). A base of rbp or r13 needs a zero
  // displacement byte even at offset 0, and rsp or r12 needs a SIB byte (24). Global offset 0x8078
  // in an ELF executable becomes 0x10000000 + 0x8078 = 0x10008078, stored low byte first as 78 80
  // 00 10.
  const std::vector<行> 表 = {
      {"push r12", ELF可执行, [](auto& e) { e.指令_压(12); }, "41 54"},
      {"pop r8", ELF可执行, [](auto& e) { e.指令_弹(8); }, "41 58"},
      {"pop rax", ELF可执行, [](auto& e) { e.指令_弹(0); }, "58"},
      {"mov32 r9,5", ELF可执行, [](auto& e) { e.指令_移32(9, 5); }, "41 B9 05 00 00 00"},
      {"mov32 rax,-1", ELF可执行, [](auto& e) { e.指令_移32(0, -1); }, "B8 FF FF FF FF"},
      {"mov rax,-1", ELF可执行, [](auto& e) { e.指令_移(0, -1); }, "48 C7 C0 FF FF FF FF"},
      {"mov rax,2^31-1", ELF可执行, [](auto& e) { e.指令_移(0, I32大); }, "B8 FF FF FF 7F"},
      {"mov r9,-1", ELF可执行, [](auto& e) { e.指令_移(9, -1); }, "49 C7 C1 FF FF FF FF"},
      {"mov64 rax,2^31", ELF可执行, [](auto& e) { e.指令_移64(0, int64_t(1) << 31); }, "B8 00 00 00 80"},
      {"mov64 rax,2^32", ELF可执行, [](auto& e) { e.指令_移64(0, int64_t(1) << 32); }, "48 B8 00 00 00 00 01 00 00 00"},
      {"mov64 r8,-1", ELF可执行, [](auto& e) { e.指令_移64(8, -1); }, "49 C7 C0 FF FF FF FF"},
      {"mov64 r8,-2^31-1", ELF可执行, [](auto& e) { e.指令_移64(8, I32小 - 1); },
       "49 B8 FF FF FF 7F FF FF FF FF"},
      {"mov64 rcx,-2^63", ELF可执行, [](auto& e) { e.指令_移64(1, INT64_MIN); }, "48 B9 00 00 00 00 00 00 00 80"},
      {"mov rax,rcx", ELF可执行, [](auto& e) { e.指令_寄存器(0, 1); }, "48 89 C8"},
      {"mov rdx,r8", ELF可执行, [](auto& e) { e.指令_寄存器(2, 8); }, "4C 89 C2"},
      {"mov r9,rbx", ELF可执行, [](auto& e) { e.指令_寄存器(9, 3); }, "49 89 D9"},
      {"mov r12,r13", ELF可执行, [](auto& e) { e.指令_寄存器(12, 13); }, "4D 89 EC"},
      {"add rax,127", ELF可执行, [](auto& e) { e.指令_加立即(0, 127); }, "48 83 C0 7F"},
      {"add rax,128", ELF可执行, [](auto& e) { e.指令_加立即(0, 128); }, "48 81 C0 80 00 00 00"},
      {"add r8,-1", ELF可执行, [](auto& e) { e.指令_加立即(8, -1); }, "49 83 C0 FF"},
      {"add r9,-129", ELF可执行, [](auto& e) { e.指令_加立即(9, -129); }, "49 81 C1 7F FF FF FF"},
      {"slot store 0", ELF可执行, [](auto& e) { e.指令_入槽(0, 0); }, "48 89 45 00"},
      {"slot store -8", ELF可执行, [](auto& e) { e.指令_入槽(-8, 2); }, "48 89 55 F8"},
      {"slot load -16", ELF可执行, [](auto& e) { e.指令_出槽(0, -16); }, "48 8B 45 F0"},
      {"slot load r8,-200", ELF可执行, [](auto& e) { e.指令_出槽(8, -200); }, "4C 8B 85 38 FF FF FF"},
      {"slot lea 16", ELF可执行, [](auto& e) { e.指令_lea槽(2, 16); }, "48 8D 55 10"},
      {"slot lea r10,-4096", ELF可执行, [](auto& e) { e.指令_lea槽(10, -4096); }, "4C 8D 95 00 F0 FF FF"},
      {"stack store 0", ELF可执行, [](auto& e) { e.指令_入栈槽(0, 0); }, "48 89 04 24"},
      {"stack store 8", ELF可执行, [](auto& e) { e.指令_入栈槽(8, 2); }, "48 89 54 24 08"},
      {"stack store 200", ELF可执行, [](auto& e) { e.指令_入栈槽(200, 12); }, "4C 89 A4 24 C8 00 00 00"},
      {"stack load 48", ELF可执行, [](auto& e) { e.指令_出栈槽(7, 48); }, "48 8B 7C 24 30"},
      {"stack load 0", ELF可执行, [](auto& e) { e.指令_出栈槽(0, 0); }, "48 8B 04 24"},
      {"sub rsp,16", ELF可执行, [](auto& e) { e.指令_减栈(16); }, "48 83 EC 10"},
      {"sub rsp,127", ELF可执行, [](auto& e) { e.指令_减栈(127); }, "48 83 EC 7F"},
      {"sub rsp,128", ELF可执行, [](auto& e) { e.指令_减栈(128); }, "48 81 EC 80 00 00 00"},
      {"add rsp,4096", ELF可执行, [](auto& e) { e.指令_加栈(4096); }, "48 81 C4 00 10 00 00"},
      {"sub rsp,-8", ELF可执行, [](auto& e) { e.指令_减栈(-8); }, "48 83 EC F8"},
      {"cmp eax,1", ELF可执行, [](auto& e) { e.指令_比32(0, 1); }, "83 F8 01"},
      {"cmp eax,-1", ELF可执行, [](auto& e) { e.指令_比32(0, -1); }, "83 F8 FF"},
      {"cmp r9d,0", ELF可执行, [](auto& e) { e.指令_比32(9, 0); }, "41 83 F9 00"},
      {"test", ELF可执行, [](auto& e) { e.指令_测0(); }, "85 C0"},
      {"push pair", ELF可执行, [](auto& e) { e.压值(); }, "50 52"},
      {"pop pair", ELF可执行, [](auto& e) { e.弹值(); }, "5A 58"},
      {"call closure", ELF可执行, [](auto& e) { e.指令_调用闭包(); }, "41 FF 13"},
      {"line 300", ELF可执行, [](auto& e) { e.写跟踪行(300); }, "48 C7 45 C0 2C 01 00 00"},
      // base plus displacement
      {"[rsp+8]<-rax", ELF可执行, [](auto& e) { e.指令_存基偏(4, 8, 0); }, "48 89 44 24 08"},
      {"rax<-[rbp]", ELF可执行, [](auto& e) { e.指令_取基偏(0, 5, 0); }, "48 8B 45 00"},
      {"rax<-[r13]", ELF可执行, [](auto& e) { e.指令_取基偏(0, 13, 0); }, "49 8B 45 00"},
      {"r9<-[r12]", ELF可执行, [](auto& e) { e.指令_取基偏(9, 12, 0); }, "4D 8B 0C 24"},
      {"rax<-[rbx]", ELF可执行, [](auto& e) { e.指令_取基偏(0, 3, 0); }, "48 8B 03"},
      {"disp 127", ELF可执行, [](auto& e) { e.指令_取基偏(0, 3, 127); }, "48 8B 43 7F"},
      {"disp 128", ELF可执行, [](auto& e) { e.指令_取基偏(0, 3, 128); }, "48 8B 83 80 00 00 00"},
      {"disp -128", ELF可执行, [](auto& e) { e.指令_取基偏(0, 3, -128); }, "48 8B 43 80"},
      {"disp -129", ELF可执行, [](auto& e) { e.指令_取基偏(0, 3, -129); }, "48 8B 83 7F FF FF FF"},
      {"[rbx+4096]<-rdx", ELF可执行, [](auto& e) { e.指令_存基偏(3, 4096, 2); }, "48 89 93 00 10 00 00"},
      {"rcx<-[rsp+200]", ELF可执行, [](auto& e) { e.指令_取基偏(1, 4, 200); }, "48 8B 8C 24 C8 00 00 00"},
      // addresses
      {"abs rdx", ELF可执行, [](auto& e) { e.指令_绝对(2, 8); }, "48 BA 00 00 00 00 00 00 00 00"},
      {"abs rax, shared", ELF共享, [](auto& e) { e.指令_绝对(0, 8); }, "48 8D 05 00 00 00 00"},
      {"code abs r9", ELF可执行, [](auto& e) { e.指令_代码绝对(9, "fn:m:f"); }, "49 B9 00 00 00 00 00 00 00 00"},
      {"code abs r9, shared", ELF共享, [](auto& e) { e.指令_代码绝对(9, "fn:m:f"); }, "4C 8D 0D 00 00 00 00"},
      {"rel addr r10", ELF可执行, [](auto& e) { e.指令_相对地址(10, 补类::globalrel32, 16, e.标.取("x")); },
       "4C 8D 15 00 00 00 00"},
      // global area
      {"load global, ELF", ELF可执行, [](auto& e) { e.指令_取全局(2, 0x8078); },
       "48 B9 78 80 00 10 00 00 00 00 48 8B 11"},
      {"load global, PE", PE可执行, [](auto& e) { e.指令_取全局(2, 0x8078); },
       "48 B9 00 00 00 00 00 00 00 00 48 8B 11"},
      {"load global, shared", ELF共享, [](auto& e) { e.指令_取全局(2, 0x8078); }, "48 8D 0D 00 00 00 00 48 8B 11"},
      {"store global r10", ELF可执行, [](auto& e) { e.指令_存全局(0x8078, 10); },
       "48 B9 78 80 00 10 00 00 00 00 4C 89 11"},
      {"store global rax", ELF可执行, [](auto& e) { e.指令_存全局(0x8078, 0); },
       "48 B9 78 80 00 10 00 00 00 00 48 89 01"},
      {"load global r8", ELF可执行, [](auto& e) { e.指令_取全局(8, 0x10); },
       "48 B9 10 00 00 10 00 00 00 00 4C 8B 01"},
      {"global base rdx", ELF可执行, [](auto& e) { e.指令_移全局基(2, 0); }, "BA 00 00 00 10"},
      {"global r11", ELF可执行, [](auto& e) { e.指令_移全局(11, 0x8050); }, "41 BB 50 80 00 10"},
      {"global abs r9", ELF可执行, [](auto& e) { e.指令_全局绝对(9, 0x10); }, "49 B9 10 00 00 10 00 00 00 00"},
      {"global base rbx, PE", PE可执行, [](auto& e) { e.指令_移全局基(3, 0x168); },
       "48 BB 00 00 00 00 00 00 00 00"},
      {"global base rbx, PE D", PE共享, [](auto& e) { e.指令_移全局基(3, 0x168); },
       "48 BB 00 00 00 00 00 00 00 00"},
      {"global r9, shared", ELF共享, [](auto& e) { e.指令_移全局(9, 0x1E8); }, "4C 8D 0D 00 00 00 00"},
      {"store data", ELF可执行, [](auto& e) { e.指令_存数据(0, 2); }, "48 B9 00 00 00 00 00 00 00 00 48 89 11"},
      {"load data, shared", ELF共享, [](auto& e) { e.指令_取数据(10, 0); }, "48 8D 0D 00 00 00 00 4C 8B 11"},
      // thread word and atomics
      {"thread r10", ELF可执行, [](auto& e) { e.指令_线程取到(10); }, "64 4C 8B 14 25 00 00 00 00"},
      {"thread r11, dynamic", ELF动态, [](auto& e) { e.指令_线程取到(11); }, "65 4C 8B 1C 25 00 00 00 00"},
      {"thread rax", ELF可执行, [](auto& e) { e.指令_线程取到(0); }, "64 48 8B 04 25 00 00 00 00"},
      {"thread load", ELF可执行, [](auto& e) { e.指令_线程取(); }, "64 48 8B 14 25 00 00 00 00"},
      {"thread store", ELF可执行, [](auto& e) { e.指令_线程存(); }, "64 48 89 14 25 00 00 00 00"},
      {"thread r10, shared", ELF共享, [](auto& e) { e.指令_线程取到(10); }, "48 8D 0D 00 00 00 00 4C 8B 11"},
      {"thread store, PE D", PE共享, [](auto& e) { e.指令_线程存(); },
       "48 B9 00 00 00 00 00 00 00 00 48 89 11"},
      {"xchg", ELF可执行, [](auto& e) { e.指令_原子交换(); }, "48 87 08"},
      {"xadd", ELF可执行, [](auto& e) { e.指令_原子加(); }, "F0 48 0F C1 08"},
      {"cmpxchg", ELF可执行, [](auto& e) { e.指令_比较交换(); }, "F0 48 0F B1 11"},
      {"pause", ELF可执行, [](auto& e) { e.指令_暂停(); }, "F3 90"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row by its
  // name.
  for (const auto& r : 表) EXPECT_EQ(十六(发(r.f, r.m)), r.十六) << r.名;

  // A dynamically linked shared library still takes the global-area form.
  模式 共享动态 = ELF共享;
  // Changed on a copy, since the shared constants are const and serve the other tests. With both
  // flags set, 共享库 decides the form.
  共享动态.动态链接 = true;
  // The expected bytes are a RIP-relative lea into rcx and a load through it, with no 65 segment
  // prefix as in the dynamic executable.
  EXPECT_EQ(十六(发([](auto& e) { e.指令_线程取到(10); }, 共享动态)), "48 8D 0D 00 00 00 00 4C 8B 11");
}

// The fixup records of the address forms: kind, field position, target.
TEST(X86Encoder, AddressFormsRecordFixups) {
  // One case: the action and the complete list of fixups it must leave, in the order in which they
  // were recorded.
  struct 行 {
    const char* 名;
    模式 m;
    动作 f;
    // Each entry gives kind, byte position of the field and offset, then a label where the form
    // has one; an omitted label keeps the default of its member.
    std::vector<待补项> 期望;  // 标 given through the label named "L"
  };
  // Works because the actions that use a label ask for "L" first, so it gets number 0. An action
  // that created another label before it would make the comparison fail.
  const 标签 L{0};  // the first label of a fresh encoder
  // The position is that of the field, not of the instruction. In 48 BA imm64 the field follows
  // two bytes, hence 2; in 48 8D 0D disp32 it follows three, hence 3. The ELF executable's global
  // load expects an empty list because its address is already final in the code, while its data
  // and code addresses still need a fixup. The thread word of the shared forms is recorded like a
  // global word at offset 0x8078.
  const std::vector<行> 表 = {
      {"load global, ELF", ELF可执行, [](auto& e) { e.指令_取全局(2, 0x8078); }, {}},
      {"load global, PE", PE可执行, [](auto& e) { e.指令_取全局(2, 0x8078); }, {{补类::global64, 2, 0x8078}}},
      {"load global, shared", ELF共享, [](auto& e) { e.指令_取全局(2, 0x8078); },
       {{补类::globalrel32, 3, 0x8078}}},
      {"data, ELF", ELF可执行, [](auto& e) { e.指令_存数据(24, 2); }, {{补类::abs64, 2, 24}}},
      {"data, PE D", PE共享, [](auto& e) { e.指令_绝对(2, 24); }, {{补类::abs64, 2, 24}}},
      {"data, shared", ELF共享, [](auto& e) { e.指令_取数据(10, 24); }, {{补类::datarel32, 3, 24}}},
      {"code, ELF", ELF可执行, [](auto& e) { e.指令_代码绝对(9, "L"); }, {{补类::codeabs64, 2, 0, L}}},
      {"code, PE D", PE共享, [](auto& e) { e.指令_代码绝对(9, "L"); }, {{补类::codeabs64, 2, 0, L}}},
      {"code, shared", ELF共享, [](auto& e) { e.指令_代码绝对(9, "L"); }, {{补类::coderel32, 3, 0, L}}},
      {"rel, direct", ELF可执行, [](auto& e) { e.指令_相对地址(10, 补类::globalrel32, 16, e.标.取("L")); },
       {{补类::globalrel32, 3, 16, L}}},
      {"thread, PE D", PE共享, [](auto& e) { e.指令_线程存(); }, {{补类::global64, 2, 0x8078}}},
      {"thread, shared", ELF共享, [](auto& e) { e.指令_线程取到(10); }, {{补类::globalrel32, 3, 0x8078}}},
      {"hole at 100", ELF可执行,
       [](auto& e) {
         // Moves the write position to 100, so the expected position proves that the record takes
         // the current length of the code and not a constant.
         e.码.补零到(100);
         e.待补绝对(16);
       },
       {{补类::abs64, 100, 16}}},
  };
  for (const auto& r : 表) {
    // The encoder stays in the loop instead of going through 发, because the fixups live in it and
    // 发 returns only the bytes.
    x86编码器 e(r.m.目标);
    设模式(e, r.m);
    r.f(e);
    // Compares whole lists, so a surplus fixup or a changed order fails just as a wrong field
    // does.
    EXPECT_EQ(e.待补, r.期望) << r.名;
  }
  // Checks the other half of 待补绝对: besides recording the fixup it reserves the field, eight bytes,
  // so the code grows from 100 to 108.
  x86编码器 e;
  e.码.补零到(100);
  e.待补绝对(16);
  EXPECT_EQ(e.码.缓长(), 108);
}

// Every form over all registers and the displacement and immediate classes,
// read back by objdump.
TEST(X86Encoder, FormsAgreeWithObjdump) {
  // Gathers the cases of the loops below; 核对 is called once at the end, after the last case has
  // been added.
  对照 t;
  // Encodes each case in its own encoder and hands over the bytes with the expected objdump text.
  // Where a form emits more than one instruction, the text joins them with "; ". The form defaults
  // to the ELF executable.
  auto 加 = [&](const std::string& 名, const 动作& f, const std::string& 汇编, const 模式& m = ELF可执行) {
    t.加(名, 发(f, m), 汇编);
  };
  // The displacement classes and their edges: 0, where some bases need no displacement; 127 and
  // -128, the last values of the one-byte field; 128 and -129, the first that need four bytes; and
  // both ends of the 32-bit range.
  const int64_t 偏移们[] = {0, 8, -8, 127, 128, -128, -129, 4096, -4096, I32大, I32小};
  // All sixteen registers matter because numbers 8 to 15 need an extension bit in the REX prefix.
  // The actions capture r by copy and run at once inside 加.
  for (int r = 0; r < 16; ++r) {
    std::string R = 寄64[r], R32 = 寄32[r], n = "r" + std::to_string(r);
    加("push " + n, [=](auto& e) { e.指令_压(r); }, "push " + R);
    加("pop " + n, [=](auto& e) { e.指令_弹(r); }, "pop " + R);
    // This form takes both the signed and the unsigned reading of 32 bits: -1 and 0xFFFFFFFF give
    // the same immediate FF FF FF FF, which 立即 with width 32 prints as 0xffffffff.
    for (int64_t v : 值表{0, 5, -1, 0x7FFFFFFF, 0xFFFFFFFF})
      加("mov32 " + n, [=](auto& e) { e.指令_移32(r, v); }, "mov " + R32 + "," + 立即(v, 32));
    // A non-negative value is expected in the 32-bit register, whose write clears the upper half.
    // A negative one needs the 64-bit sign-extended form, or the upper half would be zero instead
    // of ones.
    for (int64_t v : 值表{0, 1, -1, I32大, I32小})
      加("mov " + n, [=](auto& e) { e.指令_移(r, v); },
         v >= 0 ? "mov " + R32 + "," + 立即(v, 32) : "mov " + R + "," + 立即(v));
    for (int64_t v : 值表{int64_t(1) << 31, 0xFFFFFFFF, int64_t(1) << 32, -1, I32小, I32小 - 1, INT64_MIN, INT64_MAX}) {
      // The shortest load that keeps the value. 0xFFFFFFFF still fits the zero-extending 32-bit
      // mov, -2^31 fits the sign-extended one, and 2^32 or -2^31-1 fit neither and need the
      // ten-byte movabs.
      std::string 期 = v >= 0 && v <= 0xFFFFFFFF ? "mov " + R32 + "," + 立即(v, 32)
                       : v < 0 && v >= I32小         ? "mov " + R + "," + 立即(v)
                                                    : "movabs " + R + "," + 立即(v);
      加("mov64 " + n, [=](auto& e) { e.指令_移64(r, v); }, 期);
    }
    for (int s = 0; s < 16; ++s)
      加("mov " + n + "," + std::to_string(s), [=](auto& e) { e.指令_寄存器(r, s); }, "mov " + R + "," + 寄64[s]);
    // objdump prints the same text for a one-byte and a four-byte immediate, so these cases check
    // the value and the register; the choice of length at 127 and 128 is pinned by the byte rows
    // of DocumentedBytes.
    for (int64_t v : 值表{0, 127, 128, -128, -129, I32大, I32小})
      加("add " + n, [=](auto& e) { e.指令_加立即(r, v); }, "add " + R + "," + 立即(v));
    // The immediate is a single sign-extended byte, so the cases end at 127 and -128. The compare
    // is 32 bits wide, hence -1 is printed as 0xffffffff.
    for (int64_t v : 值表{0, 1, 10, -1, 127, -128})
      加("cmp " + n, [=](auto& e) { e.指令_比32(r, v); }, "cmp " + R32 + "," + 立即(v, 32));
    for (int64_t d : 偏移们) {
      // With rbp as base there is no encoding without a displacement, so the text shows +0x0 even
      // when d is 0; the third argument asks for that.
      std::string 槽 = "QWORD PTR " + 内存("rbp", d, true);
      加("slot store " + n, [=](auto& e) { e.指令_入槽(d, r); }, "mov " + 槽 + "," + R);
      加("slot load " + n, [=](auto& e) { e.指令_出槽(r, d); }, "mov " + R + "," + 槽);
      加("slot lea " + n, [=](auto& e) { e.指令_lea槽(r, d); }, "lea " + R + "," + 内存("rbp", d, true));
      // rsp, unlike rbp, can stand without a displacement, so at d = 0 the operand is plain [rsp].
      std::string 栈 = "QWORD PTR " + 内存("rsp", d, d != 0);
      加("stack store " + n, [=](auto& e) { e.指令_入栈槽(d, r); }, "mov " + 栈 + "," + R);
      加("stack load " + n, [=](auto& e) { e.指令_出栈槽(r, d); }, "mov " + R + "," + 栈);
      // r as the base of a memory operand, with rdx and r9 as data registers
      bool 有偏 = d != 0 || (r & 7) == 5;
      // The low three bits 101 cover rbp (5) and r13 (13 & 7 = 5). Without a displacement that
      // pattern means a RIP-relative address, so both bases keep a zero byte and objdump prints
      // it.
      std::string 内 = "QWORD PTR " + 内存(R, d, 有偏);
      // One data register from each half, so the extension bits for data and for base are tested
      // in all four combinations.
      for (int x : {2, 9}) {
        加("store base " + n, [=](auto& e) { e.指令_存基偏(r, d, x); }, "mov " + 内 + "," + 寄64[x]);
        加("load base " + n, [=](auto& e) { e.指令_取基偏(x, r, d); }, std::string("mov ") + 寄64[x] + "," + 内);
      }
    }
    // addresses and the global area
    std::string rip = "lea " + R + ",[rip+0x0]";
    加("rel addr " + n, [=](auto& e) { e.指令_相对地址(r, 补类::coderel32, 0, e.标.取("x")); }, rip);
    加("abs, shared " + n, [=](auto& e) { e.指令_绝对(r, 0); }, rip, ELF共享);
    // In the absolute form 指令_绝对 accepts only rcx, rdx, rsi and rdi of the registers tried here;
    // rax and r8 appear among the refused operands below. The RIP-relative form above runs over
    // all sixteen.
    if (r == 1 || r == 2 || r == 6 || r == 7) {
      加("abs " + n, [=](auto& e) { e.指令_绝对(r, 0); }, "movabs " + R + ",0x0");
      加("abs, PE " + n, [=](auto& e) { e.指令_绝对(r, 0); }, "movabs " + R + ",0x0", PE共享);
    }
    加("code abs " + n, [=](auto& e) { e.指令_代码绝对(r, "x"); }, "movabs " + R + ",0x0");
    加("code abs, shared " + n, [=](auto& e) { e.指令_代码绝对(r, "x"); }, rip, ELF共享);
    // 0x10000000 + 0x168 = 0x10000168. This form keeps the ten-byte movabs although the value
    // would fit 32 bits; 指令_移全局基 below picks the short mov for the same kind of address.
    加("global abs " + n, [=](auto& e) { e.指令_全局绝对(r, 0x168); }, "movabs " + R + ",0x10000168");
    加("global abs, PE " + n, [=](auto& e) { e.指令_全局绝对(r, 0x168); }, "movabs " + R + ",0x0", PE可执行);
    加("global abs, shared " + n, [=](auto& e) { e.指令_全局绝对(r, 0x168); }, rip, ELF共享);
    加("global base " + n, [=](auto& e) { e.指令_移全局基(r, 0x8050); }, "mov " + R32 + ",0x10008050");
    加("global base, PE " + n, [=](auto& e) { e.指令_移全局(r, 0x8050); }, "movabs " + R + ",0x0", PE可执行);
    加("global base, shared " + n, [=](auto& e) { e.指令_移全局基(r, 0x8050); }, rip, ELF共享);
    std::string 取 = "mov " + R + ",QWORD PTR [rcx]", 存 = "mov QWORD PTR [rcx]," + R;
    // The address goes through rcx, which is therefore overwritten by every global load. Loading
    // into rcx itself still works, since the address is used before the value replaces it.
    加("load global " + n, [=](auto& e) { e.指令_取全局(r, 0x8078); }, "movabs rcx,0x10008078; " + 取);
    加("load global, PE " + n, [=](auto& e) { e.指令_取全局(r, 0x8078); }, "movabs rcx,0x0; " + 取, PE可执行);
    加("load global, shared " + n, [=](auto& e) { e.指令_取全局(r, 0x8078); }, "lea rcx,[rip+0x0]; " + 取,
       ELF共享);
    加("load data " + n, [=](auto& e) { e.指令_取数据(r, 0); }, "movabs rcx,0x0; " + 取);
    加("load data, shared " + n, [=](auto& e) { e.指令_取数据(r, 0); }, "lea rcx,[rip+0x0]; " + 取, ELF共享);
    // Storing rcx is impossible here: the address load would destroy the value first. The encoder
    // refuses it, as the next test checks.
    if (r != 1) {
      加("store global " + n, [=](auto& e) { e.指令_存全局(0x8078, r); }, "movabs rcx,0x10008078; " + 存);
      加("store global, shared " + n, [=](auto& e) { e.指令_存全局(0x8078, r); }, "lea rcx,[rip+0x0]; " + 存,
         ELF共享);
      加("store data, PE " + n, [=](auto& e) { e.指令_存数据(0, r); }, "movabs rcx,0x0; " + 存, PE可执行);
    }
    // the thread word
    加("thread " + n, [=](auto& e) { e.指令_线程取到(r); }, "mov " + R + ",QWORD PTR fs:0x0");
    加("thread, dynamic " + n, [=](auto& e) { e.指令_线程取到(r); }, "mov " + R + ",QWORD PTR gs:0x0", ELF动态);
    // In a shared object even reading the thread word overwrites rcx, which the fs and gs forms
    // leave alone.
    加("thread, shared " + n, [=](auto& e) { e.指令_线程取到(r); }, "lea rcx,[rip+0x0]; " + 取, ELF共享);
  }
  // The immediate is signed, so a negative size such as -8 is encoded as given and moves rsp the
  // other way.
  for (int64_t v : 值表{16, 127, 128, -8, 4096, I32大, I32小}) {
    加("sub rsp", [=](auto& e) { e.指令_减栈(v); }, "sub rsp," + 立即(v));
    加("add rsp", [=](auto& e) { e.指令_加栈(v); }, "add rsp," + 立即(v));
  }
  加("thread load", [](auto& e) { e.指令_线程取(); }, "mov rdx,QWORD PTR fs:0x0");
  加("thread store", [](auto& e) { e.指令_线程存(); }, "mov QWORD PTR fs:0x0,rdx");
  加("thread store, dynamic", [](auto& e) { e.指令_线程存(); }, "mov QWORD PTR gs:0x0,rdx", ELF动态);
  加("thread store, PE D", [](auto& e) { e.指令_线程存(); }, "movabs rcx,0x0; mov QWORD PTR [rcx],rdx", PE共享);
  加("test", [](auto& e) { e.指令_测0(); }, "test eax,eax");
  加("push pair", [](auto& e) { e.压值(); }, "push rax; push rdx");
  加("pop pair", [](auto& e) { e.弹值(); }, "pop rdx; pop rax");
  加("call closure", [](auto& e) { e.指令_调用闭包(); }, "call QWORD PTR [r11]");
  // 300 is 0x12c, and the displacement byte C0 is -64, the slot at rbp-0x40.
  加("line", [](auto& e) { e.写跟踪行(300); }, "mov QWORD PTR [rbp-0x40],0x12c");
  // The largest line the sign-extended 32-bit immediate can hold; 2^31 is refused below.
  加("line max", [](auto& e) { e.写跟踪行(I32大); }, "mov QWORD PTR [rbp-0x40],0x7fffffff");
  加("xadd", [](auto& e) { e.指令_原子加(); }, "lock xadd QWORD PTR [rax],rcx");
  加("xchg", [](auto& e) { e.指令_原子交换(); }, "xchg QWORD PTR [rax],rcx");
  加("cmpxchg", [](auto& e) { e.指令_比较交换(); }, "lock cmpxchg QWORD PTR [rcx],rdx");
  加("pause", [](auto& e) { e.指令_暂停(); }, "pause");
  t.核对();
}

// Values a form cannot hold are internal errors, and nothing is emitted.
TEST(X86Encoder, OutOfRangeOperandsAreRefused) {
  // One refused call and the exact text of its error, which names the instruction method that
  // rejected the value.
  struct 行 {
    const char* 名;
    模式 m;
    动作 f;
    const char* 消息;
  };
  // Numeric rows lie just outside a range: register 16 or -1, condition 16, 128 or -129 for a
  // one-byte immediate, 2^31 or -2^31-1 for a signed 32-bit one. 指令_移32 also takes unsigned
  // values, so its upper limit is 2^32. The global base row adds 0x70000000 to 0x10000000 and gets
  // 2^31; the message names 指令_移 because the check happens in the mov it ends in.
  const std::vector<行> 表 = {
      {"push 16", ELF可执行, [](auto& e) { e.指令_压(16); }, "原生后端内部错误:指令_压 的寄存器编号 16 无效"},
      {"pop -1", ELF可执行, [](auto& e) { e.指令_弹(-1); }, "原生后端内部错误:指令_弹 的寄存器编号 -1 无效"},
      {"mov reg 16", ELF可执行, [](auto& e) { e.指令_寄存器(0, 16); },
       "原生后端内部错误:指令_寄存器 的寄存器编号 16 无效"},
      {"base 16", ELF可执行, [](auto& e) { e.指令_取基偏(0, 16, 0); },
       "原生后端内部错误:指令_取基偏 的寄存器编号 16 无效"},
      {"mov32 2^32", ELF可执行, [](auto& e) { e.指令_移32(0, int64_t(1) << 32); },
       "原生后端内部错误:指令_移32 的操作数 4294967296 超出编码范围"},
      {"mov32 -2^31-1", ELF可执行, [](auto& e) { e.指令_移32(0, I32小 - 1); },
       "原生后端内部错误:指令_移32 的操作数 -2147483649 超出编码范围"},
      {"mov 2^31", ELF可执行, [](auto& e) { e.指令_移(0, int64_t(1) << 31); },
       "原生后端内部错误:指令_移 的操作数 2147483648 超出编码范围"},
      {"mov -2^31-1", ELF可执行, [](auto& e) { e.指令_移(0, I32小 - 1); },
       "原生后端内部错误:指令_移 的操作数 -2147483649 超出编码范围"},
      {"add 2^31", ELF可执行, [](auto& e) { e.指令_加立即(0, int64_t(1) << 31); },
       "原生后端内部错误:指令_加立即 的操作数 2147483648 超出编码范围"},
      {"sub rsp 2^31", ELF可执行, [](auto& e) { e.指令_减栈(int64_t(1) << 31); },
       "原生后端内部错误:指令_减栈 的操作数 2147483648 超出编码范围"},
      {"add rsp -2^31-1", ELF可执行, [](auto& e) { e.指令_加栈(I32小 - 1); },
       "原生后端内部错误:指令_加栈 的操作数 -2147483649 超出编码范围"},
      {"cmp 128", ELF可执行, [](auto& e) { e.指令_比32(0, 128); },
       "原生后端内部错误:指令_比32 的操作数 128 超出编码范围"},
      {"cmp -129", ELF可执行, [](auto& e) { e.指令_比32(0, -129); },
       "原生后端内部错误:指令_比32 的操作数 -129 超出编码范围"},
      {"slot 2^31", ELF可执行, [](auto& e) { e.指令_入槽(int64_t(1) << 31, 0); },
       "原生后端内部错误:指令_入槽 的操作数 2147483648 超出编码范围"},
      {"stack -2^31-1", ELF可执行, [](auto& e) { e.指令_出栈槽(0, I32小 - 1); },
       "原生后端内部错误:指令_出栈槽 的操作数 -2147483649 超出编码范围"},
      {"disp 2^31", ELF可执行, [](auto& e) { e.指令_存基偏(3, int64_t(1) << 31, 0); },
       "原生后端内部错误:指令_存基偏 的操作数 2147483648 超出编码范围"},
      {"jcc 16", ELF可执行, [](auto& e) { e.指令_条件跳(16, "x"); },
       "原生后端内部错误:指令_条件跳 的操作数 16 超出编码范围"},
      {"line 2^31", ELF可执行, [](auto& e) { e.写跟踪行(int64_t(1) << 31); },
       "原生后端内部错误:写跟踪行 的操作数 2147483648 超出编码范围"},
      {"global base beyond imm32", ELF可执行, [](auto& e) { e.指令_移全局基(0, 0x70000000); },
       "原生后端内部错误:指令_移 的操作数 2147483648 超出编码范围"},
      {"abs rax", ELF可执行, [](auto& e) { e.指令_绝对(0, 0); }, "原生后端内部错误:绝对立即数寄存器"},
      {"abs r8, PE D", PE共享, [](auto& e) { e.指令_绝对(8, 0); }, "原生后端内部错误:绝对立即数寄存器"},
      {"store global rcx", ELF可执行, [](auto& e) { e.指令_存全局(0x10, 1); },
       "原生后端内部错误:指令_存全局 不能存 rcx(rcx 用于地址)"},
      {"store data rcx", ELF共享, [](auto& e) { e.指令_存数据(0, 1); },
       "原生后端内部错误:指令_存数据 不能存 rcx(rcx 用于地址)"},
      {"thread word, PE exe", PE可执行, [](auto& e) { e.指令_线程取到(10); },
       "原生后端内部错误:PE 可执行文件的线程字须经运行时例程访问"},
      {"thread store, PE exe", PE可执行, [](auto& e) { e.指令_线程存(); },
       "原生后端内部错误:PE 可执行文件的线程字须经运行时例程访问"},
  };
  for (const auto& r : 表) {
    x86编码器 e(r.m.目标);
    设模式(e, r.m);
    try {
      // Must throw; the next line is reached only when the value was accepted, and records that as
      // a failure.
      r.f(e);
      ADD_FAILURE() << r.名 << ": no error";
    } catch (const 编译错误& err) {
      // Only 编译错误 is caught, so an exception of another type is not mistaken for the expected
      // refusal.
      EXPECT_EQ(err.文本(), r.消息) << r.名;
    }
    // The check has to come before the first byte. Storing rcx to a global, for example, must be
    // refused before the address load into rcx is written, or half an instruction sequence would
    // remain.
    EXPECT_EQ(e.码.缓长(), 0) << r.名;
    // The same holds for the lists: a leftover record would later patch a field that does not
    // exist.
    EXPECT_TRUE(e.待补.empty() && e.相对回填.empty()) << r.名;
  }
}
