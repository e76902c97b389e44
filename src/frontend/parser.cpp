// Parser core: construction, entry points, the token cursor, node helpers,
// arrow functions, call arguments and the precedence table.
#include "frontend/parser.h"

#include "frontend/lexer.h"
#include "frontend/parser_messages.h"

namespace 消息 = 语法消息;

namespace {
// A token list that ends at once, for callers that pass an empty list.
const 词元表 空词表{词元{}};
}  // namespace

// ------------------------------------------------------------ construction

语法器::语法器(const 词元表& 词表, std::string_view 字节, std::span<const std::string> 预声明)
    : 词表_(词表.empty() ? 空词表 : 词表), 字节_(字节), 池_(std::make_shared<节点池>()) {
  // An empty list was replaced by 空词表 above, so 总数_ is at least 1 and the cursor always has a
  // token to stand on.
  总数_ = 词表_.size();
  // These names are known as classes before the first token is read. A repeated name keeps its
  // first entry.
  for (const std::string& 名 : 预声明) 类表_.try_emplace(池_->存(名));
  暂存_.reserve(256);
}

模块记录 语法器::解析(const 词元表& 词表, std::string_view 字节) {
  语法器 p(词表, 字节, {});
  return p.分析();
}

// Differs from 解析 in that the given class names are entered before parsing starts.
模块记录 语法器::解析预声明(const 词元表& 词表, std::string_view 字节,
                            std::span<const std::string> 预声明类) {
  语法器 p(词表, 字节, 预声明类);
  return p.分析();
}

// ------------------------------------------------------------------ cursor

const 词元& 语法器::看(long n) const {
  // A negative sum turns into a huge size_t, so looking before the start or past the end both
  // yield the last token and callers need no bounds check.
  size_t i = static_cast<size_t>(static_cast<long>(位置_) + n);
  return i >= 总数_ ? 词表_[总数_ - 1] : 词表_[i];
}

const 词元& 语法器::前进() {
  const 词元& t = 词表_[位置_];
  // The cursor stays on the last token, which can therefore be returned again and again; loops
  // must stop on a kind, not on a count.
  if (位置_ + 1 < 总数_) ++位置_;
  return t;
}

bool 语法器::接受(词种 k) {
  if (!是种(k)) return false;
  前进();
  return true;
}

// Returns the consumed token. On a mismatch it counts on 报错此处 not returning, since it would
// otherwise step over the wrong token.
const 词元& 语法器::期望(词种 k, std::string_view 所需) {
  if (!是种(k)) 报错此处(消息::缺少(所需, 词法器::描述(当前())));
  return 前进();
}

void 语法器::跳换行() {
  while (是种(词种::NL)) 前进();
}

void 语法器::收语句() {
  // The line end is only checked, not consumed; that is left to the caller.
  if (是种(词种::NL) || 是种(词种::DEDENT) || 是种(词种::EOF_)) return;
  // A statement that closed with a block has its DEDENT just behind the cursor and needs no
  // further line end.
  if (位置_ > 0 && 看(-1).种 == 词种::DEDENT) return;
  if (是种(词种::RB)) 报错此处(消息::多余右花括号);
  报错此处(消息::语句后应换行(词法器::描述(当前())));
}

// Consumes the token only when it is an assignment operator; otherwise the cursor stays put and
// the result is empty.
std::optional<词种> 语法器::接受赋值号() {
  switch (当前().种) {
    case 词种::OP_ASSIGN: case 词种::OP_PLUSEQ: case 词种::OP_MINUSEQ: case 词种::OP_STAREQ:
    case 词种::OP_SLASHEQ: case 词种::OP_PERCENTEQ: case 词种::OP_ANDEQ: case 词种::OP_OREQ:
    case 词种::OP_XOREQ: case 词种::OP_SHLEQ: case 词种::OP_SHREQ:
      return 前进().种;
    default:
      return std::nullopt;
  }
}

void 语法器::报错(uint32_t 位, std::string_view 消息文) const { 词法器::报错(字节_, 位, 消息文); }

// ------------------------------------------------------------ node helpers

列<节点*> 语法器::收列(size_t 起) {
  // 暂存_ is one stack shared by nested lists, each remembering its own start. With 起 = 3 and 5
  // entries, the list gets the upper 2 and the stack drops back to 3. The list must be made before
  // the resize discards them.
  列<节点*> r = 池_->列自(暂存_.data() + 起, 暂存_.size() - 起);
  暂存_.resize(起);
  return r;
}

列<文本> 语法器::收文列(std::vector<文本>& 栈, size_t 起) {
  列<文本> r = 池_->列自(栈.data() + 起, 栈.size() - 起);
  栈.resize(起);
  return r;
}

文本 语法器::接文(std::string_view a, std::string_view b) { return 池_->存(a, b); }

bool 语法器::是内置注解名(std::string_view 名) {
  static constexpr std::string_view 表[] = {"引入", "import", "私有", "private", "公共", "public",
                                            "类方法", "类函数", "断点调试", "调试断点", "breakpoint",
                                            "C", "C结束", "外部", "装饰器", "导出", "export"};
  for (std::string_view s : 表)
    if (s == 名) return true;
  return false;
}

std::string_view 语法器::可见性词(bool 公共, bool 私有) {
  if (公共) return "公共";
  if (私有) return "私有";
  return "";
}

bool 语法器::是常量默认(const 节点* n) {
  // A minus counts only directly in front of a number, so -1 is constant but a negated name or a
  // double minus is not. n must not be null.
  if (n->种 == 节点种::NEG) {
    节点种 k = n->as<一元节点>()->init->种;
    return k == 节点种::INT || k == 节点种::FLT;
  }
  switch (n->种) {
    case 节点种::INT: case 节点种::FLT: case 节点种::STR: case 节点种::BOOL: case 节点种::NIL:
      return true;
    default:
      return false;
  }
}

// Type names are matched by their exact spelling. One that is not listed, such as a class name,
// gets the same BOOL node as 布尔.
节点* 语法器::零值节点(节点池& 池, std::string_view 类型, int 行) {
  auto 字面 = [&](节点种 k, std::string_view 值) {
    auto* n = 池.新<字面节点>(k, 行);
    n->值 = 池.存(值);
    return n;
  };
  if (类型 == "空值") return 池.新<节点>(节点种::NIL, 行);
  if (类型 == "整数" || 类型 == "数值") return 字面(节点种::INT, "0");
  if (类型 == "浮点") return 字面(节点种::FLT, "0.0");
  if (类型 == "布尔") return 池.新<布尔节点>(节点种::BOOL, 行);
  if (类型 == "字符串") return 字面(节点种::STR, "");
  if (类型 == "数组") return 池.新<列表节点>(节点种::ARRAY, 行);
  if (类型 == "字典") return 池.新<列表节点>(节点种::DICT, 行);
  return 池.新<布尔节点>(节点种::BOOL, 行);
}

// Builds the tree of an assignment whose target is the method as a member of its class and whose
// value is a LAMBDA. For class A, method f and module m the target reads m.A.f; without a module
// it is A.f.
索引赋值节点* 语法器::方法赋值(节点池& 池, 文本 类名, 文本 方法名, 列<文本> 参数, 节点* 体, int 行,
                               bool 静态, 文本 模块, 列<文本> 参数类型) {
  节点* 类引用;
  if (模块.empty()) {
    auto* id = 池.新<字面节点>(节点种::IDENT, 行);
    id->值 = 类名;
    类引用 = id;
  } else {
    auto* m = 池.新<成员节点>(节点种::MEMBER, 行);
    m->名 = 类名;
    auto* id = 池.新<字面节点>(节点种::IDENT, 行);
    id->值 = 模块;
    m->init = id;
    m->atmod = true;
    类引用 = m;
  }
  auto* 目标 = 池.新<成员节点>(节点种::MEMBER, 行);
  目标->名 = 方法名;
  目标->init = 类引用;
  auto* 函 = 池.新<箭头节点>(节点种::LAMBDA, 行);
  函->参数 = 参数;
  函->参数类型 = 参数类型;
  函->隐式本 = !静态;
  函->init = 体;
  auto* s = 池.新<索引赋值节点>(节点种::IDXASSIGN, 行);
  s->cond = 目标;
  s->init = 函;
  s->类方法赋值 = true;
  s->静态方法 = 静态;
  return s;
}

// --------------------------------------------------------- arrow functions

// Looks ahead from the "(" at the cursor.  When the group is a parameter
// list followed by "=>", consumes everything through the "=>", leaves the
// names and types in 箭头名_ / 箭头型_ and returns true; otherwise moves
// nothing and returns false.
bool 语法器::试括号箭头() {
  // The results of the last attempt are cleared first. A failed attempt can leave some names
  // behind, so the fields may be read only after true.
  箭头名_.clear();
  箭头型_.clear();
  箭头变参_ = false;
  箭头元素型_ = {};
  // k is an offset from the cursor, starting just after the "(". Everything up to the final check
  // only looks ahead.
  long k = 1;
  bool 变参 = false;
  if (看(k).种 != 词种::RP) {
    for (;;) {
      if (看(k).种 == 词种::OP_STAR) {
        变参 = true;
        ++k;
      }
      const 词元& 名词 = 看(k);
      if (名词.种 != 词种::IDENT) return false;
      for (文本 已 : 箭头名_)
        if (已 == 名词.值) 报错(名词.位, 消息::参数重复(名词.值));
      箭头名_.push_back(名词.值);
      ++k;
      文本 类型;
      // The type follows the name without a colon and may be left out. A function type arrives as
      // a keyword token, hence the second kind.
      if (看(k).种 == 词种::IDENT || 看(k).种 == 词种::KW_FUNC) {
        类型 = 看(k).值;
        ++k;
        if (看(k).种 == 词种::DOT && 看(k + 1).种 == 词种::IDENT) {
          类型 = 接文(接文(类型, "."), 看(k + 1).值);
          k += 2;
        }
      }
      // An empty type is stored as well, so that 箭头型_ stays in step with 箭头名_.
      箭头型_.push_back(类型);
      // A starred parameter must be the last: the loop ends here, and a comma after it makes the
      // check for ")" fail.
      if (变参) {
        箭头元素型_ = 类型;
        break;
      }
      if (看(k).种 != 词种::COMMA) break;
      ++k;
      if (看(k).种 == 词种::RP) break;
    }
  }
  if (看(k).种 != 词种::RP || 看(k + 1).种 != 词种::ARROW) return false;
  // For "(a) =>" k is 2 at the ")", and k + 2 = 4 tokens are consumed.
  for (long i = 0; i < k + 2; ++i) 前进();
  箭头变参_ = 变参;
  return true;
}

// The LAMBDA for a parameter list (the look-ahead result of 试括号箭头 when
// 括号, else the one name 单参 of the bare form) and the body after "=>".
箭头节点* 语法器::新箭头(bool 括号, 文本 单参, int 行) {
  size_t 数 = 括号 ? 箭头名_.size() : 1;
  if (数 > 64) 报错此处(消息::箭头参数过多(数));
  auto* n = 定节点<箭头节点>(行, 节点种::LAMBDA);
  // 收文列 cuts the stack back to 起, so the same start serves first the names and then the types.
  size_t 起 = 文暂存_.size();
  if (括号) {
    for (文本 s : 箭头名_) 文暂存_.push_back(存(s));
  } else {
    文暂存_.push_back(存(单参));
  }
  n->参数 = 收文列(文暂存_, 起);
  n->变参 = 括号 && 箭头变参_;
  if (括号) n->变参元素类型 = 存(箭头元素型_);
  for (size_t i = 0; i < 数; ++i) 文暂存_.push_back(括号 && i < 箭头型_.size() ? 存(箭头型_[i]) : 文本{});
  // Inside the body the variadic parameter is an array, so its own type is replaced; the declared
  // element type has been kept in 变参元素类型.
  if (n->变参) 文暂存_.back() = 存("数组");
  n->参数类型 = 收文列(文暂存_, 起);
  // A block follows a colon, or a line end with an INDENT after it. In the second case the NL is
  // left in place for 解析块.
  bool 块体 = 接受(词种::COLON) || (是种(词种::NL) && 看(1).种 == 词种::INDENT);
  if (块体) {
    // A block body is a function of its own: loops around the arrow do not
    // admit 跳出 or 继续 inside it.
    int 外层循环 = 循环深_;
    循环深_ = 0;
    n->init = 解析块();
    循环深_ = 外层循环;
  } else {
    n->init = 解析表达式();
  }
  return n;
}

// ---------------------------------------------------------- call arguments

列<节点*> 语法器::解析参数() {
  // Arguments may contain calls that push onto the same stack, so this call takes back only what
  // lies above its own start. The "(" must already be consumed.
  size_t 起 = 暂存_.size();
  if (!是种(词种::RP)) {
    for (;;) {
      if (暂存_.size() - 起 >= 4096) 报错此处(消息::调用参数过多);
      if (是种(词种::SPREAD)) {
        int 行 = 前进().行;
        节点* e = 解析表达式();
        auto* s = 定节点<一元节点>(行, 节点种::SPREAD);
        s->init = e;
        暂存_.push_back(s);
      } else {
        节点* e = 解析表达式();
        暂存_.push_back(e);
      }
      if (!接受(词种::COMMA)) break;
      // Allows a comma before the closing bracket.
      if (是种(词种::RP)) break;
    }
  }
  期望(词种::RP, ")");
  return 收列(起);
}

// ------------------------------------------------------ binary precedence

int 二元优先级(词种 k) {
  // A higher number binds tighter: in a + b * c the 10 of "*" beats the 9 of "+". Zero means the
  // token is no binary operator.
  switch (k) {
    case 词种::OP_OROR: case 词种::KW_OR: return 1;
    case 词种::OP_ANDAND: case 词种::KW_AND: return 2;
    case 词种::OP_PIPE: return 3;
    case 词种::OP_CARET: return 4;
    case 词种::OP_AMP: return 5;
    case 词种::OP_EQ: case 词种::OP_NE: return 6;
    case 词种::OP_LT: case 词种::OP_LE: case 词种::OP_GT: case 词种::OP_GE: return 7;
    case 词种::OP_SHL: case 词种::OP_SHR: return 8;
    case 词种::OP_PLUS: case 词种::OP_MINUS: return 9;
    case 词种::OP_STAR: case 词种::OP_SLASH: case 词种::OP_PERCENT: return 10;
    default: return 0;
  }
}
