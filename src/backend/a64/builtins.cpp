// Builtins: the dispatcher, printing, 长度, 类型, and the raw primitives the
// runtime text is written with.
#include "backend/a64/backend.h"
#include "backend/a64/messages.h"
#include "backend/abi.h"
#include "middle/arg_binding.h"
#include "middle/builtin_names.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace a64 {

namespace {

bool 有展开(const 列<节点*>& 参数) {
  for (节点* a : 参数)
    if (a->种 == 节点种::SPREAD) return true;
  return false;
}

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
      {16, 29},   {35, 101},  {39, 172},  {41, 198},  {42, 203},  {44, 206},  {45, 207},  {48, 210},
      {49, 200},  {50, 201},  {51, 204},  {52, 205},  {54, 208},  {55, 209},  {59, 221},  {60, 93},
      {61, 260},  {72, 25},   {74, 82},   {79, 17},   {96, 169},  {107, 175}, {202, 98},  {204, 123},
      {217, 61},  {228, 113}, {231, 94},  {264, 38},  {268, 53},  {318, 278}, {332, 291},
  };
  for (auto [x, a] : 表)
    if (x == x86号) return a;
  return std::nullopt;
}

// ---------------------------------------------------------------- the dispatcher

bool 原生a64后端::分派内置(const 调用节点* n, std::string_view 名) {
  if (名 == "打印") return 生成打印(n), true;
  if (名 == "当前时间") return 生成运行调用(n, "原生_当前时间", 0, 0, 名), true;
  if (名 == "长度") return 生成长度(n), true;
  if (名 == "取") return 生成取值(n), true;
  if (名 == "包含") return 生成包含(n), true;
  if (名 == "键" || 名 == "值") return 生成键值(n, 名 == "键"), true;
  if (名 == "删除") return 生成删除(n), true;
  if (名 == "类型") return 生成类型(n), true;
  if (!内置名::a64是内置调用(名)) return false;
  if (名 == "抛出" || 名 == "抛出对象") return 生成抛出(n, 名), true;
  if (名 == "是") return 生成是结构(n), true;
  if (名 == "追加") return 生成追加(n), true;
  if (名 == "弹出") return 生成弹出(n), true;
  if (名 == "子串") return 生成子串(n), true;
  if (名 == "转字符串") return 生成转字符串(n), true;
  if (名 == "转浮点") return 生成转浮点(n), true;
  if (名 == "转整数") return 生成转整数(n), true;
  if (名 == "转布尔") return 生成转布尔(n), true;
  if (名 == "字节数组") return 生成字节数组(n), true;
  if (名 == "打印错误") return 生成打印错误(n), true;
  if (名 == "原系统") return 生成原系统(n), true;
  if (生成协程内置(n, 名)) return true;
  if (生成原语(n, 名)) return true;
  return 生成库内置(n, 名);
}

// ---------------------------------------------------------------- printing

void 原生a64后端::生成打印(const 调用节点* n) {
  if (有展开(n->参数)) return 生成展开打印(n, false);
  const size_t k = n->参数.size();
  if (k < 1 || k > 64) 报错(n->行, 生成消息::打印参数数);
  bool 全字面 = true;
  for (节点* a : n->参数)
    if (a->种 != 节点种::STR) {
      全字面 = false;
      break;
    }
  if (全字面) {
    调用(运行时标("原生_输出锁"));
    for (size_t i = 0; i < k; ++i) {
      if (i > 0) 调用("rt空格");
      移数据绝对(1, 加串(n->参数[i]->as<字面节点>()->值));
      调用("rt写串");
    }
    调用("rt换行");
    调用(运行时标("原生_输出解锁"));
    移64(0, 2);
    移64(1, 0);
    return;
  }
  需要输出值 = true;
  // Every argument is evaluated, then every one converted, before the lock.
  std::vector<int64_t> V, T;
  for (节点* a : n->参数) {
    生成值(a);
    V.push_back(分配槽());
    槽存值(V.back());
  }
  for (size_t i = 0; i < k; ++i) {
    减栈(32);
    出槽(0, V[i]);
    出槽(1, V[i] + 8);
    入栈槽(0, 0);
    入栈槽(8, 1);
    移64(0, 1);
    移64(1, 0);
    入栈槽(16, 0);
    入栈槽(24, 1);
    调用(运行时标("原生_值转串"));
    加栈(32);
    移64(0, 3);
    T.push_back(分配槽());
    槽存值(T.back());
  }
  调用(运行时标("原生_输出锁"));
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) 调用("rt空格");
    出槽(0, T[i]);
    出槽(1, T[i] + 8);
    调用("rt输出值");
  }
  调用("rt换行");
  调用(运行时标("原生_输出解锁"));
  移64(0, 2);
  移64(1, 0);
}

void 原生a64后端::生成打印错误(const 调用节点* n) {
  if (有展开(n->参数)) return 生成展开打印(n, true);
  const size_t k = n->参数.size();
  if (k < 1 || k > 64) 报错(n->行, 生成消息::打印错误参数数);
  std::vector<int64_t> s;
  for (节点* a : n->参数) {
    生成值(a);
    s.push_back(分配槽());
    槽存值(s.back());
  }
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) {
      移数据绝对(1, 加串(" "));
      调用("rt错误写串");
    }
    减栈(32);
    出槽(0, s[i]);
    出槽(1, s[i] + 8);
    入栈槽(0, 0);
    入栈槽(8, 1);
    移64(0, 1);
    移64(1, 0);
    入栈槽(16, 0);
    入栈槽(24, 1);
    调用(运行时标("原生_值转串"));
    加栈(32);
    移64(0, 3);
    减栈(16);
    入栈槽(0, 0);
    入栈槽(8, 1);
    调用(运行时标("原生_写错误串"));
    加栈(16);
  }
  移数据绝对(1, 加串("\n"));
  调用("rt错误写串");
  移64(0, 2);
  移64(1, 0);
}

// ---------------------------------------------------------------- 长度, 类型

void 原生a64后端::生成长度(const 调用节点* n) {
  if (n->参数.size() != 1) 报错(n->行, 生成消息::长度参数数);
  生成值(n->参数[0]);
  标签 串 = 新标号("长度串"), 数 = 新标号("长度数"), 结 = 新标号("长度结");
  比较立即(0, 3);
  条件跳(EQ, 串);
  比较立即(0, 4);
  条件跳(EQ, 数);
  比较立即(0, 5);
  条件跳(EQ, 数);
  跳("rt类型错");
  落标(串);
  出内存(1, 1, 生成abi::串_码点数);
  移64(0, 1);
  跳(结);
  落标(数);
  出内存(1, 1, 0);
  移64(0, 1);
  落标(结);
}

// ---------------------------------------------------------------- raw system calls

// 原系统(number, a1, ..., a6) with Linux x86-64 numbers: a literal number is
// translated, and the calls that AArch64 Linux has only in another form are
// rewritten.
void 原生a64后端::生成原系统(const 调用节点* n) {
  if (n->参数.size() != 7) 报错(n->行, 生成消息::需要参数("原系统", 7));
  int64_t s[7];
  for (int i = 0; i < 7; ++i) {
    生成值(n->参数[i]);
    检查整数();
    s[i] = 分配槽();
    槽存值(s[i]);
  }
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
