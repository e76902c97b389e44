#include "middle/type_check.h"

#include <algorithm>
#include <initializer_list>

#include "middle/arg_binding.h"
#include "frontend/builtin_names.h"
#include "support/compile_error.h"

namespace 类型检查 {

namespace {

constexpr std::string_view 运行时模块 = "#原生运行时";

std::string 行前缀(int64_t 行) { return "第 " + std::to_string(行) + " 行:"; }

bool 种属于(类型种 k, std::initializer_list<类型种> 集) { return std::find(集.begin(), 集.end(), k) != 集.end(); }

类型描述 基础(类型种 k) {
  类型描述 d;
  d.种 = k;
  return d;
}

// The declaration a call with these arguments binds to: the overload member
// chosen by count (额外 arguments supplied outside the list), else itself.
函数声明 按数量(const 函数声明& d, std::span<节点* const> 实参, int64_t 行, int 额外) {
  if (!d.记录 || !d.记录->重载) return d;
  std::string_view 名 = d.记录->显示名 ? *d.记录->显示名 : d.记录->名;
  if (名.empty()) 名 = "匿名";
  return 声明自(参数绑定::按数量(*d.记录, 实参, 行, 名, 额外));
}

std::span<节点* const> 调用实参(const 节点* n) {
  if (n->种 == 节点种::CALL) return 参数绑定::实参自(n->as<调用节点>()->参数);
  if (n->种 == 节点种::DCALL) return 参数绑定::实参自(n->as<间接调用节点>()->参数);
  return {};
}

类型 推断复杂(检查环境& e, const 节点* n, int 深度) {
  const int64_t 行 = n->行;
  switch (n->种) {
    case 节点种::LAMBDA:
      return 函数值(箭头声明(n->as<箭头节点>()), e.当前模块名());
    case 节点种::NEG: {
      类型 t = 推断(e, n->as<一元节点>()->init, 深度 - 1);
      if (t && 种属于(t->种, {类型种::整数, 类型种::浮点})) return t;
      return std::nullopt;
    }
    case 节点种::MEMBER: {
      auto* m = n->as<成员节点>();
      if (!m->init || m->init->种 != 节点种::IDENT) return std::nullopt;
      std::string_view 对象 = m->init->as<字面节点>()->值;
      名绑定 b;
      if (!m->atmod && e.查绑定(对象, b)) return std::nullopt;
      if (!e.是模块引用(对象)) return std::nullopt;
      if (auto f = e.找限定函数(对象, m->名, 行)) return 函数值(*f, f->模块);
      结构引用 s = e.找限定结构体(对象, m->名, 行);
      if (s.记录) {
        类型描述 d = 基础(类型种::字典);
        d.模板 = s.记录;
        return d;
      }
      return std::nullopt;
    }
    case 节点种::BIN: {
      auto* b = n->as<二元节点>();
      switch (b->op) {
        case 词种::OP_EQ: case 词种::OP_NE: case 词种::OP_LT: case 词种::OP_LE: case 词种::OP_GT:
        case 词种::OP_GE: case 词种::OP_ANDAND: case 词种::OP_OROR:
          return 基础(类型种::布尔);
        case 词种::OP_AMP: case 词种::OP_PIPE: case 词种::OP_CARET: case 词种::OP_SHL: case 词种::OP_SHR:
        case 词种::OP_PERCENT:
          return 基础(类型种::整数);
        default: break;
      }
      类型 l = 推断(e, b->cond, 深度 - 1);
      类型 r = 推断(e, b->init, 深度 - 1);
      if (!l || !r) return std::nullopt;
      if (b->op == 词种::OP_PLUS) {
        if (l->种 == 类型种::数组 && r->种 == 类型种::数组) return l;
        if (l->种 == 类型种::字符串 || r->种 == 类型种::字符串) {
          auto 可 = [](类型种 k) { return 种属于(k, {类型种::字符串, 类型种::整数, 类型种::浮点}); };
          if (可(l->种) && 可(r->种)) return 基础(类型种::字符串);
          return std::nullopt;
        }
      }
      if (种属于(l->种, {类型种::整数, 类型种::浮点}) && 种属于(r->种, {类型种::整数, 类型种::浮点})) {
        if (b->op == 词种::OP_SLASH || l->种 == 类型种::浮点 || r->种 == 类型种::浮点) return 基础(类型种::浮点);
        return 基础(类型种::整数);
      }
      return std::nullopt;
    }
    case 节点种::CALL:
    case 节点种::DCALL: {
      调用目标 t = 求调用目标(e, n, 深度 - 1);
      if (t.形 == 调用目标::未知) return std::nullopt;
      if (t.形 == 调用目标::构造) {
        类型描述 d = 基础(类型种::类);
        d.结构 = t.结构;
        d.结构模块 = t.结构模块;
        return d;
      }
      if (t.型.声明) return 返回型(e, 按数量(*t.型.声明, 调用实参(n), 行, 0), t.型.定义模块, 行);
      if (t.型.种 == 类型种::函数) return std::nullopt;
      return t.型;
    }
    default:
      return std::nullopt;
  }
}

void 检查内置参数(检查环境& e, const 调用节点* n, size_t 位, std::initializer_list<类型种> 允许,
                  std::string_view 消息) {
  if (位 >= n->参数.size()) return;
  类型描述 d = 推断描述(e, n->参数[位], 16);
  if (d.种 == 类型种::无种 || d.种 == 类型种::接口) return;
  if (!种属于(d.种, 允许)) 操作错误(n->行, 消息, d);
}

void 检查内置字典键(检查环境& e, const 调用节点* n, std::string_view 名, size_t 位) {
  if (位 >= n->参数.size()) return;
  类型描述 d = 推断描述(e, n->参数[位], 16);
  if (种属于(d.种, {类型种::无种, 类型种::接口, 类型种::整数, 类型种::浮点, 类型种::字符串, 类型种::布尔})) return;
  操作错误(n->行, std::string(名) + "的键必须是整数、浮点、字符串或布尔", d);
}

}  // namespace

// ---------------------------------------------------------------- names

std::string_view 种名(类型种 k) {
  switch (k) {
    case 类型种::无种: return "";
    case 类型种::整数: return "整数";
    case 类型种::浮点: return "浮点";
    case 类型种::布尔: return "布尔";
    case 类型种::字符串: return "字符串";
    case 类型种::数组: return "数组";
    case 类型种::字典: return "字典";
    case 类型种::函数: return "函数";
    case 类型种::指针: return "指针";
    case 类型种::通道: return "通道";
    case 类型种::空值: return "空值";
    case 类型种::类: return "类";
    case 类型种::接口: return "接口";
  }
  return "";
}

size_t 函数声明::类型数() const {
  if (类型串) return 类型串->size();
  if (类型文) return 类型文->size();
  return 0;
}

std::string_view 函数声明::类型(size_t i) const {
  if (类型串) return (*类型串)[i];
  return (*类型文)[i];
}

// ---------------------------------------------------------------- descriptors

std::string_view 内置返回类型(std::string_view 名) {
  static const std::pair<std::string_view, std::string_view> 表[] = {
      {"转整数", "整数"},   {"整数", "整数"},   {"长度", "整数"},     {"原载荷", "整数"}, {"转浮点", "浮点"},
      {"浮点", "浮点"},     {"转字符串", "字符串"}, {"字符串", "字符串"}, {"类型", "字符串"}, {"转布尔", "布尔"},
      {"布尔", "布尔"},     {"通道", "通道"},   {"接收状态", "数组"}, {"recvok", "数组"}};
  for (auto [n, k] : 表)
    if (n == 名) return k;
  return {};
}

类型 描述(std::string_view 种) {
  static constexpr 类型种 基[] = {类型种::整数, 类型种::浮点, 类型种::布尔, 类型种::字符串, 类型种::数组,
                                 类型种::字典, 类型种::函数, 类型种::指针, 类型种::通道, 类型种::空值};
  for (类型种 k : 基)
    if (种名(k) == 种) return 基础(k);
  return std::nullopt;
}

类型描述 函数值(const 函数声明& d, std::string_view 模块) {
  类型描述 r = 基础(类型种::函数);
  r.声明 = d;
  r.定义模块 = d.模块.empty() ? 模块 : d.模块;
  return r;
}

函数声明 声明自(const 函数记录* f) {
  函数声明 d;
  d.名 = f->名;
  if (f->显示名) d.显示名 = *f->显示名;
  d.模块 = f->模块;
  d.参数数 = f->参数.size();
  d.变参 = f->变参;
  d.变参元素类型 = f->变参元素类型;
  d.返回类型 = f->返回类型;
  d.类型文 = &f->参数类型;
  d.身份 = f;
  d.记录 = f;
  return d;
}

函数声明 箭头声明(const 箭头节点* n) {
  函数声明 d;
  d.参数数 = n->参数.size();
  d.变参 = n->变参;
  d.变参元素类型 = n->变参元素类型;
  d.返回类型 = n->返回类型 ? *n->返回类型 : std::string_view();
  d.类型文 = &n->参数类型;
  d.身份 = n;
  return d;
}

类型 按注(检查环境& e, std::string_view 注, std::string_view 模块, int64_t 行) {
  if (注.empty() || 注 == "任意") return std::nullopt;
  if (注 == "套接字") return 基础(类型种::整数);
  if (类型 b = 描述(注)) return b;
  结构引用 s = e.找类型结构体(注, 模块, 行);
  if (s.记录) {
    类型描述 d = 基础(类型种::类);
    d.结构 = s.记录;
    d.结构模块 = s.模块;
    return d;
  }
  接口引用 i = e.找类型接口(注, 模块, 行);
  if (i.记录) {
    类型描述 d = 基础(类型种::接口);
    d.接口 = i.记录;
    d.接口模块 = i.模块;
    return d;
  }
  throw 编译错误(行前缀(行) + "未知类型名「" + std::string(注) + "」");
}

类型 返回型(检查环境& e, const 函数声明& d, std::string_view 模块, int64_t 行) {
  return 按注(e, d.返回类型, 模块, 行);
}

// ---------------------------------------------------------------- inference

类型 推断(检查环境& e, const 节点* n, int 深度) {
  if (深度 <= 0 || !n) return std::nullopt;
  switch (n->种) {
    case 节点种::NIL: return 基础(类型种::空值);
    case 节点种::INT: return 基础(类型种::整数);
    case 节点种::FLT: return 基础(类型种::浮点);
    case 节点种::STR: case 节点种::TPL: return 基础(类型种::字符串);
    case 节点种::BOOL: case 节点种::NOT: return 基础(类型种::布尔);
    case 节点种::ARRAY: return 基础(类型种::数组);
    case 节点种::DICT: return 基础(类型种::字典);
    case 节点种::ADDR: return 基础(类型种::指针);
    case 节点种::BNOT: return 基础(类型种::整数);
    case 节点种::IDENT: return 推断名字(e, n->as<字面节点>(), 深度);
    default: return 推断复杂(e, n, 深度);
  }
}

类型 推断名字(检查环境& e, const 字面节点* n, int 深度) {
  const std::string_view 名 = n->值;
  名绑定 b;
  if (e.查绑定(名, b)) {
    if (b.逃逸类型) return std::nullopt;
    const bool 本 = 名 == "本" && e.当前类().记录;
    if (!b.常量 && b.标注.empty() && !本) return std::nullopt;
    if (e.取址(名)) return std::nullopt;
    if (b.常量 && b.有静型) return b.静型;
    if (b.常量 && b.静态节点) return 推断(e, b.静态节点, 深度 - 1);
    if (!b.标注.empty()) return 按注(e, b.标注, e.当前模块名(), n->行);
    if (本) {
      结构引用 c = e.当前类();
      类型描述 d = 基础(类型种::类);
      d.结构 = c.记录;
      d.结构模块 = c.模块;
      return d;
    }
    return std::nullopt;
  }
  结构引用 s = e.找结构体(名);
  if (s.记录) {
    类型描述 d = 基础(类型种::字典);
    d.模板 = s.记录;
    return d;
  }
  if (auto f = e.找函数(名)) return 函数值(*f, f->模块);
  return std::nullopt;
}

调用目标 求调用目标(检查环境& e, const 节点* n, int 深度) {
  调用目标 r;
  if (深度 <= 0 || !n) return r;
  const int64_t 行 = n->行;
  auto 作描述 = [&](类型 t) {
    if (t) {
      r.形 = 调用目标::描述;
      r.型 = *t;
    }
    return r;
  };
  if (n->种 == 节点种::DCALL) return 作描述(推断(e, n->as<间接调用节点>()->cond, 深度 - 1));
  if (n->种 != 节点种::CALL) return r;
  auto* c = n->as<调用节点>();
  const std::string_view 名 = c->名;
  const std::string_view 限定 = c->模块 ? *c->模块 : std::string_view();
  if (c->接收) return r;
  if (!限定.empty()) {
    名绑定 b;
    const bool 值限定 = !c->atmod && (e.查绑定(限定, b) || !e.是模块引用(限定));
    if (值限定) return r;  // a method call on the value the qualifier names
    if (c->类 && !c->类->empty()) return r;
    if (auto f = e.找限定函数(限定, 名, 行)) return 作描述(函数值(*f, f->模块));
    结构引用 s = e.找限定结构体(限定, 名, 行);
    if (s.记录) {
      r.形 = 调用目标::构造;
      r.结构 = s.记录;
      r.结构模块 = s.模块;
    }
    return r;
  }
  if (std::string_view k = 内置返回类型(名); !k.empty()) return 作描述(描述(k));
  if (auto f = e.找函数(名)) return 作描述(函数值(*f, f->模块));
  结构引用 s = e.找结构体(名);
  if (s.记录) {
    r.形 = 调用目标::构造;
    r.结构 = s.记录;
    r.结构模块 = s.模块;
    return r;
  }
  字面节点 名节点(节点种::IDENT, static_cast<int32_t>(行));
  名节点.值 = 名;
  return 作描述(推断(e, &名节点, 深度 - 1));
}

类型描述 推断描述(检查环境& e, const 节点* n, int 深度) {
  类型 t = 推断(e, n, 深度);
  return t ? *t : 类型描述{};
}

// ---------------------------------------------------------------- compatibility

bool 相容(const 类型& 期望, const 类型& 实际) {
  if (!期望 || !实际) return true;
  const 类型种 E = 期望->种, A = 实际->种;
  if (E == 类型种::接口) return 种属于(A, {类型种::类, 类型种::接口, 类型种::字典});
  if (E == 类型种::类) {
    if (A == 类型种::接口 || 实际->模板) return true;
    if (A != 类型种::类) return false;
    // The actual class and its ancestors, identified by name and module.
    const 结构体记录* S = 实际->结构;
    for (int 数 = 0; S && 期望->结构 && 数 < 128; S = S->父结构, ++数)
      if (S->名 == 期望->结构->名 && S->模块 == 期望->结构->模块) return true;
    return false;
  }
  if (E == 类型种::字典 && 种属于(A, {类型种::类, 类型种::接口})) return true;
  return E == A;
}

std::string 名称(const 类型描述& d) {
  if (d.种 == 类型种::类 && d.结构) return std::string(d.结构模块) + "." + std::string(d.结构->名);
  if (d.种 == 类型种::接口 && d.接口) return std::string(d.接口模块) + "." + std::string(d.接口->名);
  return std::string(种名(d.种));
}

bool 数值型(const 类型& d) { return !d || d->种 == 类型种::整数 || d->种 == 类型种::浮点; }

void 操作错误(int64_t 行, std::string_view 消息, const 类型描述& d) {
  throw 编译错误(行前缀(行) + "类型不符:" + std::string(消息) + "，得到 " + 名称(d));
}

// ---------------------------------------------------------------- checks

void 检查(检查环境& e, std::string_view 注, const 节点* 值, int64_t 行, std::string_view 名) {
  if (注.empty() || 注 == "任意") return;
  类型 实 = 推断(e, 值, 64);
  类型 期 = 按注(e, 注, e.当前模块名(), 行);
  if (!相容(期, 实))
    throw 编译错误(行前缀(行) + "类型不符:「" + std::string(名) + "」要求 " + 名称(*期) + "，得到 " + 名称(*实));
}

void 检查表达式(检查环境& e, const 节点* n) {
  if (e.当前模块名() == 运行时模块) return;
  if (n->种 == 节点种::INDEX || n->种 == 节点种::SLICE) return 检查索引(e, n, false);
  const 节点* 对象 = nullptr;
  if (n->种 == 节点种::MEMBER) 对象 = n->as<成员节点>()->init;
  else if (n->种 == 节点种::NEG || n->种 == 节点种::BNOT) 对象 = n->as<一元节点>()->init;
  else return;
  类型 t = 推断(e, 对象, 8);
  if (!t) return;
  if (n->种 == 节点种::MEMBER && !种属于(t->种, {类型种::字典, 类型种::类, 类型种::接口}))
    操作错误(n->行, "成员访问对象必须是字典或类", *t);
  if (n->种 == 节点种::BNOT && t->种 != 类型种::整数) 操作错误(n->行, "按位取反需要整数", *t);
  if (n->种 == 节点种::NEG && !数值型(t)) 操作错误(n->行, "负号需要数值", *t);
}

void 检查索引(检查环境& e, const 节点* n, bool 存) {
  const bool 切片 = n->种 == 节点种::SLICE;
  const 节点* 对象 = 切片 ? n->as<切片节点>()->cond : n->as<索引节点>()->cond;
  const 节点* 起 = 切片 ? n->as<切片节点>()->init : n->as<索引节点>()->init;
  const 节点* 止 = 切片 ? n->as<切片节点>()->value : nullptr;
  类型 t = 推断(e, 对象, 8);
  bool 查界 = 切片;
  if (t) {
    if (t->种 == 类型种::字符串 && 存) 操作错误(n->行, "字符串不能按下标赋值", *t);
    if (切片 && !种属于(t->种, {类型种::数组, 类型种::字符串})) 操作错误(n->行, "切片对象必须是数组或字符串", *t);
    if (!切片 && !种属于(t->种, {类型种::数组, 类型种::字符串, 类型种::字典, 类型种::类, 类型种::接口}))
      操作错误(n->行, "对象不支持下标访问", *t);
    if (t->种 == 类型种::数组 || t->种 == 类型种::字符串) 查界 = true;
  }
  if (!查界) return;
  if (类型 b = 推断(e, 起, 8); b && b->种 != 类型种::整数) 操作错误(n->行, "下标或切片边界必须是整数", *b);
  if (切片) {
    if (类型 b = 推断(e, 止, 8); b && b->种 != 类型种::整数) 操作错误(n->行, "切片边界必须是整数", *b);
  }
}

void 检查二元(检查环境& e, const 二元节点* n) {
  const 词种 op = n->op;
  if (op == 词种::OP_EQ || op == 词种::OP_NE || op == 词种::OP_ANDAND || op == 词种::OP_OROR) return;
  类型 l = 推断(e, n->cond, 8);
  类型 r = 推断(e, n->init, 8);
  if (!l && !r) return;
  const int64_t 行 = n->行;
  switch (op) {
    case 词种::OP_AMP: case 词种::OP_PIPE: case 词种::OP_CARET: case 词种::OP_SHL: case 词种::OP_SHR:
    case 词种::OP_PERCENT:
      if (l && l->种 != 类型种::整数) 操作错误(行, "位运算或取模的左值必须是整数", *l);
      if (r && r->种 != 类型种::整数) 操作错误(行, "位运算或取模的右值必须是整数", *r);
      return;
    case 词种::OP_PLUS:
      if (!l || !r) return;
      if (l->种 == 类型种::数组 && r->种 == 类型种::数组) return;
      if (l->种 == 类型种::字符串 && (数值型(r) || r->种 == 类型种::字符串)) return;
      if (r->种 == 类型种::字符串 && 数值型(l)) return;
      break;
    case 词种::OP_LT: case 词种::OP_LE: case 词种::OP_GT: case 词种::OP_GE:
      if (!l || !r) return;
      if (l->种 == 类型种::字符串 && r->种 == 类型种::字符串) return;
      break;
    default:
      break;
  }
  if (!数值型(l)) 操作错误(行, "运算符的操作数类型不支持", *l);
  if (!数值型(r)) 操作错误(行, "运算符的操作数类型不支持", *r);
}

void 检查可调用(const 节点* n, const 调用目标& 目标) {
  if (n->种 == 节点种::CALL) {
    auto* c = n->as<调用节点>();
    if ((!c->模块 || c->模块->empty()) && !c->接收 && !内置返回类型(c->名).empty()) return;
  }
  if (目标.形 != 调用目标::描述) return;
  const 类型描述& t = 目标.型;
  if (t.种 != 类型种::函数 && !t.结构 && !t.模板) 操作错误(n->行, "调用目标必须是函数", t);
}

void 检查内置调用(检查环境& e, const 调用节点* n) {
  if ((n->模块 && !n->模块->empty()) || n->接收) return;
  std::string_view 名 = n->名;
  if (std::string_view a = 内置名::别名(名); !a.empty()) 名 = a;
  if (!内置名::是内置名(名)) return;
  using enum 类型种;
  if (名 == "长度") {
    检查内置参数(e, n, 0, {字符串, 数组, 字典, 类}, "长度需要字符串、数组或字典");
  } else if (名 == "追加") {
    检查内置参数(e, n, 0, {数组}, "追加需要数组");
  } else if (名 == "弹出") {
    检查内置参数(e, n, 0, {数组}, "弹出需要数组");
  } else if (名 == "键" || 名 == "值") {
    检查内置参数(e, n, 0, {字典, 类}, std::string(名) + "需要字典");
  } else if (名 == "取" || 名 == "删除") {
    检查内置参数(e, n, 0, {字典, 类}, std::string(名) + "需要字典");
    检查内置字典键(e, n, 名, 1);
  } else if (名 == "包含") {
    检查内置参数(e, n, 0, {数组, 字典, 类}, "包含需要数组或字典");
    if (!n->参数.empty() && 种属于(推断描述(e, n->参数[0], 16).种, {字典, 类})) 检查内置字典键(e, n, 名, 1);
  }
}

void 检查实参(检查环境& e, const 函数声明& 原, std::string_view 模块, std::span<节点* const> 实参, int64_t 行,
              bool 带收) {
  const size_t 偏 = 带收 ? 1 : 0;
  const 函数声明 f = 按数量(原, 实参, 行, 带收 ? 1 : 0);
  const size_t 固定 = f.变参 && f.参数数 > 0 ? f.参数数 - 1 : f.参数数;
  for (size_t i = 0; i < 实参.size(); ++i) {
    if (实参[i]->种 == 节点种::SPREAD) return;
    const size_t p = i + 偏;
    std::string_view 注;
    if (p < 固定 && p < f.类型数()) 注 = f.类型(p);
    else if (f.变参 && p >= 固定) 注 = f.变参元素类型;
    if (注.empty()) continue;
    类型 实 = 推断(e, 实参[i], 64);
    类型 期 = 按注(e, 注, 模块, 行);
    if (!相容(期, 实))
      throw 编译错误(行前缀(行) + "类型不符:第 " + std::to_string(i + 1) + " 个参数要求 " + 名称(*期) + "，得到 " +
                     名称(*实));
  }
}

}  // namespace 类型检查
