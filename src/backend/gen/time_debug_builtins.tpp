// The time-formatting builtin, which fills its missing arguments in the
// emitted code, and the breakpoint builtin, a runtime call only in a debug
// build.
#pragma once
#include "backend/gen/generator.h"

namespace 生成 {

template <class 后端>
字面节点* 生成器<后端>::新串字面(std::string_view s, int64_t 行) {
  auto* a = 池().新<字面节点>(节点种::STR, 行);
  a->值 = 池().存(s);
  return a;
}

// 格式化时间([时间戳[, 格式]]): the current time and "%Y-%m-%d %H:%M:%S"
// stand in for missing arguments; the result gets the string tag.
template <class 后端>
void 生成器<后端>::生成格式化时间(const 调用节点* n) {
  后端& B = 后();
  const size_t k = n->参数.size();
  if (k > 2) 报错(n->行, "「格式化时间」需要 0..2 个参数");
  B.留参区(32);
  if (k >= 1) B.生成值(n->参数[0]);
  else B.发调用(运行时标("原生_当前时间"));
  B.入参对(0);
  B.生成值(k == 2 ? n->参数[1] : 新串字面("%Y-%m-%d %H:%M:%S", n->行));
  B.入参对(16);
  B.发调用(运行时标("原生_格式化时间"));
  B.还参区(32);
  B.标置(3);
}

// 调试断点([[等级,] 内容]): without debugging the value false and nothing
// else; with it a call of 原生_调试断点 with the place fixed at compile time.
template <class 后端>
void 生成器<后端>::生成调试断点(const 调用节点* n) {
  后端& B = 后();
  if (!调试) {
    B.标置(2);
    B.载置短立即(0);
    return;
  }
  const size_t k = n->参数.size();
  if (k > 2) 报错(n->行, "「调试断点」最多 2 个参数(等级, 内容)");
  std::string 显示 = 当前函数名;
  if (!显示.empty() && 显示[0] == '#') 显示 = "(" + 显示.substr(1) + ")";
  节点* 等级 = k == 2 ? n->参数[0] : 新串字面("", n->行);
  节点* 内容 = k == 2 ? n->参数[1] : k == 1 ? n->参数[0] : 新串字面("", n->行);
  auto* 行号 = 池().新<字面节点>(节点种::INT, n->行);
  行号->值 = 池().存(std::to_string(n->行));
  调用节点 c(节点种::CALL, n->行);
  c.名 = 池().存("原生_调试断点");
  c.参数 = 池().列自({static_cast<节点*>(新串字面(当前模块 ? 当前模块->路径 : std::string(), n->行)),
                       static_cast<节点*>(行号), static_cast<节点*>(新串字面(显示, n->行)), 等级, 内容});
  生成运行调用(&c, "原生_调试断点", 5, 5, "调试断点");
}

}  // namespace 生成

// The time and breakpoint builtins' members, instantiated once per target.
#define TOVIK_GEN_TIME_DEBUG_BUILTINS(B)                                          \
  template 字面节点* 生成::生成器<B>::新串字面(std::string_view, int64_t);        \
  template void 生成::生成器<B>::生成格式化时间(const 调用节点*);                 \
  template void 生成::生成器<B>::生成调试断点(const 调用节点*);
