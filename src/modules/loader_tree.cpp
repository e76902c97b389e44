// The module tree of a main program: the main module, the five implicit
// standard-library modules, every module reached through imports (breadth
// first, each file once), then the class pass, the inheritance depth, import
// cycles and class lowering.
#include <algorithm>

#include "modules/loader.h"
#include "modules/messages.h"
#include "modules/reader.h"
#include "modules/resolve.h"
#include "support/compile_error.h"
#include "support/fs.h"

namespace 消息 = 载入消息;

namespace {
// The order matters: each key is appended to 隐式模块 in this sequence and plain lookups scan that
// list from the front, so a public name found in two of these modules resolves to the earlier one.
constexpr std::string_view 隐式名[] = {"字符串", "编码", "容器", "数学", "摘要"};
}

载入模块& 模块载入器::载入模块树() {
  载入模块& 主 = 新模块(std::string(骨架::模块名自(源路径)), 源路径);
  填入(主, 程序, true);
  主.严格 = 程序->严格 || 骨架::是包模块(源路径);
  主.入口 = true;
  装载表(主);
  模块表.置(主.名, &主);
  模块序.push_back(&主);
  // Falls back to the path as written when it cannot be resolved. An import whose key equals this
  // one gets the main module instead of a second copy.
  已载.置(真实路径(源路径).value_or(源路径), 主.名);

  载入隐式标准库();

  // The size is read again on each turn because 处理引入 appends newly found modules to 模块序. An
  // iterator or a saved size would break or miss them.
  for (size_t i = 0; i < 模块序.size(); ++i) {
    载入模块* m = 模块序[i];
    当前模块 = m;
    for (导入项& 项 : m->导入) 处理引入(*m, 项);
  }

  // Starts only after every module is loaded, so a class may name a parent declared in a module
  // that comes later in the order.
  for (载入模块* m : 模块序) {
    当前模块 = m;
    for (节点* s : m->语句) 注册类方法(*m, s);
    for (结构体记录* c : m->结构体) 解析父类(*m, *c);
  }
  // A separate pass, since a chain of parents can cross into modules whose own parents the
  // previous loop had not yet resolved.
  for (载入模块* m : 模块序) {
    当前模块 = m;
    for (结构体记录* c : m->结构体) 检查继承深度(*m, *c);
  }

  骨架::_检测循环导入(*this, 主);

  if (钩子.准备)
    for (载入模块* m : 模块序) 钩子.准备(*m);
  if (钩子.完善)
    for (载入模块* m : 模块序)
      for (结构体记录* c : m->结构体) 钩子.完善(*this, *c);
  return 主;
}

void 模块载入器::载入隐式标准库() {
  for (std::string_view 名 : 隐式名) {
    // The prefix leaves the plain name free: a program's own 数学 can be registered beside #隐式数学.
    const std::string 键 = "#隐式" + std::string(名);
    if (std::find(隐式模块.begin(), 隐式模块.end(), 键) != 隐式模块.end()) continue;
    if (载入模块* const* 已有 = 模块表.找(名); 已有 && !(*已有)->入口) {
      // A module of that plain name serves as the implicit module.
      隐式模块.emplace_back(名);
      continue;
    }
    const std::string 源码 = 骨架::_标准库源(名);
    if (源码.empty()) throw 编译错误(消息::缺少隐式模块(名));
    const std::string 路径 = "#内嵌/标准库/" + std::string(名) + ".tk";
    std::shared_ptr<模块记录> 记录 = 骨架::_读模块文本(源码, 路径);
    载入模块& m = 新模块(键, 路径);
    m.标准库 = true;
    填入(m, 记录, true);
    装载表(m);
    模块表.置(键, &m);
    已载.置(路径, 键);
    模块序.push_back(&m);
    隐式模块.push_back(键);
  }
}

void 模块载入器::处理引入(载入模块& 导入方, 导入项& 项) {
  const 引入记录& 记 = *项.记录;
  const 骨架::引入解析 R = 骨架::_解析引入(导入方.路径, 记.路径);
  if (!R.找到) 骨架::模块报错(导入方.路径, 记.行, 消息::无法打开引入(记.路径));

  载入模块* 目标模块 = nullptr;
  if (const std::string* 已名 = 已载.找(R.键)) {
    目标模块 = *模块表.找(*已名);
  } else {
    std::shared_ptr<模块记录> 记录 =
        R.内嵌.empty() ? 骨架::读模块(R.键) : 骨架::_读模块文本(R.内嵌, R.键);
    std::string 名(骨架::模块名自(R.路径));
    if (!骨架::是模块名(名)) 骨架::模块报错(导入方.路径, 记.行, 消息::模块名非法(名));
    if (!R.模块名.empty()) 名 = R.模块名;
    // Reached only for a key not yet loaded, so a hit means two different files share one name,
    // such as a/工具.tk and b/工具.tk.
    if (载入模块* const* 已有 = 模块表.找(名))
      骨架::模块报错(导入方.路径, 记.行, 消息::模块名重复(名, (*已有)->路径, R.键));
    载入模块& m = 新模块(名, R.键);
    m.标准库 = R.标准库;
    // A package module is strict by itself; a standard-library module never is.
    m.严格 = !R.标准库 && (记录->严格 || 骨架::是包模块(R.键));
    填入(m, 记录, true);
    装载表(m);
    // Registered before its own imports are processed, so a cycle back to this file is found in 已载
    // and the walk ends.
    模块表.置(名, &m);
    已载.置(R.键, 名);
    模块序.push_back(&m);
    目标模块 = &m;
  }
  const 载入模块& T = *目标模块;
  项.目标模块 = T.名;

  const 文本 别名 = 记.别名.value_or(文本{});
  if (!别名.empty()) {
    if (导入方.别名.含(别名)) 骨架::模块报错(导入方.路径, 记.行, 消息::别名重复(别名));
    导入方.别名.置(别名, T.名);
  } else {
    导入方.默认引用.置(骨架::模块名自(记.路径), T.名);
  }

  if (!记.只) return;
  for (文本 n : *记.只) {
    函数记录* const* f = T.函数表.找(n);
    结构体记录* const* s = T.结构体表.找(n);
    接口记录* const* i = T.接口表.找(n);
    if (!f && !s && !i) 骨架::模块报错(导入方.路径, 记.行, 消息::无可引入(T.名, n));
    if (T.严格) {
      if (f) 可见性检查(T, (*f)->可见性, n, 记.行);
      if (s) 可见性检查(T, (*s)->可见性, n, 记.行);
      if (i) 可见性检查(T, (*i)->可见性, n, 记.行);
    }
    if (f && (*f)->私有) 骨架::模块报错(导入方.路径, 记.行, 消息::私有函数不能选择(T.名, n));
    if (s && (*s)->私有) 骨架::模块报错(导入方.路径, 记.行, 消息::私有结构体不能选择(T.名, n));
    if (i && (*i)->私有) 骨架::模块报错(导入方.路径, 记.行, 消息::私有接口不能选择(T.名, n));
    // Earlier selections count too, so selecting one name twice is a conflict even when both come
    // from the same module.
    if (导入方.函数表.含(n) || 导入方.结构体表.含(n) || 导入方.接口表.含(n) || 导入方.只.含(n))
      骨架::模块报错(导入方.路径, 记.行, 消息::选择冲突(n));
    导入方.只.置(n, T.名);
  }
}
