#include "middle/overloads.h"

#include <vector>

#include "middle/arg_binding.h"
#include "middle/binding_messages.h"
#include "support/compile_error.h"

namespace 函数重载 {

namespace {

using 组 = std::vector<函数记录*>;

template <class T>
T* 新(节点池& 池, 节点种 种, int 行) {
  return 池.新<T>(种, 行);
}

字面节点* 字面(节点池& 池, 节点种 种, int 行, 文本 值) {
  auto* n = 新<字面节点>(池, 种, 行);
  n->值 = 值;
  return n;
}

调用节点* 调用(节点池& 池, int 行, std::string_view 名, std::initializer_list<节点*> 参数) {
  auto* c = 新<调用节点>(池, 节点种::CALL, 行);
  c->名 = 池.存(名);
  c->参数 = 池.列自(参数);
  return c;
}

二元节点* 二元(节点池& 池, int 行, 词种 op, 节点* 左, 节点* 右) {
  auto* b = 新<二元节点>(池, 节点种::BIN, 行);
  b->op = op;
  b->cond = 左;
  b->init = 右;
  return b;
}

bool 重叠(const 函数记录& p, const 函数记录& m) {
  return (p.变参 || 参数绑定::最少(m) <= 参数绑定::固定数(p)) && (m.变参 || 参数绑定::最少(p) <= 参数绑定::固定数(m));
}

void 检查组(const 载入模块& 模块, std::string_view N, const 组& G) {
  const 函数记录& H = *G.front();
  for (size_t i = 0; i < G.size(); ++i) {
    const 函数记录& m = *G[i];
    if (m.外部 || m.种 == 函数种::外部 || m.是装饰器 || m.装饰器) 报错(模块, m.行, 绑定消息::重载外部装饰(N));
    if (m.可见性 != H.可见性 || m.私有 != H.私有) 报错(模块, m.行, 绑定消息::重载可见性(N));
    for (size_t j = 0; j < i; ++j) {
      const 函数记录& p = *G[j];
      if (重叠(p, m)) 报错(模块, m.行, 绑定消息::重载重叠(N, p.行, 范围(p), m.行, 范围(m)));
    }
  }
}

// Renames the members, appends them and then the dispatcher to L.
void 合成分派(载入模块& 模块, std::string_view N, const 组& G, std::vector<函数记录*>& L) {
  节点池& 池 = *模块.源->池;
  const 函数记录& H0 = *G.front();
  const int 行 = H0.行;
  const bool 私有 = H0.私有, 公共 = H0.公共;
  const 文本 可见性 = H0.可见性;
  const 文本 名 = 池.存(N);

  auto* Q = 字面(池, 节点种::IDENT, 行, 池.存("#重载数量"));
  auto* A = 字面(池, 节点种::IDENT, 行, 池.存("#重载实参"));
  std::vector<节点*> 体;
  auto* 数 = 新<变量节点>(池, 节点种::VAR, 行);
  数->名 = Q->值;
  数->常量 = true;
  数->init = 调用(池, 行, "长度", {A});
  体.push_back(数);

  std::string 范围文;
  for (size_t i = 0; i < G.size(); ++i) {
    函数记录& m = *G[i];
    if (i) 范围文 += "、";
    范围文 += 范围(m);
    m.显示名 = 名;
    m.名 = 池.存("#重载_" + std::string(N) + "_" + std::to_string(i));
    m.私有 = true;
    m.公共 = false;
    m.可见性 = 池.存("私有");
    if (!m.sym.名.empty()) m.sym.名 = m.名;
    L.push_back(&m);

    节点* C = 二元(池, 行, 词种::OP_GE, Q, 字面(池, 节点种::INT, 行, 池.存(std::to_string(参数绑定::最少(m)))));
    if (!m.变参)
      C = 二元(池, 行, 词种::OP_ANDAND, C,
               二元(池, 行, 词种::OP_LE, Q, 字面(池, 节点种::INT, 行, 池.存(std::to_string(参数绑定::固定数(m))))));
    auto* 值 = 新<内部函数值节点>(池, 节点种::内部函数值, 行);
    值->模块 = 池.存(模块.名);
    值->名 = m.名;
    auto* 展 = 新<一元节点>(池, 节点种::SPREAD, 行);
    展->init = A;
    auto* 调 = 新<间接调用节点>(池, 节点种::DCALL, 行);
    调->cond = 值;
    调->参数 = 池.列自<节点*>({展});
    auto* 回 = 新<返回节点>(池, 节点种::RETURN, 行);
    回->value = 调;
    auto* 块 = 新<块节点>(池, 节点种::BLOCK, 行);
    块->body = 池.列自<节点*>({回});
    auto* 如 = 新<如果节点>(池, 节点种::IF, 行);
    如->cond = C;
    如->then = 块;
    体.push_back(如);
  }

  节点* M = 二元(池, 行, 词种::OP_PLUS,
                 二元(池, 行, 词种::OP_PLUS, 字面(池, 节点种::STR, 行, 池.存(绑定消息::分派无匹配前(N))),
                      调用(池, 行, "转字符串", {Q})),
                 字面(池, 节点种::STR, 行, 池.存(绑定消息::分派无匹配后(范围文))));
  auto* 抛 = 新<表达式语句节点>(池, 节点种::EXPRSTMT, 行);
  抛->init = 调用(池, 行, "抛出", {M});
  体.push_back(抛);

  函数记录 d;
  d.名 = 名;
  d.行 = 行;
  d.参数 = 池.列自<文本>({A->值});
  d.变参 = true;
  d.私有 = 私有;
  d.公共 = 公共;
  d.可见性 = 可见性;
  d.体() = 池.列自(体);
  d.重载 = true;
  d.重载组 = 池.列自(G);
  d.重载范围 = 池.存(范围文);
  d.模块 = 池.存(模块.名);
  模块.合成函数.push_back(std::move(d));
  L.push_back(&模块.合成函数.back());
}

}  // namespace

void 报错(const 载入模块& 模块, int64_t 行, std::string_view 消息) {
  throw 编译错误("模块「" + 模块.路径 + "」第 " + std::to_string(行) + " 行: " + std::string(消息));
}

std::string 范围(const 函数记录& f) {
  const int 少 = 参数绑定::最少(f);
  if (f.变参) return std::to_string(少) + "..任意";
  const int 多 = 参数绑定::固定数(f);
  if (少 == 多) return std::to_string(少);
  return std::to_string(少) + ".." + std::to_string(多);
}

void 整理(载入模块& 模块) {
  节点池& 池 = *模块.源->池;
  const 文本 模块名 = 池.存(模块.名);
  有序表<组> T;
  bool 有组 = false;
  for (函数记录* f : 模块.函数) {
    f->模块 = 模块名;
    if (组* g = T.找(f->名)) {
      g->push_back(f);
      有组 = true;
    } else {
      T.置(f->名, 组{f});
    }
  }
  if (!有组) {
    for (函数记录* f : 模块.函数) 模块.函数表.置(f->名, f);
    return;
  }
  std::vector<函数记录*> L;
  for (auto& [名, g] : T) {
    if (g.size() == 1) {
      L.push_back(g.front());
      continue;
    }
    检查组(模块, 名, g);
    合成分派(模块, 名, g, L);
  }
  模块.函数 = std::move(L);
  模块.函数表 = {};
  for (函数记录* f : 模块.函数) 模块.函数表.置(f->名, f);
}

}  // namespace 函数重载
