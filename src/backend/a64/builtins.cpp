// The raw system call with its number translation, and the emitter
// operations of printing and 长度.
#include "backend/a64/backend.h"
#include "backend/a64/messages.h"
#include "backend/abi.h"
#include "middle/arg_binding.h"
#include "middle/builtin_names.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace a64 {

namespace {

constexpr int64_t AT_FDCWD = -100;

}  // namespace

// The x86-64 numbers that the AArch64 emission rewrites into calls of
// another shape; each loads its own AArch64 number.
bool 系统调用改写(int64_t x86号) {
  switch (x86号) {
    case 2: case 7: case 21: case 22: case 33: case 43: case 57: case 83: case 84: case 87: case 89: case 201:
      return true;
    default:
      return false;
  }
}

// Linux x86-64 system-call numbers, which the runtime text and programs use on
// both Linux targets, and the AArch64 numbers of the same calls.
std::optional<int64_t> 系统调用号(int64_t x86号) {
  static constexpr std::pair<int64_t, int64_t> 表[] = {
      {0, 63},    {1, 64},    {3, 57},    {8, 62},    {9, 222},   {10, 226},  {11, 215},  {13, 134},
      {16, 29},   {28, 233},  {35, 101},  {39, 172},  {41, 198},  {42, 203},  {44, 206},  {45, 207},  {48, 210},
      {49, 200},  {50, 201},  {51, 204},  {52, 205},  {54, 208},  {55, 209},  {59, 221},  {60, 93},
      {61, 260},  {72, 25},   {74, 82},   {79, 17},   {96, 169},  {107, 175}, {202, 98},  {204, 123},
      {217, 61},  {228, 113}, {231, 94},  {264, 38},  {268, 53},  {318, 278}, {332, 291},
      {293, 59},  // pipe2, which process execution uses for close-on-exec ends
  };
  for (auto [x, a] : 表)
    if (x == x86号) return a;
  return std::nullopt;
}

// ---------------------------------------------------------------- emitter: printing, 长度

void 原生a64后端::发写串(int64_t 串偏) {
  移数据绝对(1, 串偏);
  调用("rt写串");
}

void 原生a64后端::发错误写串(int64_t 串偏) {
  移数据绝对(1, 串偏);
  调用("rt错误写串");
}

void 原生a64后端::载取载址字(int64_t 偏) { 出内存(1, 1, 偏); }

// ---------------------------------------------------------------- the raw primitives

bool 原生a64后端::是本端内置调用(std::string_view 名) { return 内置名::a64是内置调用(名); }

bool 原生a64后端::生成本端原语(const 调用节点* n, std::string_view 名) {
  return 生成原语(n, 名);
}

// ---------------------------------------------------------------- raw system calls

// 原系统(number, a1, ..., a6) with Linux x86-64 numbers: a literal number is
// translated, and the calls that AArch64 Linux has only in another form are
// rewritten.
void 原生a64后端::发原系统(const 调用节点* n, const int64_t* s) {
  auto 载 = [&](int r, int k) { 出槽(r, s[k] + 8); };
  const bool 字面号 = n->参数[0]->种 == 节点种::INT;
  const int64_t x86号 = 字面号 ? *整规则::字面整(n->参数[0]) : -1;
  // A literal number without an AArch64 counterpart would reach another call.
  std::optional<int64_t> a64号;
  if (字面号 && !系统调用改写(x86号) && !(a64号 = 系统调用号(x86号))) 报错(n->行, a64消息::无对应系统调用(x86号));
  switch (x86号) {
    case 2:    // open → openat
    case 21:   // access → faccessat
    case 83:   // mkdir → mkdirat
    case 84:   // rmdir → unlinkat with AT_REMOVEDIR
    case 87:   // unlink → unlinkat
    case 89: {  // readlink → readlinkat
      移64(0, AT_FDCWD);
      载(1, 1);
      if (x86号 == 84) 移64(2, 0x200);
      else if (x86号 == 87) 移64(2, 0);
      else 载(2, 2);
      if (x86号 == 2 || x86号 == 89) 载(3, 3);
      const int64_t 号 = x86号 == 2 ? 56 : x86号 == 21 ? 48 : x86号 == 83 ? 34 : x86号 == 89 ? 78 : 35;
      移64(8, 号);
      系统调用();
      break;
    }
    case 22:  // pipe → pipe2
      载(0, 1);
      移64(1, 0);
      移64(8, 59);
      系统调用();
      break;
    case 33: {  // dup2 → dup3, which refuses equal descriptors
      // dup2(fd, fd) is fd when fd is open, else -EBADF: fcntl(fd, F_GETFD)
      标签 异 = 新标号("dup2异"), 结 = 新标号("dup2结");
      载(0, 1);
      载(1, 2);
      比较(0, 1);
      条件跳(NE, 异);
      移64(1, 1);
      移64(8, 25);
      系统调用();
      测试(0);
      条件跳(LT, 结);
      载(0, 1);
      跳(结);
      落标(异);
      移64(2, 0);
      移64(8, 24);
      系统调用();
      落标(结);
      break;
    }
    case 43:  // accept → accept4
      载(0, 1);
      载(1, 2);
      载(2, 3);
      移64(3, 0);
      移64(8, 242);
      系统调用();
      break;
    case 57:  // fork → clone(SIGCHLD)
      移64(0, 17);
      移64(1, 0);
      移64(2, 0);
      移64(3, 0);
      移64(4, 0);
      移64(8, 220);
      系统调用();
      break;
    case 201:  // time → the seconds of clock_gettime(CLOCK_REALTIME)
      减栈(16);
      移64(0, 0);
      加立即(1, 31, 0);
      移64(8, 113);
      系统调用();
      出栈槽(0, 0);
      加栈(16);
      break;
    case 7: {  // poll → ppoll with the timeout in milliseconds as a timespec
      减栈(16);
      载(0, 1);
      载(1, 2);
      载(9, 3);  // last: the loads above may use x9
      标签 无超 = 新标号("poll无超");
      标签 超结 = 新标号("poll超结");
      测试(9);
      条件跳(LT, 无超);
      移64(10, 1000);
      除(11, 9, 10);
      乘(12, 11, 10);
      减(12, 9, 12);
      移64(13, 1000000);
      乘(12, 12, 13);
      入栈槽(0, 11);
      入栈槽(8, 12);
      加立即(2, 31, 0);
      跳(超结);
      落标(无超);
      移64(2, 0);
      落标(超结);
      移64(3, 0);
      移64(4, 0);
      移64(8, 73);
      系统调用();
      加栈(16);
      break;
    }
    default:
      for (int k = 1; k <= 6; ++k) 载(k - 1, k);
      if (字面号) 移64(8, *a64号);
      else 载(8, 0);
      系统调用();
      break;
  }
  移寄存器(1, 0);
  移64(0, 1);
}

}  // namespace a64
