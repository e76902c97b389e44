// Names as code generation sees them from the current module: module
// references, plain names (own declarations, selective imports, then the
// implicit standard-library modules) and module-qualified names.
#include "modules/loader.h"
#include "modules/messages.h"

namespace 消息 = 载入消息;

namespace {

// The plain lookup shared by functions, structs and interfaces.
template <class R>
R* 平查(const 模块载入器& 载, std::string_view 名, 有序表<R*> 载入模块::*表) {
  const 载入模块& 当前 = *载.当前模块;
  if (R* const* r = (当前.*表).找(名)) return *r;
  // A selective import binds the name to one module. If that module's table lacks it the answer is
  // null, and the implicit modules are not tried.
  if (const std::string* 来源 = 当前.只.找(名); 来源 && !来源->empty()) {
    载入模块* const* m = 载.模块表.找(*来源);
    if (!m) return nullptr;
    R* const* r = ((*m)->*表).找(名);
    return r ? *r : nullptr;
  }
  // A private match does not end the search; a later implicit module may still supply the name.
  for (const std::string& k : 载.隐式模块) {
    载入模块* const* m = 载.模块表.找(k);
    if (!m) continue;
    R* const* r = ((*m)->*表).找(名);
    if (r && !(*r)->私有) return *r;
  }
  return nullptr;
}

// The result has at least one piece: "甲.乙" gives 甲 and 乙, "甲" gives itself, and "甲." gives 甲 and
// an empty piece. The pieces are views into s and live no longer than its text.
std::vector<std::string_view> 按点分(std::string_view s) {
  std::vector<std::string_view> r;
  size_t 起 = 0;
  for (;;) {
    size_t i = s.find('.', 起);
    r.push_back(s.substr(起, i == std::string_view::npos ? std::string_view::npos : i - 起));
    if (i == std::string_view::npos) return r;
    起 = i + 1;
  }
}

}  // namespace

载入模块* 模块载入器::模块引用(std::string_view 名) const {
  if (名.empty()) return nullptr;
  // The module table is asked first, so the name of any loaded module beats an alias spelled the
  // same, even when the current module did not import it.
  if (载入模块* const* m = 模块表.找(名)) return *m;
  // Aliases go before default references, and the first non-empty entry decides, even if its
  // module is absent from the table.
  for (const 有序表<std::string>* 表 : {&当前模块->别名, &当前模块->默认引用}) {
    const std::string* 目标 = 表->找(名);
    if (!目标 || 目标->empty()) continue;
    载入模块* const* m = 模块表.找(*目标);
    return m ? *m : nullptr;
  }
  return nullptr;
}

函数记录* 模块载入器::找函数(std::string_view 名) const { return 平查(*this, 名, &载入模块::函数表); }

bool 模块载入器::有运行时函数(std::string_view 名) const {
  载入模块* const* m = 模块表.找("#原生运行时");
  return m && (*m)->函数表.找(名);
}
结构体记录* 模块载入器::找结构体(std::string_view 名) const { return 平查(*this, 名, &载入模块::结构体表); }
接口记录* 模块载入器::找接口(std::string_view 名) const { return 平查(*this, 名, &载入模块::接口表); }

// Null means an unknown module or a missing name. A name that exists but may not be used from 当前模块
// raises an error instead, so callers can tell the cases apart.
函数记录* 模块载入器::找限定函数(std::string_view 引用, std::string_view 名, int 行) const {
  载入模块* m = 模块引用(引用);
  if (!m) return nullptr;
  函数记录* const* r = m->函数表.找(名);
  if (!r) return nullptr;
  可见性检查(*m, (*r)->可见性, 名, 行);
  if ((*r)->私有 && m->名 != 当前模块->名) 骨架::报错(行, 消息::私有函数调用(引用, 名));
  return *r;
}

结构体记录* 模块载入器::找限定结构体(std::string_view 引用, std::string_view 名, int 行) const {
  载入模块* m = 模块引用(引用);
  if (!m) return nullptr;
  结构体记录* const* r = m->结构体表.找(名);
  if (!r) return nullptr;
  可见性检查(*m, (*r)->可见性, 名, 行);
  if ((*r)->私有 && m->名 != 当前模块->名) 骨架::报错(行, 消息::私有结构体使用(引用, 名));
  return *r;
}

接口记录* 模块载入器::找限定接口(std::string_view 引用, std::string_view 名, int 行) const {
  载入模块* m = 模块引用(引用);
  if (!m) return nullptr;
  接口记录* const* r = m->接口表.找(名);
  if (!r) return nullptr;
  可见性检查(*m, (*r)->可见性, 名, 行);
  if ((*r)->私有 && m->名 != 当前模块->名) 骨架::报错(行, 消息::私有接口使用(引用, 名));
  return *r;
}

结构体记录* 模块载入器::找类型结构体(std::string_view 类型, int 行) const {
  std::vector<std::string_view> 片 = 按点分(类型);
  // Only exactly two pieces count as module and class. "甲.乙.丙" has three and goes whole to the
  // plain lookup.
  return 片.size() == 2 ? 找限定结构体(片[0], 片[1], 行) : 找结构体(类型);
}

接口记录* 模块载入器::找类型接口(std::string_view 类型, int 行) const {
  std::vector<std::string_view> 片 = 按点分(类型);
  return 片.size() == 2 ? 找限定接口(片[0], 片[1], 行) : 找接口(类型);
}

// The returned reference is always bound, because 报错 does not return.
函数记录& 模块载入器::查函数(std::string_view 名, int 行) const {
  函数记录* f = 找函数(名);
  if (!f) 骨架::报错(行, 消息::未定义函数(名));
  return *f;
}

函数记录& 模块载入器::查限定函数(std::string_view 引用, std::string_view 名, int 行) const {
  // The AArch64 back end names an unknown module as such; the x86-64 back
  // end reports it as a module without that function.
  if (目标 == 后端目标::a64 && !模块引用(引用)) 骨架::报错(行, 消息::未定义模块(引用));
  函数记录* f = 找限定函数(引用, 名, 行);
  if (!f) 骨架::报错(行, 消息::模块无函数(引用, 名));
  return *f;
}
