#include "middle/class_lowering.h"

#include <unordered_map>
#include <unordered_set>

#include "middle/binding_messages.h"
#include "middle/overloads.h"
#include "support/compile_error.h"

namespace 类绑定 {

namespace {

template <class T>
T* 新(节点池& 池, 节点种 种, int 行) {
  return 池.新<T>(种, 行);
}

std::string 接(std::string_view a, std::string_view b) { return std::string(a).append(b); }

// ---- the initialiser of a completed class (13.104)
void 初始化步(载入模块& M, 结构体记录& C) {
  节点池& 池 = *M.源->池;
  const int L = C.行;
  const 结构体记录* P = C.父结构;
  const bool 父有 = P && P->初始化;
  if (C.初始化定义) {
    const 方法记录& D = *C.初始化定义;
    C.初始化 = true;
    C.变参 = D.变参;
    C.变参元素类型 = D.变参元素类型;
    C.初始化参数 = D.用户参数;
    C.初始化函数 = 池.存(接("#初始化:", C.名));
    C.初始化模块 = 池.存(M.名);
    C.初始化归属 = C.名;
    std::vector<节点*> 体;
    if (父有) {
      std::vector<节点*> 实参{标识(池, L, 池.存("本"))};
      const size_t k = P->初始化参数.size();
      for (size_t i = 0; i < k; ++i) {
        const 文本 N = P->初始化参数[i];
        const bool 末 = P->变参 && i + 1 == k;
        bool 有 = false;
        for (文本 u : D.用户参数)
          if (u == N) 有 = true;
        if (有) {
          节点* id = 标识(池, L, N);
          if (末) {
            auto* 空 = 新<列表节点>(池, 节点种::ARRAY, L);
            auto* 加 = 新<二元节点>(池, 节点种::BIN, L);
            加->op = 词种::OP_PLUS;
            加->cond = id;
            加->init = 空;
            id = 加;
          }
          实参.push_back(id);
        } else if (末) {
          实参.push_back(新<列表节点>(池, 节点种::ARRAY, L));
        } else {
          节点* d = i < P->初始化默认.size() ? P->初始化默认[i] : nullptr;
          if (!d) throw 编译错误(绑定消息::初始化缺父参数(M.路径, L, C.名, P->初始化归属, N));
          实参.push_back(d);
        }
      }
      auto* 句 = 新<表达式语句节点>(池, 节点种::EXPRSTMT, L);
      句->init = 内部调用(池, P->初始化模块, P->初始化函数, 池.列自(实参), L);
      体.push_back(句);
    }
    if (D.块)
      for (节点* s : D.块->body) 体.push_back(s);
    函数记录& f = 新函数(M, C.初始化函数, D.参数, 池.列自(体), C);
    f.参数类型 = D.参数类型;
    f.变参 = D.变参;
    f.变参元素类型 = D.变参元素类型;
    f.隐式本 = true;
    std::vector<节点*> 默认;
    for (size_t n = 0; n < D.默认.size(); ++n) {
      节点* e = D.默认[n];
      默认.push_back(e ? 默认调用(M, C, 接("#初始化默认:", C.名) + ":" + std::to_string(n), e) : nullptr);
    }
    C.初始化默认 = 池.列自(默认);
  } else if (父有) {
    C.初始化 = true;
    C.变参 = P->变参;
    C.变参元素类型 = P->变参元素类型;
    C.初始化参数 = P->初始化参数;
    C.初始化默认 = P->初始化默认;
    C.初始化函数 = P->初始化函数;
    C.初始化模块 = P->初始化模块;
    C.初始化归属 = P->初始化归属;
  }
  C.初始化个数 = static_cast<int>(C.初始化参数.size());
}

// ---- the constructor of a completed class (13.105)
void 构造步(载入模块& M, 结构体记录& C) {
  节点池& 池 = *M.源->池;
  const int L = C.行;
  const 文本 工厂 = 池.存(接("#构造:", C.名));
  if (C.初始化) {
    C.工厂 = 工厂;
    auto* 原 = 新<调用节点>(池, 节点种::CALL, L);
    原->名 = C.名;
    原->参数 = C.默认;
    原->原始构造 = true;
    const 文本 o = 池.存("__o");
    std::vector<节点*> 实参{标识(池, L, o)};
    for (文本 p : C.初始化参数) 实参.push_back(标识(池, L, p));
    auto* 变 = 新<变量节点>(池, 节点种::VAR, L);
    变->名 = o;
    变->常量 = false;
    变->init = 原;
    auto* 句 = 新<表达式语句节点>(池, 节点种::EXPRSTMT, L);
    句->init = 内部调用(池, C.初始化模块, C.初始化函数, 池.列自(实参), L);
    auto* 回 = 新<返回节点>(池, 节点种::RETURN, L);
    回->value = 标识(池, L, o);
    函数记录& f = 新函数(M, 工厂, C.初始化参数, 池.列自<节点*>({变, 句, 回}), C);
    f.变参 = C.变参;
    f.参数默认 = C.初始化默认;
    f.延迟默认 = true;
  } else if (C.字段.size() <= 64) {
    C.工厂 = 工厂;
    std::vector<节点*> 实参;
    for (文本 名 : C.字段) 实参.push_back(标识(池, L, 名));
    auto* 原 = 新<调用节点>(池, 节点种::CALL, L);
    原->名 = C.名;
    原->参数 = 池.列自(实参);
    原->原始构造 = true;
    auto* 回 = 新<返回节点>(池, 节点种::RETURN, L);
    回->value = 原;
    函数记录& f = 新函数(M, 工厂, C.字段, 池.列自<节点*>({回}), C);
    f.参数默认 = C.默认;
    f.延迟默认 = true;
  }
}

void 完善一(const 有序表<载入模块*>& 模块表, 结构体记录& R) {
  if (!R.是类 || R.已完善) return;
  if (R.父结构) 完善(模块表, *R.父结构);
  载入模块* const* 找 = 模块表.找(R.模块);
  if (!找) throw 编译错误("原生后端:类「" + std::string(R.名) + "」的模块「" + std::string(R.模块) + "」未载入");
  载入模块& M = **找;
  节点池& 池 = *M.源->池;

  std::vector<文本> 字段;
  std::vector<节点*> 默认;
  有序表<const 字段类型项*> 类型;
  if (const 结构体记录* P = R.父结构) {
    for (size_t i = 0; i < P->字段.size(); ++i) {
      字段.push_back(P->字段[i]);
      默认.push_back(i < P->默认.size() && P->默认[i] ? P->默认[i] : 假(池, R.行));
    }
    for (const auto& [k, v] : P->字段类型) 类型.置(k, v);
  }
  const 自身字段记录& 自身 = R.自身字段;
  std::unordered_map<std::string_view, size_t> 索引;
  const bool 用索引 = 字段.size() + 自身.字段.size() > 16 && 自身.字段.size() >= 2;
  if (用索引)
    for (size_t i = 0; i < 字段.size(); ++i) 索引.emplace(字段[i], i);
  for (size_t n = 0; n < 自身.字段.size(); ++n) {
    const 文本 名 = 自身.字段[n];
    节点* 调 = 默认调用(M, R, 接("#字段默认:", R.名) + ":" + std::to_string(n), 自身.默认[n]);
    size_t p = 0;
    if (用索引) {
      auto it = 索引.find(名);
      p = it == 索引.end() ? 字段.size() : it->second;
    } else {
      while (p < 字段.size() && 字段[p] != 名) ++p;
    }
    if (p == 字段.size()) {
      if (用索引) 索引.emplace(名, 字段.size());
      字段.push_back(名);
      默认.push_back(调);
    } else {
      默认[p] = 调;
    }
    auto* 项 = 池.新<字段类型项>();
    const 文本* 注 = 自身.类型.找(名);
    项->注 = 注 ? *注 : 文本{};
    项->模块 = 池.存(M.名);
    类型.置(名, 项);
  }
  R.字段 = 池.列自(字段);
  R.默认 = 池.列自(默认);
  R.字段类型 = std::move(类型);

  R.初始化 = false;
  R.初始化参数 = {};
  R.初始化默认 = {};
  R.初始化函数 = R.初始化模块 = R.初始化归属 = R.变参元素类型 = 文本{};
  R.变参 = false;
  初始化步(M, R);
  构造步(M, R);
  R.已完善 = true;
}

bool 是构造(const 函数记录* f) { return !f->类工厂.empty(); }

bool 是初始化安装(const 节点* s) {
  if (s->种 != 节点种::IDXASSIGN) return false;
  const auto* x = s->as<索引赋值节点>();
  return x->类初始化 && !x->类初始化->empty();
}

}  // namespace

void 准备(载入模块& 模块) {
  std::vector<函数记录*> 保留;
  std::unordered_set<std::string_view> 构造名;
  for (函数记录* f : 模块.函数) {
    if (是构造(f)) 构造名.insert(f->名);
    else 保留.push_back(f);
  }
  if (!构造名.empty()) {
    // One pass over the table keeps the remaining entries in their order.
    有序表<函数记录*> 表;
    for (const auto& [k, v] : 模块.函数表)
      if (!构造名.count(k)) 表.置(k, v);
    模块.函数表 = std::move(表);
  }
  模块.函数 = std::move(保留);
  std::vector<节点*> 语句;
  for (节点* s : 模块.语句)
    if (!是初始化安装(s)) 语句.push_back(s);
  模块.语句 = std::move(语句);
}

void 完善(const 有序表<载入模块*>& 模块表, 结构体记录& 类) { 完善一(模块表, 类); }

载入钩子 钩子() {
  载入钩子 h;
  h.整理 = 函数重载::整理;
  h.准备 = 准备;
  h.完善 = [](模块载入器& 载入器, 结构体记录& 类) { 完善(载入器.模块表, 类); };
  return h;
}

// ---------------------------------------------------------------- builders

函数记录& 新函数(载入模块& 模块, std::string_view 名, 列<文本> 参数, 列<节点*> 体, const 结构体记录& 类) {
  if (模块.函数表.含(名)) throw 编译错误(绑定消息::内部函数重名(模块.路径, 类.行, 名));
  节点池& 池 = *模块.源->池;
  函数记录 f;
  f.名 = 池.存(名);
  f.行 = 类.行;
  f.参数 = 参数;
  f.体() = 体;
  f.模块 = 池.存(模块.名);
  f.私有 = true;
  f.公共 = false;
  f.可见性 = 池.存("私有");
  f.类sd = &类;
  模块.合成函数.push_back(std::move(f));
  函数记录& r = 模块.合成函数.back();
  模块.函数.push_back(&r);
  模块.函数表.置(r.名, &r);
  return r;
}

字面节点* 标识(节点池& 池, int 行, 文本 名) {
  auto* n = 新<字面节点>(池, 节点种::IDENT, 行);
  n->值 = 名;
  return n;
}

布尔节点* 假(节点池& 池, int 行) {
  auto* n = 新<布尔节点>(池, 节点种::BOOL, 行);
  n->值 = false;
  return n;
}

内部调用节点* 内部调用(节点池& 池, 文本 模块, 文本 名, 列<节点*> 参数, int 行) {
  auto* c = 新<内部调用节点>(池, 节点种::内部调用, 行);
  c->模块 = 模块;
  c->名 = 名;
  c->参数 = 参数;
  c->已打包 = true;
  return c;
}

内部调用节点* 默认调用(载入模块& 模块, const 结构体记录& 类, std::string_view 名, 节点* 表达式) {
  节点池& 池 = *模块.源->池;
  auto* 回 = 新<返回节点>(池, 节点种::RETURN, 类.行);
  回->value = 表达式;
  函数记录& f = 新函数(模块, 名, {}, 池.列自<节点*>({回}), 类);
  return 内部调用(池, 池.存(模块.名), f.名, {}, 类.行);
}

// ---------------------------------------------------------------- construction arguments

namespace {

std::vector<节点*> 映射(节点池& 池, const 结构体记录& 类, std::span<节点* const> 位置, const 列<命名参数项>* 命名,
                        int 行, bool 初始化) {
  const 列<文本>& 名单 = 初始化 ? 类.初始化参数 : 类.字段;
  const 列<节点*>& 默认 = 初始化 ? 类.初始化默认 : 类.默认;
  const bool 变参 = 初始化 && 类.变参;
  const size_t n = 名单.size() - (变参 && !名单.empty() ? 1 : 0);
  std::vector<节点*> 出;
  if (命名) {
    auto 找 = [&](文本 k) -> 节点* {
      for (const 命名参数项& e : *命名)
        if (e.键 == k) return e.值;
      return nullptr;
    };
    for (const 命名参数项& e : *命名) {
      bool 有 = false;
      for (文本 p : 名单)
        if (p == e.键) 有 = true;
      if (!有) throw 编译错误(绑定消息::没有构造参数(行, 类.名, e.键));
    }
    for (size_t i = 0; i < 名单.size(); ++i) {
      const 文本 p = 名单[i];
      节点* v = 找(p);
      if (变参 && i == n) {
        auto* 展 = 新<一元节点>(池, 节点种::SPREAD, 行);
        展->init = v ? v : 新<列表节点>(池, 节点种::ARRAY, 行);
        出.push_back(展);
      } else if (v) {
        出.push_back(v);
      } else if (i < 默认.size() && 默认[i]) {
        出.push_back(默认[i]);
      } else {
        throw 编译错误(绑定消息::构造缺少参数(行, 类.名, p));
      }
    }
    return 出;
  }
  出.assign(位置.begin(), 位置.end());
  for (const 节点* a : 出)
    if (a->种 == 节点种::SPREAD) return 出;
  while (出.size() < n && 出.size() < 默认.size()) {
    节点* d = 默认[出.size()];
    if (!d) break;
    出.push_back(d);
  }
  return 出;
}

}  // namespace

std::vector<节点*> 构造参数(节点池& 池, const 结构体记录& 类, const 调用节点& 调用, bool 初始化) {
  return 映射(池, 类, std::span<节点* const>(调用.参数.begin(), 调用.参数.size()),
              调用.有命名参数 ? &调用.命名参数 : nullptr, 调用.行, 初始化);
}

std::vector<节点*> 构造参数(节点池& 池, const 结构体记录& 类, std::span<节点* const> 参数, int 行, bool 初始化) {
  return 映射(池, 类, 参数, nullptr, 行, 初始化);
}

}  // namespace 类绑定
