// Temporary module loading until the module loader is in the tree: the
// runtime text as the module "#原生运行时" and the main file alone.
#include <algorithm>

#include "backend/x86/backend.h"
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "middle/messages.h"
#include "support/compile_error.h"
#include "support/embedded.h"

namespace x86 {

namespace {

函数项 项自(const 函数记录& r, const std::string& 模块) {
  函数项 f;
  f.名 = std::string(r.名);
  f.模块 = 模块;
  f.行 = r.行;
  for (文本 p : r.参数) f.参数.emplace_back(p);
  for (文本 t : r.参数类型) f.参数类型.emplace_back(t);
  f.参数默认.assign(r.参数默认.begin(), r.参数默认.end());
  f.返回类型 = std::string(r.返回类型);
  f.变参 = r.变参;
  f.体.assign(r.体.begin(), r.体.end());
  f.私有 = r.私有;
  return f;
}

}  // namespace

后端模块* 原生x86后端::载入运行时() {
  std::string 全;
  bool 首 = true;
  for (const 嵌入文本& t : 嵌入文本列表()) {
    if (!t.路径.starts_with("runtime/") || !t.路径.ends_with(".tk")) continue;
    if (!首) 全 += "/*#tkrt-shard-boundary#*/\n";
    首 = false;
    全.append(t.内容);
    if (!全.empty() && 全.back() != '\n') 全 += '\n';
  }
  后端模块& m = 新模块("#原生运行时");
  m.标准库 = true;
  m.解析 = 语法器::解析(词法器::词法(全), 全);
  for (const 函数记录& r : m.解析.函数) {
    函数项* f = &函数存.emplace_back(项自(r, m.名));
    m.函数.push_back(f);
    if (!m.函数表.count(f->名)) m.函数序名.push_back(f->名);
    m.函数表[f->名] = f;
  }
  for (const 结构体记录& s : m.解析.结构体) {
    m.结构体.push_back(&s);
    m.结构体表[std::string(s.名)] = &s;
    m.结构体序名.emplace_back(s.名);
  }
  m.语句 = m.解析.语句;
  // the runtime class functions become functions "#运行时静态.名" of the module
  for (节点* s : m.语句) {
    if (s->种 != 节点种::IDXASSIGN) continue;
    auto* a = s->as<索引赋值节点>();
    if (!a->静态方法 || !a->cond || a->cond->种 != 节点种::MEMBER || !a->init || a->init->种 != 节点种::LAMBDA) continue;
    auto* mem = a->cond->as<成员节点>();
    if (!mem->init || mem->init->种 != 节点种::IDENT || mem->init->as<字面节点>()->值 != "原生运行时") continue;
    auto* lam = a->init->as<箭头节点>();
    函数项* f = &函数存.emplace_back();
    f->名 = "#运行时静态." + std::string(mem->名);
    f->模块 = m.名;
    f->行 = a->行;
    for (文本 p : lam->参数) f->参数.emplace_back(p);
    for (文本 t : lam->参数类型) f->参数类型.emplace_back(t);
    f->返回类型 = lam->返回类型 ? std::string(*lam->返回类型) : std::string();
    f->变参 = lam->变参;
    if (lam->init && lam->init->种 == 节点种::BLOCK) {
      for (节点* b : lam->init->as<块节点>()->body) f->体.push_back(b);
    }
    f->私有 = true;
    m.函数表[f->名] = f;
  }
  模块表[m.名] = &m;
  return &m;
}

后端模块* 原生x86后端::载入模块树() {
  if (!程序.引入.empty()) 报错(程序.引入[0].行, "原生后端暂不支持语句「引入」");
  后端模块& m = 新模块("主");
  m.入口 = true;
  m.路径 = 源路径;
  m.严格 = 程序.严格;
  for (const 函数记录& r : 程序.函数) {
    函数项* f = &函数存.emplace_back(项自(r, m.名));
    m.函数.push_back(f);
    if (!m.函数表.count(f->名)) m.函数序名.push_back(f->名);
    m.函数表[f->名] = f;
  }
  for (const 结构体记录& s : 程序.结构体) {
    m.结构体.push_back(&s);
    m.结构体表[std::string(s.名)] = &s;
    m.结构体序名.emplace_back(s.名);
  }
  m.语句 = 程序.语句;
  模块表[m.名] = &m;
  模块序.push_back(&m);
  return &m;
}

const 函数项* 原生x86后端::找入口主(后端模块* 主) {
  const 函数项* M = nullptr;
  const 函数项* Z = nullptr;
  for (const 函数项* f : 主->函数) {
    if (f->名 == "main") M = f;
    if (f->名 == "主函数") Z = f;
  }
  if (M && Z) 报错(Z->行, 生成消息::入口冲突);
  const 函数项* e = M ? M : Z;
  if (!e) return nullptr;
  for (const 节点* s : 主->语句) {
    bool 方法 = s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值;
    if (!方法 && s->种 != 节点种::DECORATE && s->种 != 节点种::VAR) return nullptr;
  }
  if (!e->参数.empty()) 报错(e->行, 生成消息::入口有参数(e->名));
  return e;
}

}  // namespace x86
