// The back-end record, the global-area allocator and the value-pair slot
// and argument-staging helpers.
#include "backend/a64/backend.h"

#include "support/abi.h"
#include "middle/class_lowering.h"
#include "middle/messages.h"
#include "support/compile_error.h"

namespace a64 {

原生a64后端::原生a64后端(模块记录 程序_, std::string 源路径_)
    : 生成器(后端目标::a64, std::move(源路径_), std::move(程序_), 全局槽) {
  载入器.钩子 = 类绑定::钩子();
}

原生a64后端::原生a64后端(const 原生a64后端& 主, int 序号) : 生成器(后端目标::a64, 主, 全局槽) {
  取主设置(主, 序号);
}

int64_t 原生a64后端::分配全局8() {
  // a worker's words would clash with the main instance's: generated there
  if (工作者) throw 并行::需主生成{};
  int64_t 偏 = 全局槽;
  全局槽 += 8;
  return 偏;
}

bool 原生a64后端::在运行时模块() const { return 当前模块 && 当前模块->名 == "#原生运行时"; }

// ---------------------------------------------------------------- argument staging

void 原生a64后端::入参字(int64_t 偏, int64_t 槽偏) {
  移64(9, 1);
  入栈槽(偏, 9);
  出槽(1, 槽偏);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::入参整数(int64_t 偏, int64_t 槽偏) {
  移64(9, 1);
  入栈槽(偏, 9);
  出槽(1, 槽偏 + 8);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::入参立即(int64_t 偏, int64_t 值) {
  移64(9, 1);
  入栈槽(偏, 9);
  移64(9, 值);
  入栈槽(偏 + 8, 9);
}

void 原生a64后端::入参缓存槽(int64_t 偏, int64_t 槽) {
  if (槽 < 并行::虚缓存基) return 入参立即(偏, 槽);
  // a worker's placeholder: MOVZ and three MOVK, filled by the merge
  移64(9, 1);
  入栈槽(偏, 9);
  虚补.push_back({码.缓长(), 槽, true});
  移64定长(9, 槽);
  入栈槽(偏 + 8, 9);
}

void 原生a64后端::检查整数() {
  比较立即(0, 1);
  条件跳(a64::NE, "rt类型错");
}

// ---------------------------------------------------------------- emitter

void 原生a64后端::入参串(int64_t 偏, int64_t 串偏) {
  移64(9, 生成abi::标_串);
  入栈槽(偏, 9);
  移数据绝对(1, 串偏);
  入栈槽(偏 + 8, 1);
}

void 原生a64后端::标等跳(int64_t 值标, 标签 L) {
  比较立即(0, 值标);
  条件跳(EQ, L);
}

void 原生a64后端::标不等跳(int64_t 值标, 标签 L) {
  比较立即(0, 值标);
  条件跳(NE, L);
}

void 原生a64后端::全局字零跳(int64_t 全局偏, 标签 L) {
  移全局基(9, 全局偏);
  出内存(10, 9, 0);
  比较立即(10, 0);
  条件跳(EQ, L);
}

void 原生a64后端::报不支持语句(const 节点* n) { 报错(n->行, 生成消息::a64不支持语句(种文本(n))); }

}  // namespace a64
