// Class methods attached from outside a class body, parent classes, the
// inheritance depth, and the visibility rules of strict modules.
#include "modules/loader.h"
#include "modules/messages.h"

namespace 消息 = 载入消息;

// Handles only an assignment of a method to a class named plainly or through a module; other
// shapes, and a class lookup that gives null, return without an error.
void 模块载入器::注册类方法(载入模块& 模块, 节点* 语句) {
  if (语句->种 != 节点种::IDXASSIGN) return;
  const auto* s = 语句->as<索引赋值节点>();
  if (!s->类方法赋值 || !s->cond || s->cond->种 != 节点种::MEMBER) return;
  const auto* 目标 = s->cond->as<成员节点>();
  const 节点* 类式 = 目标->init;
  结构体记录* 类 = nullptr;
  if (类式 && 类式->种 == 节点种::MEMBER) {
    const auto* m = 类式->as<成员节点>();
    if (m->init && m->init->种 == 节点种::IDENT)
      类 = 找限定结构体(m->init->as<字面节点>()->值, m->名, s->行);
  } else if (类式 && 类式->种 == 节点种::IDENT) {
    类 = 找结构体(类式->as<字面节点>()->值);
  }
  if (!类) return;
  if (类->严格 && 类->模块 != 模块.名 && 类->可见性 != "公共") 骨架::报错(s->行, 消息::跨模块类方法);
  // An unmarked method is stored with empty text, not left out, so 成员可见性检查 still finds it declared
  // on this class.
  类->方法可见性.置(目标->名, s->可见性.value_or(文本{}));
}

void 模块载入器::解析父类(载入模块& 模块, 结构体记录& 类) {
  if (类.父.empty()) return;
  if (类.父模块.empty()) {
    if (结构体记录* const* p = 模块.结构体表.找(类.父)) {
      类.父结构 = *p;
      return;
    }
  }
  // A qualified parent uses the named module; an unqualified one that is not local needs a
  // selective import, which 只 maps to its source module.
  载入模块* 源 = nullptr;
  if (!类.父模块.empty()) {
    源 = 模块引用(类.父模块);
  } else if (const std::string* 名 = 模块.只.找(类.父); 名 && !名->empty()) {
    if (载入模块* const* m = 模块表.找(*名)) 源 = *m;
  }
  if (!源) 骨架::报错(类.行, 消息::父类未声明(类.父));
  结构体记录* const* p = 源->结构体表.找(类.父);
  if (!p) 骨架::报错(类.行, 消息::模块无类(源->名, 类.父));
  if (!(*p)->严格 || (*p)->可见性 != "公共") 骨架::报错(类.行, 消息::跨模块父类(源->名, 类.父));
  类.父结构 = *p;
}

void 模块载入器::检查继承深度(载入模块& 模块, 结构体记录& 类) {
  int 深 = 1;
  // The class itself counts as 1, so 127 ancestors pass and the 128th throws; a looping parent
  // chain therefore ends here too.
  for (const 结构体记录* c = 类.父结构; c; c = c->父结构)
    if (++深 > 128) 骨架::模块报错(模块.路径, 类.行 ? 类.行 : 1, 消息::继承过深);
}

void 模块载入器::可见性检查(const 载入模块& 定义模块, std::string_view 可见性, std::string_view 名,
                           int 行) const {
  if (!定义模块.严格 || 定义模块.名 == 当前模块->名) return;
  if (可见性 != "公共") 骨架::报错(行, 消息::未标注公共(定义模块.名, 名));
}

void 模块载入器::成员可见性检查(const 结构体记录* 类, std::string_view 成员, int 行) const {
  if (!类 || !类->是类) return;
  const 结构体记录* 声明 = nullptr;
  int 数 = 0;
  // The nearest class that lists the member decides, even if an ancestor marks the same name
  // differently.
  for (const 结构体记录* c = 类; c && 数 < 128; c = c->父结构, ++数)
    if (c->字段可见性.含(成员) || c->方法可见性.含(成员)) {
      声明 = c;
      break;
    }
  if (!声明 || !声明->严格) return;
  const 文本* 词 = 声明->字段可见性.找(成员);
  if (!词) 词 = 声明->方法可见性.找(成员);
  const 文本 可见性 = 词 ? *词 : 文本();
  if (可见性 == "公共") return;
  if (可见性 == "私有") {
    // Private access needs the declaring class itself, matched by name and module; a subclass is
    // refused.
    if (当前类 && 当前类->名 == 声明->名 && 当前类->模块 == 声明->模块) return;
    骨架::报错(行, 消息::私有成员(声明->名, 成员));
  }
  if (当前模块->名 == 声明->模块) return;
  骨架::报错(行, 消息::成员未公共(声明->名, 成员));
}
