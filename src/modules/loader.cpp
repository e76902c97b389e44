/*
 * Moves parsed declarations into module records and builds the name tables that lookups use. 填入
 * points a record at the declarations of a parsed source; 装载表 then checks them and enters
 * functions, structs and interfaces by name, so it must run after 填入. Structs and interfaces also
 * take 8-byte global slots from one shared counter. Failures are thrown as 编译错误 with a line
 * number, and 模块化编译错 can add the module's path afterwards.
 */
#include "modules/loader.h"

#include <cstdio>

#include "frontend/builtin_names.h"
#include "modules/messages.h"
#include "support/compile_error.h"
#include "support/console.h"

namespace 消息 = 载入消息;

namespace 骨架 {

void 报错(int 行, std::string_view 消息) {
  throw 编译错误("第 " + std::to_string(行) + " 行: " + std::string(消息));
}

void 模块报错(std::string_view 路径, int 行, std::string_view 消息) {
  throw 编译错误("模块「" + std::string(路径) + "」第 " + std::to_string(行) + " 行: " + std::string(消息));
}

bool 是声明语句(const 节点* s) {
  if (s->种 != 节点种::IDXASSIGN) return false;
  const auto* x = s->as<索引赋值节点>();
  return x->类方法赋值 || x->静态初始化;
}

}  // namespace 骨架

namespace {

// The table without overload grouping: each name once.
void 默认整理(载入模块& 模块) {
  for (函数记录* f : 模块.函数) {
    f->模块 = 模块.名;
    if (模块.函数表.含(f->名)) 骨架::报错(f->行, 消息::函数重复定义(f->名));
    模块.函数表.置(f->名, f);
  }
}


}  // namespace

// Without a caller's counter, slots are numbered from the loader's own; the other constructor
// advances the caller's variable by reference.
模块载入器::模块载入器(后端目标 目标, std::string 源路径, std::shared_ptr<模块记录> 程序)
    : 模块载入器(目标, std::move(源路径), std::move(程序), 自有全局槽_) {}

模块载入器::模块载入器(后端目标 目标, std::string 源路径, std::shared_ptr<模块记录> 程序, int64_t& 全局槽)
    : 目标(目标),
      源路径(std::move(源路径)),
      程序(std::move(程序)),
      当前模块(&空模块_),
      全局槽(全局槽),
      写警告(写标准错误行) {}

void 模块载入器::释放() {
  模块表 = {};
  模块序 = {};
  已载 = {};
  隐式模块 = {};
  当前模块 = &空模块_;
  当前类 = nullptr;
  // The tables hold raw pointers into these modules, so they are emptied first.
  所有模块_.clear();
  程序.reset();
}

载入模块& 模块载入器::新模块(std::string 名, std::string 路径) {
  auto m = std::make_unique<载入模块>();
  m->名 = std::move(名);
  m->路径 = std::move(路径);
  // Each module is held by pointer, so returned references stay valid when the vector grows.
  所有模块_.push_back(std::move(m));
  return *所有模块_.back();
}

// The parsed declarations into the record (the records stay in 源).
void 模块载入器::填入(载入模块& 模块, const std::shared_ptr<模块记录>& 源, bool 含导入) {
  // Sharing ownership keeps the records alive for the raw pointers taken below.
  模块.源 = 源;
  模块.函数.clear();
  for (函数记录& f : 源->函数) 模块.函数.push_back(&f);
  模块.结构体.clear();
  for (结构体记录& s : 源->结构体) 模块.结构体.push_back(&s);
  模块.接口.clear();
  for (auto& [名, i] : 源->接口) 模块.接口.push_back(&i);
  模块.语句 = 源->语句;
  模块.取址名 = &源->取址名;
  if (含导入)
    for (const 引入记录& r : 源->引入) 模块.导入.push_back({&r, {}});
}

void 模块载入器::装载表(载入模块& 模块) {
  装函数表(模块);
  装结构体表(模块);
  装接口表(模块);
}

void 模块载入器::装函数表(载入模块& 模块) {
  for (const 函数记录* f : 模块.函数) {
    // Only standard-library modules may define a function under a builtin's name or alias.
    if (!模块.是标准库() && (内置名::是内置名(f->名) || !内置名::别名(f->名).empty()))
      骨架::报错(f->行, 消息::内置不可重定义(f->名));
    // Checked first, which keeps the pairwise comparison below to at most 2016 pairs.
    if (f->参数.size() > 64) 骨架::报错(f->行, 消息::参数过多(f->名));
    for (size_t i = 0; i < f->参数.size(); ++i)
      for (size_t j = i + 1; j < f->参数.size(); ++j)
        if (f->参数[i] == f->参数[j]) 骨架::报错(f->行, 消息::参数重复(f->名, f->参数[i]));
  }
  (钩子.整理 ? 钩子.整理 : 默认整理)(模块);
}

void 模块载入器::装结构体表(载入模块& 模块) {
  for (结构体记录* s : 模块.结构体) {
    if (模块.结构体表.含(s->名)) 骨架::报错(s->行, 消息::结构体重复定义(s->名));
    s->模块 = 模块.名;
    s->严格 = 模块.严格;
    s->模板偏 = 分配全局8();
    模块.结构体表.置(s->名, s);
  }
}

void 模块载入器::装接口表(载入模块& 模块) {
  for (接口记录* i : 模块.接口) {
    if (模块.接口表.含(i->名)) 骨架::报错(i->行, 消息::接口重复定义(i->名));
    i->模块 = 模块.名;
    i->模板偏 = 分配全局8();
    模块.接口表.置(i->名, i);
  }
}

int64_t 模块载入器::分配全局8() {
  // Returns the old offset: from 16, two calls give 16 and 24 and leave 32.
  const int64_t o = 全局槽;
  全局槽 = o + 8;
  return o;
}

std::string 模块载入器::模块化编译错(const 函数记录& 函数, const std::string& 错误) const {
  if (函数.模块.empty()) return 错误;
  载入模块* const* m = 模块表.找(函数.模块);
  if (!m) return 错误;
  // The runtime module's lines count in the text that was compiled, which
  // its debug path names (the embedded text has no path of its own).
  const std::string& 路径 = (*m)->调试路径 ? *(*m)->调试路径 : (*m)->路径;
  // Only text starting with "第 " gets the prefix; errors from 模块报错 already name their module and
  // pass unchanged.
  if (路径.empty() || !错误.starts_with("第 ")) return 错误;
  return 消息::模块前缀(路径) + 错误;
}

