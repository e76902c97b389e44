// Structs, classes and interfaces: signature texts, the templates that the
// entry code builds, template values and parent links, struct construction
// and the 是 test.
#include "backend/x86/backend.h"
#include "backend/x86/condition_codes.h"
#include "middle/arg_binding.h"
#include "middle/class_lowering.h"
#include "middle/class_messages.h"
#include "middle/signature.h"
#include "support/compile_error.h"

namespace x86 {

// ---------------------------------------------------------------- signature texts

std::string 原生x86后端::接口方法签名文本(const 载入模块& m, const 接口方法记录& 方法) {
  return 签名::签名文本(检查环境(), 方法.参数类型.size(), 方法.参数类型, 0, 方法.变参, 方法.变参元素类型, 方法.返回类型,
                         m.名, 方法.行 ? 方法.行 : 1);
}

// ---------------------------------------------------------------- templates

void 原生x86后端::生成结构模板(const 载入模块&, const 结构体记录& s) {
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_移32(rdx, static_cast<int64_t>(s.字段.size()));
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_字典新建"));
  指令_加栈(16);
  指令_存全局(s.模板偏, rdx);
  for (size_t i = 0; i < s.字段.size(); ++i) {
    指令_减栈(80);
    指令_移32(rax, 1);
    指令_取全局(rcx, s.模板偏);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rcx);
    指令_移32(rax, 1);
    指令_移32(rdx, 3);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rdx);
    指令_移32(rax, 1);
    指令_绝对(rdx, 加串(s.字段[i]));
    指令_入栈槽(32, rax);
    指令_入栈槽(40, rdx);
    指令_移32(rax, 1);
    指令_移32(rdx, 2);
    指令_入栈槽(48, rax);
    指令_入栈槽(56, rdx);
    指令_移32(rax, 1);
    指令_移32(rdx, 0);
    指令_入栈槽(64, rax);
    指令_入栈槽(72, rdx);
    指令_调用(运行时标("原生_字典设"));
    指令_加栈(80);
  }
}

void 原生x86后端::生成结构父(const 载入模块&, const 结构体记录& s) {
  if (s.父.empty()) return;
  if (!s.父结构) throw 编译错误(类消息::父类未解析(s.名, s.父));
  指令_取全局(rdx, s.模板偏);
  指令_取全局(rcx, s.父结构->模板偏);
  发字节(0x48);  // mov [rdx+24], rcx
  发字节(0x89);
  发字节(0x4A);
  发字节(0x18);
}

void 原生x86后端::生成接口模板(const 载入模块& m, const 接口记录& i) {
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_移32(rdx, static_cast<int64_t>(i.方法.size()));
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_字典新建"));
  指令_加栈(16);
  指令_存全局(i.模板偏, rdx);
  for (const 接口方法记录& 方法 : i.方法) {
    指令_减栈(80);
    指令_移32(rax, 1);
    指令_取全局(rcx, i.模板偏);
    指令_入栈槽(0, rax);
    指令_入栈槽(8, rcx);
    指令_移32(rax, 1);
    指令_移32(rdx, 3);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rdx);
    指令_移32(rax, 1);
    指令_绝对(rdx, 加串(方法.名));
    指令_入栈槽(32, rax);
    指令_入栈槽(40, rdx);
    指令_移32(rax, 1);
    指令_移32(rdx, 3);
    指令_入栈槽(48, rax);
    指令_入栈槽(56, rdx);
    指令_移32(rax, 1);
    指令_绝对(rdx, 加串(接口方法签名文本(m, 方法)));
    指令_入栈槽(64, rax);
    指令_入栈槽(72, rdx);
    指令_调用(运行时标("原生_字典设"));
    指令_加栈(80);
  }
}

void 原生x86后端::生成结构值(const 结构体记录* s) {
  指令_移32(rax, 5);
  指令_取全局(rdx, s->模板偏);
}

// ---------------------------------------------------------------- construction

void 原生x86后端::生成结构新(const 结构体记录* s, std::span<节点* const> 实参_, int64_t 行) {
  std::vector<节点*> 实参(实参_.begin(), 实参_.end());
  if (s->是类) 实参 = 类绑定::构造参数(池(), *s, 实参_, static_cast<int>(行), false);
  const size_t n = 实参.size();
  if (n != s->字段.size()) 报错(行, 类消息::字段数不符(s->名, s->字段.size(), n));
  const int64_t 实例 = 分配槽(), 键 = 分配槽(), 值 = 分配槽();
  指令_减栈(16);
  指令_移32(rax, 1);
  指令_移32(rdx, static_cast<int64_t>(n));
  指令_入栈槽(0, rax);
  指令_入栈槽(8, rdx);
  指令_调用(运行时标("原生_实例新建"));
  指令_加栈(16);
  指令_取全局(rcx, s->模板偏);
  发字节(0x48);  // mov [rdx+0x18], rcx
  发字节(0x89);
  发字节(0x4A);
  发字节(0x18);
  指令_移32(rax, 5);
  槽存值(实例);
  for (size_t i = 0; i < n; ++i) {
    指令_移32(rax, 3);
    指令_绝对(rdx, 加串(s->字段[i]));
    槽存值(键);
    生成值(实参[i]);
    槽存值(值);
    调字典设(实例, 键, 值, std::string_view(s->字段[i]));
  }
  槽取值(实例);
}

bool 原生x86后端::生成类构造(const 结构体记录* s, const 调用节点* n, std::string_view 名) {
  if (n->原始构造 || !s->是类) return false;
  const int64_t 行 = n->行;
  auto 找工厂 = [&]() -> 函数记录* {
    载入模块* const* m = 模块表.找(s->模块);
    if (!m) return nullptr;
    函数记录* const* f = (*m)->函数表.找(s->工厂);
    return f ? *f : nullptr;
  };
  if (!s->初始化) {
    std::vector<节点*> 实参 = 类绑定::构造参数(池(), *s, *n, false);
    if (参数绑定::有展开(实参)) {
      函数记录* 工厂 = 找工厂();
      if (!工厂) 报错(行, 类消息::展开构造过多);
      发函数调用(工厂, 池().列自(实参), 行, 名);
    } else {
      生成结构新(s, 实参, 行);
    }
    return true;
  }
  int64_t k = s->初始化个数;
  if (s->变参) --k;
  std::vector<节点*> 实参 = 类绑定::构造参数(池(), *s, *n, true);
  const bool 展 = 参数绑定::有展开(实参);
  if (!s->变参 && !展 && static_cast<int64_t>(实参.size()) > k)
    报错(行, 类消息::初始化过多(s->名, k, static_cast<int64_t>(实参.size())));
  while (!展 && static_cast<int64_t>(实参.size()) < k) {
    const size_t i = 实参.size();
    节点* d = i < s->初始化默认.size() ? s->初始化默认[i] : nullptr;
    if (!d) 报错(行, 类消息::初始化缺少(s->名, s->初始化参数[i]));
    实参.push_back(d);
  }
  函数记录* 工厂 = 找工厂();
  if (!工厂) 报错(行, 类消息::工厂不存在(s->工厂));
  静态检查构造(s, 实参, 行);
  发函数调用(工厂, 池().列自(实参), 行, 名);
  return true;
}

// ---------------------------------------------------------------- 是

void 原生x86后端::生成是结构(const 调用节点* n) {
  if (n->参数.size() != 2) 报错(n->行, 类消息::是参数数);
  const 节点* 型 = n->参数[1];
  std::string 名;
  const 结构体记录* s = nullptr;
  if (型->种 == 节点种::IDENT) {
    名 = 型->as<字面节点>()->值;
    s = 找结构体(名);
  } else if (型->种 == 节点种::MEMBER && 型->as<成员节点>()->init &&
             型->as<成员节点>()->init->种 == 节点种::IDENT) {
    const auto* m = 型->as<成员节点>();
    const std::string_view q = m->init->as<字面节点>()->值;
    名 = std::string(q) + "." + std::string(m->名);
    s = 载入器.找限定结构体(q, m->名, n->行);
  } else {
    报错(n->行, 类消息::是第二参数);
  }
  if (!s) {
    const 接口记录* i = 载入器.找类型接口(名, n->行);
    if (!i) 报错(n->行, 类消息::未定义结构或接口(名));
    const int64_t S = 分配槽();
    生成值(n->参数[0]);
    槽存值(S);
    指令_减栈(32);
    指令_出槽(rax, S);
    指令_入栈槽(0, rax);
    指令_出槽(rdx, S + 8);
    指令_入栈槽(8, rdx);
    指令_移32(rax, 5);
    指令_取全局(rcx, i->模板偏);
    指令_入栈槽(16, rax);
    指令_入栈槽(24, rcx);
    指令_调用(运行时标("原生_接口测试"));
    指令_加栈(32);
    return;
  }
  标签 假 = 新标号("是假"), 结 = 新标号("是结");
  生成值(n->参数[0]);
  指令_比32(rax, 5);
  指令_条件跳(条件_不等, 假);
  标签 环 = 新标号("是环"), 真 = 新标号("是真");
  落标(环);
  发4(0x18528B48);  // mov rdx, [rdx+24]
  发3(0xD28548);    // test rdx, rdx
  指令_条件跳(条件_等, 假);
  指令_取全局(rcx, s->模板偏);
  发3(0xCA3948);  // cmp rdx, rcx
  指令_条件跳(条件_等, 真);
  指令_跳(环);
  落标(真);
  指令_移32(rax, 2);
  指令_移32(rdx, 1);
  指令_跳(结);
  落标(假);
  指令_移32(rax, 2);
  指令_移32(rdx, 0);
  落标(结);
}

}  // namespace x86
