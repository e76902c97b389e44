// The top-level loop: C blocks, breakpoints, annotations and their rules,
// imports, classes, interfaces, functions (plain, external, decorated,
// top-level class methods), structs and top-level statements.
#include <algorithm>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "frontend/parser_messages.h"

namespace 消息 = 语法消息;

namespace {
// Applied in this file to methods written outside their class, where 本 is counted too.
constexpr size_t 参数上限 = 64;

// Lets 分析 pick out breakpoints before 注解循环, which would otherwise read the word as a decorator
// expression.
bool 是断点词(std::string_view s) { return s == "断点调试" || s == "调试断点" || s == "breakpoint"; }

std::vector<std::string> 转串(const std::vector<文本>& v) {
  std::vector<std::string> r;
  r.reserve(v.size());
  for (文本 s : v) r.emplace_back(s);
  return r;
}
}  // namespace

// Each round handles one construct and ends on the first token after its newlines. C blocks, C
// file references and breakpoints take no annotations and are dealt with first. The finished
// module is moved out of the parser together with the pool that owns its nodes, so one parser
// object serves a single run.
模块记录 语法器::分析() {
  跳换行();
  while (!是种(词种::EOF_)) {
    const 词元& t = 当前();
    if (t.种 == 词种::CBLOCK) {
      // A C块记录 carries either inline text, as here, or a path, as in 解析C文件引用; the other field
      // stays empty.
      模块_.C块.push_back(C块记录{t.值, std::nullopt, t.行});
      前进();
      跳换行();
      continue;
    }
    if (t.种 == 词种::AT && 看(1).种 == 词种::IDENT) {
      if (看(1).值 == "C" && 看(2).种 == 词种::STR) {
        解析C文件引用();
        continue;
      }
      if (是断点词(看(1).值)) {
        模块_.语句.push_back(解析语句());
        跳换行();
        continue;
      }
    }
    // Reset, collect, check, in this order: without the reset, annotations of the previous
    // construct would carry over to this one.
    重置注解();
    注解循环();
    检查注解规则();
    const 词元& 首 = 当前();
    if (首.种 == 词种::KW_IMPORT) {
      解析引入();
      continue;
    }
    // 类 and 接口 arrive as ordinary identifiers, so a second identifier must follow. `类 = 1` is thus
    // still a statement.
    if (首.种 == 词种::IDENT && 看(1).种 == 词种::IDENT && 首.值 == "类") {
      解析类(注_.私有, 注_.公共);
    } else if (首.种 == 词种::IDENT && 看(1).种 == 词种::IDENT && 首.值 == "接口") {
      解析接口(注_.私有, 注_.公共);
    } else if (首.种 == 词种::KW_FUNC) {
      解析函数声明();
    } else if (首.种 == 词种::KW_STRUCT) {
      解析结构体();
    } else {
      if (首.种 == 词种::IDENT && (首.值 == "私有" || 首.值 == "private") &&
          (看(1).种 == 词种::KW_FUNC || 看(1).种 == 词种::KW_STRUCT))
        报错此处(消息::可见性写注解);
      模块_.语句.push_back(解析语句());
    }
    跳换行();
  }
  模块_.池 = 池_;
  return std::move(模块_);
}

// ------------------------------------------------------------- annotations

void 语法器::重置注解() { 注_ = 待定注解{}; }

// Consumes annotations until a token other than "@" is current. @引入 ends the loop early with the
// import keyword left in place for 分析.
void 语法器::注解循环() {
  while (是种(词种::AT)) {
    const 词元& n = 看(1);
    if (n.种 == 词种::KW_IMPORT) {
      前进();
      注_.在引入 = true;
      return;
    }
    if (n.种 == 词种::IDENT) {
      const std::string& w = n.值;
      if (w == "导出" || w == "export") {
        解析导出注解();
        continue;
      }
      if (w == "外部") {
        解析外部注解();
        continue;
      }
      if (w == "私有" || w == "private" || w == "公共" || w == "public" || w == "装饰器") {
        if (w == "私有" || w == "private") {
          注_.私有 = true;
        } else if (w == "公共" || w == "public") {
          注_.公共 = true;
          // Unlike the flags in 注_, this belongs to the module: a single @公共 sets it and 重置注解 does
          // not clear it.
          模块_.严格 = true;
        } else {
          注_.定义装饰器 = true;
        }
        前进();
        前进();
        跳换行();
        continue;
      }
      if (w == "类方法" || w == "类函数") {
        解析类方法注解();
        continue;
      }
    }
    // A decorator: "@" and one expression, alone on its line.
    前进();
    节点* e = 解析表达式();
    注_.装饰器.push_back(e);
    收语句();
    跳换行();
  }
}

void 语法器::解析导出注解() {
  if (注_.导出) 报错此处(消息::导出重复);
  前进();
  前进();
  期望(词种::LP, "(导出名, 签名)");
  std::string 名 = 期望(词种::STR, "导出名字符串").值;
  期望(词种::COMMA, "导出名与签名之间的逗号");
  std::string 签名 = 期望(词种::STR, "导出签名字符串").值;
  期望(词种::RP, ")");
  注_.导出 = 导出记录{std::move(名), std::move(签名)};
  // Requires the end of the statement, whereas @外部 and @类方法 merely skip newlines and so allow the
  // function on the same line.
  收语句();
  跳换行();
}

void 语法器::解析外部注解() {
  前进();
  前进();
  // The symbol name is optional; when 注_.C名 stays empty, 解析外部函数 uses the function's own name.
  if (接受(词种::LP)) {
    注_.C名 = 期望(词种::STR, "C 符号名").值;
    期望(词种::RP, ")");
  }
  跳换行();
  注_.外部 = true;
}

void 语法器::解析类方法注解() {
  // Read while "@" is still current, because the word is gone after the two steps below.
  注_.类函数 = 看(1).值 == "类函数";
  前进();
  前进();
  期望(词种::LP, "(");
  const 词元& 一 = 期望(词种::IDENT, "类名");
  注_.方法类 = 一.值;
  // Kept so that 归档注解方法 can point at the class name if the class turns out to be undeclared, long
  // after this token was passed.
  注_.方法位 = 一.位;
  if (接受(词种::DOT)) {
    // For m.C the first name was taken as the class; it moves to 方法模块 before C replaces it.
    注_.方法模块 = 注_.方法类;
    注_.方法类 = 期望(词种::IDENT, "类名").值;
  }
  期望(词种::RP, ")");
  跳换行();
}

// The combinations of annotations and the construct after them; the first
// rule that holds is reported at the construct's first token.
void 语法器::检查注解规则() {
  const 词元& t = 当前();
  bool 函数起 = t.种 == 词种::KW_FUNC;
  // An import is not a declaration in this sense, so @私有 before @引入 is refused by the @私有 rule.
  bool 声明起 = 函数起 || t.种 == 词种::KW_STRUCT || (t.种 == 词种::IDENT && (t.值 == "类" || t.值 == "接口"));
  const 待定注解& a = 注_;
  bool 有类 = !a.方法类.empty();
  bool 有装饰 = !a.装饰器.empty();
  if (a.导出 && (!函数起 || a.外部 || 有类 || a.私有 || a.定义装饰器 || 有装饰)) 报错此处(消息::规则导出);
  if (a.外部 && !函数起) 报错此处(消息::规则外部);
  if (有类 && !函数起) 报错此处(消息::规则类方法);
  if (a.私有 && !声明起) 报错此处(消息::规则私有);
  if (a.公共 && a.私有) 报错此处(消息::规则公私);
  if (a.公共 && !声明起) 报错此处(消息::规则公共);
  if (有装饰 && !函数起) 报错此处(消息::规则装饰器位置);
  if (有装饰 && (a.外部 || 有类 || a.定义装饰器)) 报错此处(消息::规则装饰器组合);
  if (a.定义装饰器 && (!函数起 || a.外部 || 有类)) 报错此处(消息::规则装饰器定义);
  if (t.种 == 词种::KW_IMPORT && !a.在引入) 报错此处(消息::引入须at);
}

// ------------------------------------------------------- C files, imports

void 语法器::解析C文件引用() {
  前进();
  前进();
  const 词元& p = 期望(词种::STR, "C 文件路径");
  // 期望 has already moved past the string, so the error is given the string's own position.
  if (p.值.empty()) 报错(p.位, 消息::C文件路径为空);
  模块_.C块.push_back(C块记录{std::nullopt, p.值, p.行});
  收语句();
  跳换行();
}

void 语法器::解析引入() {
  前进();
  引入记录 r;
  if (是种(词种::STR)) {
    const 词元& t = 前进();
    if (t.值.empty()) 报错(t.位, 消息::引入路径为空);
    r.路径 = t.值;
    r.行 = t.行;
  } else if (是种(词种::IDENT)) {
    const 词元& t = 前进();
    // A bare module name becomes a file name: 数学 turns into 数学.tk. A quoted path is kept as
    // written.
    r.路径 = t.值 + ".tk";
    r.行 = t.行;
  } else {
    报错此处(消息::引入目标);
  }
  if (是种(词种::IDENT) && 当前().值 == "为") {
    前进();
    r.别名 = 期望(词种::IDENT, "模块别名").值;
    if (是种(词种::IDENT) && 当前().值 == "只") 报错此处(消息::引入为只);
  } else if (是种(词种::IDENT) && 当前().值 == "只") {
    前进();
    std::vector<std::string> 名;
    // At least one name is required, and a trailing comma fails because a name must follow it.
    do {
      名.push_back(期望(词种::IDENT, "要引入的名字").值);
    } while (接受(词种::COMMA));
    r.只 = std::move(名);
  }
  模块_.引入.push_back(std::move(r));
  收语句();
  跳换行();
}

// --------------------------------------------------------------- functions

void 语法器::加函数(函数记录 记录) {
  // Counts definitions per name, which 归档函数 consults for clashes. Functions must be added through
  // here or those checks miss them. The name is read before the record is moved.
  ++函数名数_[记录.名];
  模块_.函数.push_back(std::move(记录));
}

语法器::函数头 语法器::解析函数头(int 模式, bool 有接收者) {
  函数头 h;
  期望(词种::LP, "(");
  h.形参 = 解析形参(模式, 有接收者);
  if (接受(词种::RETARROW)) {
    h.返回类型 = 参数类型名();
    if (h.返回类型.empty()) 报错此处(消息::箭头后需类型);
  }
  // The colon is optional after a bare parameter list but required once a return type is written.
  if (!h.返回类型.empty() && !是种(词种::COLON)) 报错此处(消息::返回类型后冒号);
  接受(词种::COLON);
  h.体 = 解析块();
  return h;
}

void 语法器::解析函数声明() {
  int 行 = 前进().行;
  const 词元& 名词 = 期望(词种::IDENT, "函数名");
  // The external case comes first, so it never reaches the body parsing in 解析函数头.
  if (注_.外部) return 解析外部函数(行, 名词);
  bool 有类 = !注_.方法类.empty();
  if (有类 && 是种(词种::COLON)) 报错此处(消息::类方法勿写类名);
  if (是种(词种::COLON)) return 解析冒号方法(行, 名词);
  // Methods under an annotation pass mode 0, plain functions mode 1. The receiver flag is set for
  // @类方法 but not for @类函数, which has no 本.
  函数头 头 = 解析函数头(有类 ? 0 : 1, 有类 && !注_.类函数);
  if (有类) return 归档注解方法(行, 名词, 头);
  if (注_.定义装饰器 && 是内置注解名(名词.值)) 报错(名词.位, 消息::装饰器名重名(名词.值));
  函数记录 f;
  f.名 = 名词.值;
  f.行 = 行;
  f.参数 = 转串(头.形参.参数);
  f.参数类型 = 转串(头.形参.类型);
  f.返回类型 = 头.返回类型;
  f.参数默认 = 头.形参.默认;
  f.变参 = 头.形参.变参;
  f.变参元素类型 = 头.形参.变参元素类型;
  // Copies the node pointers into the record's own vector; the nodes themselves stay in the pool.
  f.体.assign(头.体->body.begin(), 头.体->body.end());
  f.私有 = 注_.私有;
  f.公共 = 注_.公共;
  f.可见性 = std::string(可见性词(注_.公共, 注_.私有));
  f.是装饰器 = 注_.定义装饰器;
  f.sym.名 = f.名;
  f.sym.参数数 = static_cast<int>(f.参数.size());
  f.导出 = 注_.导出;
  归档函数(std::move(f), 名词, 头.形参);
}

// The last step of an ordinary function: append it, or split a decorated
// one into its undecorated body, its forwarding function and a DECORATE
// statement.
void 语法器::归档函数(函数记录 f, const 词元& 名词, const 形参表& 形参) {
  if (注_.装饰器.empty()) return 加函数(std::move(f));
  // Refers into `f`, so it is not usable once `f` has been moved below; the final statement works
  // from 名文 and 内名 instead.
  const std::string& 名 = f.名;
  // A decorated function must be the first of its name at this point. For f, the name __装饰原_f must
  // be unused as well.
  if (函数名数_.count(名)) 报错(名词.位, 消息::重载装饰器(名));
  std::string 内名 = "__装饰原_" + 名;
  if (函数名数_.count(内名)) 报错(名词.位, 消息::装饰内部名占用(内名));
  int L = f.行;

  函数记录 内;
  内.种 = 函数种::装饰原;
  内.名 = 内名;
  内.行 = L;
  内.参数 = f.参数;
  内.参数类型 = f.参数类型;
  内.返回类型 = f.返回类型;
  内.参数默认 = f.参数默认;
  内.变参 = f.变参;
  内.变参元素类型 = f.变参元素类型;
  // The body moves to the inner function, while the parameters are copied because the forwarding
  // function needs them too.
  内.体 = std::move(f.体);
  内.私有 = true;
  内.公共 = false;
  内.可见性 = "私有";
  内.sym.名 = 内名;
  内.sym.参数数 = static_cast<int>(内.参数.size());
  加函数(std::move(内));

  std::vector<节点*> 实参;
  for (size_t i = 0; i < 形参.参数.size(); ++i) {
    auto* id = 定节点<字面节点>(L, 节点种::IDENT);
    id->值 = 形参.参数[i];
    // A variadic last parameter is spread again when passed on: f(a, ...b) forwards as a call with
    // a and ...b, so the inner function does not get one array as a single argument.
    if (形参.变参 && i + 1 == 形参.参数.size()) {
      auto* s = 定节点<一元节点>(L, 节点种::SPREAD);
      s->init = id;
      实参.push_back(s);
    } else {
      实参.push_back(id);
    }
  }
  文本 名文 = 存(名);
  auto* 槽 = 定节点<槽节点>(L, 节点种::装饰槽);
  槽->名 = 名文;
  auto* 调 = 定节点<间接调用节点>(L, 节点种::DCALL);
  调->cond = 槽;
  调->参数 = 池_->列自(实参);
  auto* 回 = 定节点<返回节点>(L, 节点种::RETURN);
  回->value = 调;
  // The record `f` now keeps the public name and consists of one return of a call through the
  // slot. It drops the declared return type, which the inner function retains.
  f.种 = 函数种::装饰;
  f.体 = {回};
  f.返回类型.clear();
  f.装饰器 = 注_.装饰器;
  加函数(std::move(f));

  // Goes into the statement list at the place of the declaration, so its order relative to other
  // top-level statements is preserved.
  auto* d = 定节点<装饰节点>(L, 节点种::DECORATE);
  d->函数 = 名文;
  d->原函数 = 存(内名);
  d->装饰器 = 池_->列自(注_.装饰器);
  模块_.语句.push_back(d);
}

void 语法器::解析外部函数(int 行, const 词元& 名词) {
  if (注_.私有 || !注_.方法类.empty()) 报错(名词.位, 消息::外部组合);
  if (是种(词种::COLON)) 报错此处(消息::外部无体);
  期望(词种::LP, "(");
  std::vector<std::string> 参数;
  if (!是种(词种::RP)) {
    do {
      参数.push_back(期望(词种::IDENT, "参数名").值);
    } while (接受(词种::COMMA));
  }
  期望(词种::RP, ")");
  if (是种(词种::RETARROW)) 报错此处(消息::外部无返回类型);
  if (是种(词种::COLON)) 报错此处(消息::外部无体);
  // A newline followed by an indent is a body written without a colon, which the two checks above
  // would not catch.
  if (是种(词种::NL) && 看(1).种 == 词种::INDENT) 报错此处(消息::外部无体);
  收语句();
  函数记录 f;
  f.种 = 函数种::外部;
  f.名 = 名词.值;
  f.行 = 行;
  f.参数 = std::move(参数);
  f.私有 = false;
  f.公共 = 注_.公共;
  f.可见性 = std::string(可见性词(注_.公共, false));
  f.外部 = true;
  f.C名 = 注_.C名.empty() ? f.名 : 注_.C名;
  f.sym.名 = f.名;
  f.sym.参数数 = static_cast<int>(f.参数.size());
  f.sym.外部 = true;
  f.sym.C名 = f.C名;
  加函数(std::move(f));
  跳换行();
}

// 函数 类名:方法名(...): an instance method of a class already known.
void 语法器::解析冒号方法(int 行, const 词元& 类名词) {
  if (注_.导出) 报错此处(消息::导出不修饰类方法);
  前进();
  const 词元& 方法词 = 期望(词种::IDENT, "方法名");
  if (方法词.值 == "初始化") 报错(方法词.位, 消息::初始化是构造);
  函数头 头 = 解析函数头(0, true);
  if (!类表_.count(类名词.值)) 报错(类名词.位, 消息::类须先声明(类名词.值));
  // The 1 stands for 本: 63 written parameters make 64 and pass, 64 make 65 and fail.
  if (头.形参.参数.size() + 1 > 参数上限) 报错(类名词.位, 消息::类方法参数过多);
  // The two lists run in parallel, so 本 gets an empty type entry to keep every later type beside
  // its parameter.
  std::vector<文本> 参数{存("本")}, 类型{文本{}};
  参数.insert(参数.end(), 头.形参.参数.begin(), 头.形参.参数.end());
  类型.insert(类型.end(), 头.形参.类型.begin(), 头.形参.类型.end());
  // The method becomes an assignment whose value is a function node; the return type and variadic
  // details are filled in on that node afterwards.
  索引赋值节点* s = 方法赋值(*池_, 存(类名词.值), 存(方法词.值), 池_->列自(参数), 头.体, 行, false, {},
                              池_->列自(类型));
  auto* 函 = s->init->as<箭头节点>();
  函->返回类型 = 存(头.返回类型);
  函->变参 = 头.形参.变参;
  函->变参元素类型 = 头.形参.变参元素类型;
  s->可见性 = 可见性词(注_.公共, 注_.私有);
  模块_.语句.push_back(s);
  跳换行();
}

// A function under @类方法(类) or @类函数(类): a method assignment statement.
void 语法器::归档注解方法(int 行, const 词元& 名词, 函数头& 头) {
  // With a module prefix the class lives elsewhere and the lookup is skipped.
  if (注_.方法模块.empty() && !类表_.count(注_.方法类)) 报错(注_.方法位, 消息::类须先声明(注_.方法类));
  if (名词.值 == "初始化") 报错(名词.位, 消息::初始化是构造);
  bool 静态 = 注_.类函数;
  std::vector<文本> 参数, 类型;
  // A 类函数 has no receiver, so its lists start directly with the written parameters.
  if (!静态) {
    if (头.形参.参数.size() + 1 > 参数上限) 报错(名词.位, 消息::类方法参数过多名(名词.值));
    参数.push_back(存("本"));
    类型.push_back({});
  }
  参数.insert(参数.end(), 头.形参.参数.begin(), 头.形参.参数.end());
  类型.insert(类型.end(), 头.形参.类型.begin(), 头.形参.类型.end());
  索引赋值节点* s = 方法赋值(*池_, 存(注_.方法类), 存(名词.值), 池_->列自(参数), 头.体, 行, 静态,
                              存(注_.方法模块), 池_->列自(类型));
  auto* 函 = s->init->as<箭头节点>();
  函->返回类型 = 存(头.返回类型);
  函->变参 = 头.形参.变参;
  函->变参元素类型 = 头.形参.变参元素类型;
  s->可见性 = 可见性词(注_.公共, 注_.私有);
  模块_.语句.push_back(s);
}

// ----------------------------------------------------------------- structs

void 语法器::解析结构体() {
  int 行 = 前进().行;
  const 词元& 名词 = 期望(词种::IDENT, "结构体名");
  std::vector<std::string> 字段;
  auto 已有 = [&](const std::string& f) { return std::find(字段.begin(), 字段.end(), f) != 字段.end(); };
  if (接受(词种::LB)) {
    while (!是种(词种::RB) && !是种(词种::EOF_)) {
      const 词元& f = 期望(词种::IDENT, "字段名");
      if (已有(f.值)) {
        // After 期望, 位置_ - 1 is `f` and 位置_ - 2 the token before it. Two identifiers in a row, as
        // in { x y x }, may be a field with a type, so that check runs before the duplicate error.
        if (位置_ >= 2 && 词表_[位置_ - 2].种 == 词种::IDENT) 检查结构体字段类型名(f);
        报错(f.位, 消息::结构体字段重复(名词.值, f.值));
      }
      字段.push_back(f.值);
      检查结构体字段类型(true);
      // Commas between fields are optional in the brace form.
      接受(词种::COMMA);
    }
    期望(词种::RB, "}");
    if (字段.empty()) 报错此处(消息::结构体至少一字段(名词.值));
    收语句();
    跳换行();
  } else {
    if (!接受(词种::NL) && !是种(词种::INDENT)) 报错此处(消息::字段块);
    跳换行();
    if (!是种(词种::INDENT)) 报错此处(消息::字段块发现(词法器::描述(当前())));
    前进();
    跳换行();
    while (!是种(词种::DEDENT) && !是种(词种::EOF_)) {
      const 词元& f = 期望(词种::IDENT, "字段名");
      if (已有(f.值)) 报错(f.位, 消息::结构体字段重复(名词.值, f.值));
      字段.push_back(f.值);
      检查结构体字段类型(false);
      收语句();
      跳换行();
    }
    if (字段.empty()) 报错此处(消息::结构体至少一字段(名词.值));
    接受(词种::DEDENT);
  }
  结构体记录 r;
  r.名 = 名词.值;
  r.行 = 行;
  r.字段 = std::move(字段);
  r.私有 = 注_.私有;
  r.公共 = 注_.公共;
  r.可见性 = std::string(可见性词(注_.公共, 注_.私有));
  r.是类 = false;
  // Must precede the push, since the current size is the index the record will get. try_emplace
  // keeps the first index when a name occurs again.
  结构体首位_.try_emplace(r.名, 模块_.结构体.size());
  模块_.结构体.push_back(std::move(r));
}
