// Declarations: parameter lists and type names, classes (header, body,
// class-table entry, initialisers, method installation, factory), named
// construction, struct field checks and interfaces.
#include <algorithm>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/parser_messages.h"

namespace 消息 = 语法消息;

namespace {
constexpr size_t 参数上限 = 64;
constexpr int 继承上限 = 128;

bool 静态可省初值(std::string_view t) {
  static constexpr std::string_view 表[] = {"整数", "数值", "浮点", "布尔", "字符串",
                                            "数组", "字典", "空值", "任意"};
  for (std::string_view s : 表)
    if (s == t) return true;
  return false;
}

}  // namespace

// ------------------------------------------------- parameters and types

// 模式 0: no defaults (methods, signatures); 1: constant defaults in order
// (top-level functions); 2: any default (初始化).  With 有接收者 the implicit
// receiver 本 counts as an earlier parameter name.
语法器::形参表 语法器::解析形参(int 模式, bool 有接收者) {
  形参表 r;
  bool 见过默认 = false;
  size_t 名起 = 文暂存_.size(), 型起 = 型暂存_.size(), 默起 = 暂存_.size();
  if (!是种(词种::RP)) {
    for (;;) {
      bool 变 = 接受(词种::OP_STAR);
      const 词元& 名词 = 期望(词种::IDENT, "参数名");
      bool 重复 = 有接收者 && 名词.值 == "本";
      for (size_t i = 名起; i < 文暂存_.size(); ++i)
        if (文暂存_[i] == 名词.值) 重复 = true;
      if (重复) 报错(名词.位, 消息::参数重复(名词.值));
      文暂存_.push_back(存(名词.值));
      文本 类型 = 参数类型名();
      if (变) {
        r.变参 = true;
        r.变参元素类型 = 类型;
        型暂存_.push_back(存("数组"));
        暂存_.push_back(nullptr);
        if (!是种(词种::RP)) 报错此处(消息::变参须最后);
        break;
      }
      型暂存_.push_back(类型);
      if (接受(词种::OP_ASSIGN)) {
        if (模式 == 0) 报错(名词.位, 消息::方法无默认参数);
        节点* d = 解析表达式();
        if (模式 == 1 && !是常量默认(d)) 报错(名词.位, 消息::默认值须常量);
        暂存_.push_back(d);
        见过默认 = true;
      } else {
        if (模式 == 1 && 见过默认) 报错(名词.位, 消息::默认后必填);
        暂存_.push_back(nullptr);
      }
      if (!接受(词种::COMMA)) break;
    }
  }
  期望(词种::RP, ")");
  if (文暂存_.size() - 名起 > 参数上限) 报错此处(消息::函数参数过多);
  r.参数 = 收文列(文暂存_, 名起);
  r.类型 = 收文列(型暂存_, 型起);
  r.默认 = 收列(默起);
  return r;
}

// A type name at the cursor: an identifier, module.identifier, or "函数" for
// the function keyword; empty (nothing consumed) for any other token.
文本 语法器::参数类型名() {
  if (是种(词种::IDENT)) {
    std::string_view t = 前进().值;
    if (接受(词种::DOT)) return 接文(接文(t, "."), 期望(词种::IDENT, "模块内的类型名").值);
    return 存(t);
  }
  if (接受(词种::KW_FUNC)) return 存("函数");
  return {};
}

// ------------------------------------------------------------- class body

方法记录 语法器::解析方法() {
  方法记录 m;
  m.行 = 前进().行;
  const 词元& 名词 = 期望(词种::IDENT, "方法名");
  m.初始化 = 名词.值 == "初始化";
  期望(词种::LP, "(");
  形参表 形 = 解析形参(m.初始化 ? 2 : 0, true);
  if (接受(词种::RETARROW)) {
    m.返回类型 = 参数类型名();
    if (m.返回类型.empty()) 报错此处(消息::箭头后需类型);
  }
  if (!m.返回类型.empty() && !是种(词种::COLON)) 报错此处(消息::返回类型后冒号);
  接受(词种::COLON);
  m.块 = 解析块();
  if (m.初始化 && 有返回值(m.块)) 报错(名词.位, 消息::初始化不能返回值);
  if (m.初始化 && !m.返回类型.empty()) 报错(名词.位, 消息::初始化不能有返回类型);
  if (形.参数.size() + 1 > 参数上限) 报错(名词.位, 消息::类方法参数过多);
  m.名 = 存(名词.值);
  m.位 = 名词.位;
  m.用户参数 = 形.参数;
  m.用户类型 = 形.类型;
  m.参数 = 池_->前加(存("本"), 形.参数);
  m.参数类型 = 池_->前加(文本{}, 形.类型);
  m.默认 = 形.默认;
  m.变参 = 形.变参;
  m.变参元素类型 = 形.变参元素类型;
  return m;
}

// One attribute field, the name already consumed: its type and default,
// recorded among the class's own fields and placed in the layout (an
// inherited name keeps its place and takes the new default).
void 语法器::解析类字段(文本 类名, const 词元& 名词, size_t 继承数) {
  类工作区& c = 类区_;
  std::string_view 名 = 名词.值;
  for (文本 f : c.自身字段)
    if (f == 名) 报错(名词.位, 消息::属性重复(类名, 名));
  文本 类型;
  if (是种(词种::IDENT) && 当前().值 != "属性") {
    类型 = 参数类型名();
  } else if (接受(词种::KW_FUNC)) {
    类型 = 存("函数");
  }
  节点* d = 接受(词种::OP_ASSIGN) ? 解析表达式() : 零值节点(*池_, 类型, 名词.行);
  文本 名文 = 存(名);
  c.自身字段.push_back(名文);
  c.自身默认.push_back(d);
  c.自身类型.emplace_back(名文, 类型);
  long 处 = -1;
  if (c.字段.size() <= 16) {
    auto it = std::find(c.字段.begin(), c.字段.end(), 名文);
    if (it != c.字段.end()) 处 = it - c.字段.begin();
  } else {
    if (c.位置.empty())
      for (size_t i = 0; i < c.字段.size(); ++i) c.位置.emplace(c.字段[i], i);
    auto it = c.位置.find(名文);
    if (it != c.位置.end()) 处 = static_cast<long>(it->second);
  }
  if (处 >= 0 && static_cast<size_t>(处) < 继承数) {
    c.默认[处] = d;
    return;
  }
  if (处 >= 0) 报错(名词.位, 消息::属性重复(类名, 名));
  if (!c.位置.empty()) c.位置.emplace(名文, c.字段.size());
  c.字段.push_back(名文);
  c.默认.push_back(d);
}

void 语法器::解析静态字段(std::vector<静态字段记录>& 静态, std::string_view 类名, const 词元& 名词,
                          文本 可见性, bool 常量) {
  std::string_view 名 = 名词.值;
  for (const 静态字段记录& s : 静态)
    if (s.名 == 名) 报错(名词.位, 消息::静态字段重复(类名, 名));
  文本 类型;
  if (是种(词种::IDENT) && 当前().值 != "属性") {
    类型 = 参数类型名();
  } else if (接受(词种::KW_FUNC)) {
    类型 = 存("函数");
  }
  节点* d;
  if (接受(词种::OP_ASSIGN)) {
    d = 解析表达式();
  } else {
    if (常量) 报错此处(消息::静态常量须初始化(名));
    if (类型.empty()) 报错此处(消息::静态变量缺少类型(名));
    if (!静态可省初值(类型)) 报错此处(消息::静态类型无默认(类型));
    d = 零值节点(*池_, 类型, 名词.行);
  }
  静态.push_back(静态字段记录{存(名), 类型, d, 常量, 名词.行, 可见性});
}

// 类 Name [(Parent | (Module.Parent))] [:] and the indented body.  Files the
// class-table entry, the class's struct record, its static initialisation
// and method installation statements, and its constructor factory.
void 语法器::解析类(bool 私有, bool 公共) {
  // ---- header and inheritance
  int 类行 = 前进().行;
  const 词元& 名词 = 期望(词种::IDENT, "类名");
  const 文本 类名 = 存(名词.值);
  文本 父, 父模块;
  if (接受(词种::LP)) {
    父 = 存(期望(词种::IDENT, "父类名").值);
    if (接受(词种::DOT)) {
      父模块 = 父;
      父 = 存(期望(词种::IDENT, "父类名").值);
    }
    期望(词种::RP, ")");
  }
  接受(词种::COLON);
  if (!接受(词种::NL) && !是种(词种::INDENT)) 报错此处(消息::类名后应缩进);
  跳换行();
  if (!是种(词种::INDENT)) 报错此处(消息::类名后应缩进发现(词法器::描述(当前())));
  前进();
  跳换行();

  // The parent's entry is copied: the entries are arena views, and the class
  // table may rehash before this class is filed.
  类表项 父项;
  bool 找到父 = false;
  if (!父.empty() && 父模块.empty()) {
    auto it = 类表_.find(父);
    if (it != 类表_.end()) {
      父项 = it->second;
      找到父 = true;
    }
  }
  int 深度 = (找到父 ? 父项.深度 : 0) + 1;
  if (深度 > 继承上限) 报错(名词.位, 消息::类继承过深);
  类工作区& c = 类区_;
  c.清空();
  c.字段.assign(父项.字段.begin(), 父项.字段.end());
  c.默认.assign(父项.默认.begin(), 父项.默认.end());
  size_t 继承数 = 父项.字段.size();

  // ---- body
  bool 待公共 = false, 待私有 = false;
  int 成员数 = 0;
  while (!是种(词种::DEDENT) && !是种(词种::EOF_)) {
    if (是种(词种::AT)) {
      const 词元& n = 看(1);
      if (n.种 == 词种::IDENT && n.值 == "私有") {
        前进();
        前进();
        if (成员数 == 0 && (是种(词种::NL) || 是种(词种::DEDENT) || 是种(词种::EOF_)))
          私有 = true;
        else
          待私有 = true;
        跳换行();
        continue;
      }
      if (n.种 == 词种::IDENT && n.值 == "公共") {
        前进();
        前进();
        待公共 = true;
        跳换行();
        continue;
      }
      报错此处(消息::类体注解);
    }
    文本 可见 = 存(可见性词(待公共, 待私有));
    const 词元& t = 当前();
    if (t.种 == 词种::KW_FUNC) {
      方法记录 m = 解析方法();
      if (m.初始化)
        for (const 方法记录& 已 : c.方法)
          if (已.初始化) 报错(m.位, 消息::只能一个初始化(类名));
      m.可见性 = 可见;
      c.方法可见.emplace_back(m.名, 可见);
      待公共 = 待私有 = false;
      ++成员数;
      c.方法.push_back(m);
      跳换行();
      continue;
    }
    if (t.种 == 词种::IDENT && t.值 == "静态") {
      前进();
      bool 常 = false;
      if (接受(词种::KW_CONST)) {
        常 = true;
      } else if (!接受(词种::KW_VAR)) {
        if (是种(词种::IDENT) && 当前().值 == "属性")
          前进();
        else
          报错此处(消息::静态后应跟);
      }
      const 词元& 字名 = 期望(词种::IDENT, "静态字段名");
      解析静态字段(c.静态, 类名, 字名, 可见, 常);
    } else {
      const 词元* 字名;
      if (t.种 == 词种::IDENT && t.值 == "属性") {
        前进();
        字名 = &期望(词种::IDENT, "属性名");
      } else if (t.种 == 词种::KW_VAR || t.种 == 词种::KW_CONST) {
        前进();
        字名 = &期望(词种::IDENT, "字段名");
      } else if (t.种 == 词种::IDENT) {
        字名 = &前进();
      } else {
        报错此处(消息::类体成员);
      }
      解析类字段(类名, *字名, 继承数);
      c.字段可见.emplace_back(c.自身字段.back(), 可见);
    }
    待公共 = 待私有 = false;
    ++成员数;
    收语句();
    跳换行();
  }
  接受(词种::DEDENT);

  // ---- the effective initialiser: the class's own 初始化, else the one its
  // parent has in effect
  const 方法记录* 自身初始化 = nullptr;
  for (const 方法记录& m : c.方法)
    if (m.初始化) 自身初始化 = &m;
  类表项 项;
  if (自身初始化) {
    项.有效参数 = 自身初始化->用户参数;
    项.有效默认 = 自身初始化->默认;
    项.有效隐藏 = 接文("__初始化_", 类名);
    项.初始化归属 = 类名;
  } else if (找到父 && !父项.初始化归属.empty()) {
    项.有效参数 = 父项.有效参数;
    项.有效默认 = 父项.有效默认;
    项.有效隐藏 = 父项.有效隐藏;
    项.初始化归属 = 父项.初始化归属;
  }
  文本 工厂 = 项.初始化归属.empty() ? 文本{} : 接文("__构造_", 类名);
  项.字段 = 池_->列自(c.字段);
  项.默认 = 池_->列自(c.默认);
  项.深度 = 深度;
  项.静态字段 = 池_->列自(c.静态);
  类表_.insert_or_assign(类名, 项);

  // ---- the struct record of the class
  结构体记录 r;
  r.名 = 类名;
  r.行 = 类行;
  r.字段 = 项.字段;
  r.私有 = 私有;
  r.公共 = 公共;
  r.可见性 = 存(可见性词(公共, 私有));
  r.是类 = true;
  r.父 = 父;
  r.父模块 = 父模块;
  r.默认 = 项.默认;
  r.自身字段.字段 = 池_->列自(c.自身字段);
  r.自身字段.默认 = 池_->列自(c.自身默认);
  auto 填 = [](有序表<文本>& 表, const std::vector<std::pair<文本, 文本>>& 项) {
    表.预留(项.size());
    for (const auto& [k, v] : 项) 表.置(k, v);
  };
  填(r.自身字段.类型, c.自身类型);
  if (自身初始化) r.初始化定义 = *自身初始化;
  填(r.字段可见性, c.字段可见);
  填(r.方法可见性, c.方法可见);
  r.静态字段 = 项.静态字段;
  r.初始化 = !工厂.empty();
  r.工厂 = 工厂;
  r.初始化参数 = 项.有效参数;
  r.初始化默认 = 项.有效默认;
  r.初始化个数 = static_cast<int>(项.有效参数.size());
  结构体首位_.try_emplace(类名, 模块_.结构体.size());
  模块_.结构体.push_back(std::move(r));

  // ---- static initialisation
  for (const 静态字段记录& s : 项.静态字段) {
    auto* x = 定节点<索引赋值节点>(s.行, 节点种::IDXASSIGN);
    x->静态初始化 = true;
    auto* m = 定节点<成员节点>(s.行, 节点种::MEMBER);
    auto* id = 定节点<字面节点>(s.行, 节点种::IDENT);
    id->值 = 类名;
    m->init = id;
    m->名 = s.名;
    x->cond = m;
    x->init = s.默认;
    模块_.语句.push_back(x);
  }

  // ---- method installation
  for (const 方法记录& m : c.方法) {
    文本 函名 = m.初始化 ? 项.有效隐藏 : m.名;
    索引赋值节点* s = 方法赋值(*池_, 类名, 函名, m.参数, m.块, m.行, false, {}, m.参数类型);
    auto* 函 = s->init->as<箭头节点>();
    函->返回类型 = m.返回类型;
    函->变参 = m.变参;
    函->变参元素类型 = m.变参元素类型;
    if (m.初始化) {
      s->可见性 = 文本{};
      s->类初始化 = 类名;
    } else {
      s->可见性 = m.可见性;
    }
    模块_.语句.push_back(s);
  }

  // ---- constructor factory
  if (工厂.empty()) return;
  函数记录 f;
  f.种 = 函数种::工厂;
  f.名 = 工厂;
  f.行 = 类行;
  f.参数 = 项.有效参数;
  auto* 原始 = 定节点<调用节点>(类行, 节点种::CALL);
  原始->名 = 类名;
  原始->参数 = 项.默认;
  原始->原始构造 = true;
  auto* 变 = 定节点<变量节点>(类行, 节点种::VAR);
  变->名 = 存("__o");
  变->init = 原始;
  变->常量 = false;
  auto* 初始调用 = 定节点<调用节点>(类行, 节点种::CALL);
  初始调用->模块 = 变->名;
  初始调用->名 = 项.有效隐藏;
  size_t 起 = 暂存_.size();
  for (文本 p : 项.有效参数) {
    auto* id = 定节点<字面节点>(类行, 节点种::IDENT);
    id->值 = p;
    暂存_.push_back(id);
  }
  初始调用->参数 = 收列(起);
  auto* 语 = 定节点<表达式语句节点>(类行, 节点种::EXPRSTMT);
  语->init = 初始调用;
  auto* 回 = 定节点<返回节点>(类行, 节点种::RETURN);
  auto* 对象 = 定节点<字面节点>(类行, 节点种::IDENT);
  对象->值 = 变->名;
  回->value = 对象;
  f.体() = 池_->列自<节点*>({变, 语, 回});
  f.私有 = false;
  f.类工厂 = 类名;
  f.公共 = 公共;
  f.可见性 = 存(可见性词(公共, 私有));
  f.sym.名 = 工厂;
  f.sym.参数数 = static_cast<int>(项.有效参数.size());
  加函数(std::move(f));
}

// --------------------------------------------------------- named construction

节点* 语法器::解析命名构造(文本 名, int 行) {
  if (类表_.find(名) != 类表_.end()) {
    期望(词种::LB, "{");
    std::vector<命名参数项> 项;
    if (!是种(词种::RB)) {
      for (;;) {
        if (是种(词种::COMMA)) 报错此处(消息::命名构造多余逗号);
        if (!是种(词种::IDENT) && !是种(词种::STR)) 报错此处(消息::命名构造参数名);
        文本 键 = 存(前进().值);
        for (const 命名参数项& e : 项)
          if (e.键 == 键) 报错此处(消息::命名构造重复参数(键));
        期望(词种::COLON, ":");
        检查命名构造值(键);
        节点* v = 解析表达式();
        项.push_back({键, v});
        if (!接受(词种::COMMA) || 是种(词种::RB)) break;
      }
    }
    期望(词种::RB, "}");
    auto* c = 定节点<调用节点>(行, 节点种::CALL);
    c->名 = 名;
    c->有命名参数 = true;
    c->命名参数 = 池_->列自(项);
    return c;
  }
  auto 首 = 结构体首位_.find(名);
  if (首 == 结构体首位_.end()) 报错此处(消息::命名构造未声明(名));
  const 列<文本> 字段 = 模块_.结构体[首->second].字段;
  // One slot per field on the node scratch stack (values parse above it).
  size_t 槽起 = 暂存_.size();
  暂存_.resize(槽起 + 字段.size(), nullptr);
  size_t 已给起 = 文暂存_.size();
  前进();
  if (!是种(词种::RB)) {
    for (;;) {
      if (是种(词种::COMMA)) 报错此处(消息::命名构造多余逗号);
      if (!是种(词种::IDENT) && !是种(词种::STR)) 报错此处(消息::命名构造字段名(词法器::描述(当前())));
      文本 键 = 前进().值;
      期望(词种::COLON, ":");
      检查命名构造值(键);
      节点* v = 解析表达式();
      auto 处 = std::find(字段.begin(), 字段.end(), 键);
      if (处 == 字段.end()) 报错此处(消息::没有字段(名, 键));
      for (size_t i = 已给起; i < 文暂存_.size(); ++i)
        if (文暂存_[i] == 键) 报错此处(消息::命名构造重复字段(键));
      文暂存_.push_back(键);
      暂存_[槽起 + static_cast<size_t>(处 - 字段.begin())] = v;
      if (!接受(词种::COMMA) || 是种(词种::RB)) break;
    }
  }
  期望(词种::RB, "}");
  文暂存_.resize(已给起);
  for (size_t i = 槽起; i < 暂存_.size(); ++i)
    if (!暂存_[i]) 暂存_[i] = 定节点<布尔节点>(行, 节点种::BOOL);
  auto* c = 定节点<调用节点>(行, 节点种::CALL);
  c->名 = 名;
  c->参数 = 收列(槽起);
  return c;
}

void 语法器::检查命名构造值(std::string_view 键) {
  if (是种(词种::COMMA) || 是种(词种::RB) || 是种(词种::EOF_)) 报错此处(消息::命名构造缺值(键));
}

// ------------------------------------------------------- struct field checks

void 语法器::检查结构体字段类型(bool 花括号) {
  const 词元& t = 当前();
  if (t.种 == 词种::KW_FUNC || (t.种 == 词种::IDENT && !花括号)) {
    if (花括号)
      报错(t.位, 消息::接({消息::结构体字段不写类型, 消息::花括号提示}));
    报错(t.位, 消息::结构体字段不写类型);
  }
}

void 语法器::检查结构体字段类型名(const 词元& 名词) {
  static constexpr std::string_view 类型名[] = {"整数", "数值", "浮点", "字符串", "布尔", "数组",
                                                "字典", "通道", "套接字", "指针", "空值"};
  for (std::string_view s : 类型名)
    if (s == 名词.值) 报错(名词.位, 消息::结构体字段类型名);
}

// ---------------------------------------------------------------- interfaces

int 语法器::接口方法位(const std::vector<接口方法记录>& 方法, std::string_view 名) {
  for (size_t i = 0; i < 方法.size(); ++i)
    if (方法[i].名 == 名) return static_cast<int>(i);
  return -1;
}

void 语法器::解析接口(bool 私有, bool 公共) {
  int 行 = 前进().行;
  const 词元& 名词 = 期望(词种::IDENT, "接口名");
  if (模块_.接口.含(名词.值)) 报错(名词.位, 消息::接口重复(名词.值));
  std::vector<接口方法记录> 方法;
  std::vector<文本> 父;
  if (接受(词种::LP)) {
    for (;;) {
      const 词元& p = 期望(词种::IDENT, "父接口名");
      const 接口记录* 父记录 = 模块_.接口.找(p.值);
      if (!父记录) 报错(p.位, 消息::父接口未声明(p.值));
      for (const 接口方法记录& m : 父记录->方法)
        if (接口方法位(方法, m.名) < 0) 方法.push_back(m);
      父.push_back(存(p.值));
      if (!接受(词种::COMMA)) break;
    }
    期望(词种::RP, ")");
  }
  int 深度 = 1;
  for (文本 p : 父) 深度 = std::max(深度, 模块_.接口.找(p)->深度 + 1);
  if (深度 > 继承上限) 报错(名词.位, 消息::接口继承过深);
  接受(词种::COLON);
  if (!接受(词种::NL) && !是种(词种::INDENT)) 报错此处(消息::接口名后应缩进);
  跳换行();
  if (!是种(词种::INDENT)) 报错此处(消息::接口名后应缩进发现(词法器::描述(当前())));
  前进();
  跳换行();
  std::vector<文本> 体内名;
  while (!是种(词种::DEDENT) && !是种(词种::EOF_)) {
    if (是种(词种::AT)) {
      const 词元& n = 看(1);
      if (n.种 != 词种::IDENT || n.值 != "私有") 报错此处(消息::接口体注解);
      前进();
      前进();
      私有 = true;
      收语句();
      跳换行();
      continue;
    }
    解析接口方法(方法, 体内名);
  }
  if (方法.empty()) 报错(名词.位, 消息::接口至少一方法(名词.值));
  接受(词种::DEDENT);
  接口记录 r;
  r.名 = 存(名词.值);
  r.行 = 行;
  r.方法 = 池_->列自(方法);
  r.父 = 池_->列自(父);
  r.深度 = 深度;
  r.私有 = 私有;
  r.公共 = 公共;
  r.可见性 = 存(可见性词(公共, 私有));
  模块_.接口.置(名词.值, std::move(r));
}

void 语法器::解析接口方法(std::vector<接口方法记录>& 方法, std::vector<文本>& 体内名) {
  接受(词种::KW_FUNC);
  if (!是种(词种::IDENT)) 报错此处(消息::接口体成员);
  const 词元& 名词 = 期望(词种::IDENT, "方法名");
  期望(词种::LP, "(");
  形参表 形 = 解析形参(0, false);
  接口方法记录 m;
  m.名 = 存(名词.值);
  m.参数数 = static_cast<int>(形.参数.size());
  if (形.变参) m.参数数 = -m.参数数;
  m.参数类型 = 形.类型;
  m.行 = 名词.行;
  m.变参 = 形.变参;
  m.变参元素类型 = 形.变参元素类型;
  if (接受(词种::RETARROW)) {
    m.返回类型 = 参数类型名();
    if (m.返回类型.empty()) 报错此处(消息::箭头后需类型);
  }
  if (是种(词种::COLON)) 报错此处(消息::接口方法无体);
  if (std::find(体内名.begin(), 体内名.end(), m.名) != 体内名.end())
    报错(名词.位, 消息::接口方法重复(m.名));
  体内名.push_back(m.名);
  int 处 = 接口方法位(方法, m.名);
  if (处 >= 0)
    方法[处] = m;
  else
    方法.push_back(m);
  收语句();
  跳换行();
}
