// Library builtins of the builtin dispatcher: those that are one call of a
// runtime routine, square root and absolute value inline, and the
// environment-variable read.
#include "backend/a64/backend.h"
#include "middle/builtin_names.h"
#include "middle/messages.h"

namespace a64 {

bool 原生a64后端::有运行时函数(std::string_view 名) { return 载入器.有运行时函数(名); }

bool 原生a64后端::生成库内置(const 调用节点* n, std::string_view 名) {
  const size_t k = n->参数.size();
  if (名 == "平方根") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    生成值(n->参数[0]);
    数值到浮点(0);
    浮点平方根(0, 0);
    浮点结值(0);
    return true;
  }
  if (名 == "绝对值") {
    if (k != 1) 报错(n->行, 生成消息::需要个参数(名, 1));
    生成值(n->参数[0]);
    标签 整 = 新标号("绝对整"), 结 = 新标号("绝对结");
    比较立即(0, 1);
    条件跳(EQ, 整);
    比较立即(0, 6);
    条件跳(NE, "rt类型错");
    移64(9, 0x7fffffffffffffff);
    位与(1, 1, 9);
    跳(结);
    落标(整);
    测试(1);
    条件跳(GE, 结);
    负(1, 1);
    落标(结);
    return true;
  }
  if (名 == "环境变量") {
    if (!有运行时函数("原生_环境变量")) return false;
    if (k < 1 || k > 2) 报错(n->行, 生成消息::环境变量参数数);
    if (k == 2) {
      生成运行调用(n, "原生_环境变量", 2, 2, 名);
      return true;
    }
    // the one-argument form passes false as the default
    减栈(32);
    生成值(n->参数[0]);
    入栈槽(0, 0);
    入栈槽(8, 1);
    移64(0, 2);
    移64(1, 0);
    入栈槽(16, 0);
    入栈槽(24, 1);
    调用(运行时标("原生_环境变量"));
    加栈(32);
    return true;
  }
  const auto 项 = 内置名::运行调用(名, k);
  // a builtin whose routine the runtime lacks compiles as an ordinary call
  if (!项 || !有运行时函数(项->例程)) return false;
  if (项->标) 生成运行调用标(n, 项->例程, 项->最少, 项->最多, 名, 项->标);
  else 生成运行调用(n, 项->例程, 项->最少, 项->最多, 名);
  return true;
}

}  // namespace a64
