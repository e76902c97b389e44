// The builtin dispatcher, printing and error printing, and 长度.
#pragma once
#include <cstdlib>
#include <vector>

#include "support/abi.h"
#include "backend/gen/generator.h"
#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "middle/messages.h"
#include "modules/stdlib_index.h"

namespace 生成 {

// 名 is the builtin an alias stands for.  The raw primitives are the
// target's (生成本端原语), as is the set of names it compiles (是本端内置调用); false leaves the call to the dispatcher's
// function, struct and variable lookup.
template <class 后端>
bool 生成器<后端>::分派内置(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  if (名 == "打印") return 生成打印(n), true;
  if (名 == "长度") return 生成长度(n), true;
  if (名 == "类型") return 生成类型(n), true;
  if (名 == "取") return 生成取值(n), true;
  if (名 == "包含") return 生成包含(n), true;
  if (名 == "键" || 名 == "值") return 生成键值(n, 名 == "键"), true;
  if (名 == "删除") return 生成删除(n), true;
  if (名 == "当前时间") return 生成运行调用(n, "原生_当前时间", 0, 0, 名), true;
  if (名 == "格式化时间") return 生成格式化时间(n), true;
  if (名 == "调试断点" || 名 == "断点") return 生成调试断点(n), true;
  if (!B.是本端内置调用(名)) return false;
  if (名 == "抛出" || 名 == "抛出对象") return 生成抛出(n, 名), true;
  if (生成协程内置(n, 名)) return true;
  if (名 == "追加") return 生成追加(n), true;
  if (名 == "弹出") return 生成弹出(n), true;
  if (名 == "子串") return 生成子串(n), true;
  if (名 == "转布尔") return 生成转布尔(n), true;
  if (名 == "是") return 生成是结构(n), true;
  if (名 == "转字符串") return 生成转字符串(n), true;
  if (名 == "转浮点") return 生成转浮点(n), true;
  if (名 == "转整数") return 生成转整数(n), true;
  if (名 == "字节数组") return 生成字节数组(n), true;
  if (名 == "打印错误") return 生成打印错误(n), true;
  if (生成库内置(n, 名)) return true;
  if (名 == "原系统" && B.有原系统()) return 生成原系统(n), true;
  if (名 == "原网写" || 名 == "原网读") return 生成网读写(n, 名 == "原网写"), true;
  if (名 == "原生TLS支持" || 名 == "内置CA证书") return 生成TLS常量(n, 名), true;
  if (生成FFI内置(n, 名)) return true;
  return B.生成本端原语(n, 名);
}

// Constants the compiler writes into the program: whether the TLS client is
// in it, and the embedded bundle of public root certificates (empty without
// the client or with TKC_NO_EMBEDDED_CA=1).
template <class 后端>
void 生成器<后端>::生成TLS常量(const 调用节点* n, std::string_view 名) {
  后端& B = 后();
  if (!n->参数.empty()) 报错(n->行, 生成消息::不需要参数(名));
  if (名 == "原生TLS支持") {
    B.标置(2);
    B.载置短立即(需要HTTPS ? 1 : 0);
    return;
  }
  const char* 不嵌 = std::getenv("TKC_NO_EMBEDDED_CA");
  const bool 嵌 = 需要HTTPS && !(不嵌 && std::string_view(不嵌) == "1");
  auto* 串 = 池().新<字面节点>(节点种::STR, n->行);
  串->值 = 池().存(嵌 ? 原生内置CA文本() : std::string_view());
  B.生成值(串);
}

// 原网写 / 原网读(socket, buffer, count) as the raw system call: on Linux
// sendto with MSG_NOSIGNAL and no address, or read; on Windows Winsock's
// sendto and recvfrom with flags 0 and no address, which on a connected
// socket are send and recv.
template <class 后端>
void 生成器<后端>::生成网读写(const 调用节点* n, bool 写) {
  后端& B = 后();
  if (n->参数.size() != 3) 报错(n->行, 生成消息::需要参数(写 ? "原网写" : "原网读", 3));
  auto 字 = [&](int64_t v) {
    auto* i = 池().新<字面节点>(节点种::INT, n->行);
    i->值 = 池().存(std::to_string(v));
    return static_cast<节点*>(i);
  };
  auto* c = 池().新<调用节点>(节点种::CALL, n->行);
  c->名 = 池().存("原系统");
  const bool 窗 = B.是PE();
  const int64_t 号 = 写 ? 44 : (窗 ? 45 : 0);
  const int64_t 标志 = 写 && !窗 ? 0x4000 : 0;
  节点* a[7] = {字(号), n->参数[0], n->参数[1], n->参数[2], 字(标志), 字(0), 字(0)};
  c->参数 = 池().列自(a, 7);
  分派内置(c, "原系统");
}

// 原系统(number, a1, ..., a6): every operand an integer, evaluated in order
// into slots; the target makes the call from them.
template <class 后端>
void 生成器<后端>::生成原系统(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 7) 报错(n->行, 生成消息::需要参数("原系统", 7));
  int64_t s[7];
  for (int i = 0; i < 7; ++i) {
    B.生成值(n->参数[i]);
    B.检查整数();
    s[i] = 分配槽();
    B.槽存值(s[i]);
  }
  B.发原系统(n, s);
}

// The value in slot V converted to its text (原生_值转串) into the pair.
template <class 后端>
void 生成器<后端>::发值转串(int64_t V) {
  后端& B = 后();
  B.留参区(32);
  B.槽取值(V);
  B.入参对(0);
  B.标置(1);
  B.载置短立即(0);
  B.入参对(16);
  B.发调用(运行时标("原生_值转串"));
  B.还参区(32);
  B.标置(3);
}

// Every argument is evaluated, then every one converted, before the output
// lock; string literals alone are written without conversion.
template <class 后端>
void 生成器<后端>::生成打印(const 调用节点* n) {
  后端& B = 后();
  if (参数绑定::有展开(std::span<节点* const>(n->参数.begin(), n->参数.size()))) return 生成展开打印(n, false);
  const size_t k = n->参数.size();
  if (k < 1 || k > 64) 报错(n->行, 生成消息::打印参数数);
  bool 全字面 = true;
  for (节点* a : n->参数)
    if (a->种 != 节点种::STR) {
      全字面 = false;
      break;
    }
  if (全字面) {
    B.发调用(运行时标("原生_输出锁"));
    for (size_t i = 0; i < k; ++i) {
      if (i > 0) B.发调用("rt空格");
      B.发写串(B.加串(n->参数[i]->template as<字面节点>()->值));
    }
    B.发调用("rt换行");
    B.发调用(运行时标("原生_输出解锁"));
    B.标置(2);
    B.载置短立即(0);
    return;
  }
  需要输出值 = true;
  std::vector<int64_t> V, T;
  for (节点* a : n->参数) {
    B.生成值(a);
    V.push_back(分配槽());
    B.槽存值(V.back());
  }
  for (size_t i = 0; i < k; ++i) {
    发值转串(V[i]);
    T.push_back(分配槽());
    B.槽存值(T.back());
  }
  B.发调用(运行时标("原生_输出锁"));
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) B.发调用("rt空格");
    B.槽取值(T[i]);
    B.发调用("rt输出值");
  }
  B.发调用("rt换行");
  B.发调用(运行时标("原生_输出解锁"));
  B.标置(2);
  B.载置短立即(0);
}

template <class 后端>
void 生成器<后端>::生成打印错误(const 调用节点* n) {
  后端& B = 后();
  if (参数绑定::有展开(std::span<节点* const>(n->参数.begin(), n->参数.size()))) return 生成展开打印(n, true);
  const size_t k = n->参数.size();
  if (k < 1 || k > 64) 报错(n->行, 生成消息::打印错误参数数);
  std::vector<int64_t> s;
  for (节点* a : n->参数) {
    B.生成值(a);
    s.push_back(分配槽());
    B.槽存值(s.back());
  }
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) B.发错误写串(B.加串(" "));
    发值转串(s[i]);
    B.留参区(16);
    B.入参对(0);
    B.发调用(运行时标("原生_写错误串"));
    B.还参区(16);
  }
  B.发错误写串(B.加串("\n"));
  B.标置(2);
  B.载置短立即(0);
}

// The code-point count of a string, the length word of an array or a
// dictionary.
template <class 后端>
void 生成器<后端>::生成长度(const 调用节点* n) {
  后端& B = 后();
  if (n->参数.size() != 1) 报错(n->行, 生成消息::长度参数数);
  B.生成值(n->参数[0]);
  标签 串 = B.新标号("长度串"), 数 = B.新标号("长度数"), 结 = B.新标号("长度结");
  B.标等跳(3, 串);
  B.标等跳(4, 数);
  B.标等跳(5, 数);
  B.发跳("rt类型错");
  B.落标(串);
  B.载取载址字(生成abi::串_码点数);
  B.标置(1);
  B.发跳(结);
  B.落标(数);
  B.载取载址字(0);
  B.标置(1);
  B.落标(结);
}

}  // namespace 生成

// The builtin dispatcher family's members, instantiated once per target.
#define TOVIK_GEN_BUILTINS(B)                                                \
  template bool 生成::生成器<B>::分派内置(const 调用节点*, std::string_view); \
  template void 生成::生成器<B>::发值转串(int64_t);                          \
  template void 生成::生成器<B>::生成原系统(const 调用节点*);                \
  template void 生成::生成器<B>::生成网读写(const 调用节点*, bool);          \
  template void 生成::生成器<B>::生成TLS常量(const 调用节点*, std::string_view); \
  template void 生成::生成器<B>::生成打印(const 调用节点*);                  \
  template void 生成::生成器<B>::生成打印错误(const 调用节点*);              \
  template void 生成::生成器<B>::生成长度(const 调用节点*);
