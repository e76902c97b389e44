// Module-global pre-allocation, shared by both back ends: before any
// function is generated, every top-level declaration of every module in
// load order gets two words of the global area and a binding of kind 全局.
//
// A back end B supplies 模块序, 模块全局, 全局项, 全局槽, 分配全局8(),
// 新绑定() and 报错(行, 消息); its binding type has the fields 类, 偏, 常量,
// 标注名, 行 and 静态节点, and its 绑定类 the member 全局.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "support/abi.h"
#include "frontend/ast.h"
#include "middle/messages.h"
#include "modules/loader.h"

namespace 模块全局区 {

template <class B, class 作用域表T, class 绑定类T>
void 预分配(B& b) {
  b.模块全局.clear();
  for (载入模块* m : b.模块序) {
    作用域表T 表;
    std::unordered_map<std::string_view, bool> 已声明;
    for (节点* s : m->语句) {
      if (s->种 != 节点种::VAR || b.全局项.count(s)) continue;
      auto* v = s->as<变量节点>();
      if (已声明.count(v->名)) b.报错(v->行, 生成消息::重复声明(v->名));
      已声明[v->名] = true;
      if (b.全局槽 + 16 > 生成abi::全局_根区长) b.报错(v->行, 生成消息::全局区满);
      auto* g = b.新绑定();
      g->类 = 绑定类T::全局;
      g->偏 = b.分配全局8();
      b.分配全局8();
      g->常量 = v->常量;
      g->标注名 = v->类型 ? std::string(*v->类型) : std::string();
      g->行 = v->行;
      if (v->常量) g->静态节点 = v->init;
      b.全局项[s] = g;
      表.置(v->名, g);
    }
    b.模块全局[m->名] = std::move(表);
  }
}

}  // namespace 模块全局区
