// A module record as one tagged payload value, and back.
//
// Every node is a dictionary whose first keys are 种 (the kind's text) and 行;
// records are dictionaries keyed by their field names.  A field at its
// default (false, "", an empty list, an absent optional or child) is left out;
// a null entry of a list of nodes is written as false.  The field lists
// below serve both directions, so the writer and the reader cannot drift
// apart; the size checks at the end catch a record that gains a field
// without a line here.
#include <limits>
#include <unordered_map>

#include "modules/messages.h"
#include "modules/parse_cache.h"
#include "modules/parse_cache_payload.h"
#include "support/compile_error.h"

namespace 消息 = 载入消息;

namespace {

using sv = std::string_view;
constexpr int64_t 载荷上限 = 16777216;
constexpr int 深度上限 = 256;

[[noreturn]] void 失败(sv 消息) { throw 解析缓存错误(std::string(消息)); }
[[noreturn]] void 形状不符() { throw 解析缓存错误("解析缓存:载荷形状不符"); }

// ------------------------------------------------------------ field lists

template <class F>
void 字段(F& f, 命名参数项& x) {
  f("键", x.键);
  f("值", x.值);
}
template <class F>
void 字段(F& f, 导出记录& x) {
  f("名", x.名);
  f("签名", x.签名);
}
template <class F>
void 字段(F& f, 符号记录& x) {
  f("名", x.名);
  f("id", x.id);
  f("参数数", x.参数数);
  f("内置", x.内置);
  f("装箱", x.装箱);
  f("外部", x.外部);
  f("C名", x.C名);
}
template <class F>
void 字段(F& f, 函数记录& x) {
  f("种", x.种);
  f("名", x.名);
  f("行", x.行);
  f("参数", x.参数);
  f("参数类型", x.参数类型);
  f("返回类型", x.返回类型);
  f("参数默认", x.参数默认);
  f("变参", x.变参);
  f("变参元素类型", x.变参元素类型);
  f("体", x.体_);  // the stored list itself: reading a record must not read a body out
  f("私有", x.私有);
  f("公共", x.公共);
  f("可见性", x.可见性);
  f("是装饰器", x.是装饰器);
  f("外部", x.外部);
  f("C名", x.C名);
  f("类工厂", x.类工厂);
  f("捕获数", x.捕获数);
  f("捕获符号", x.捕获符号);
  f("参数符号", x.参数符号);
  f("sym", x.sym);
  f("导出", x.导出);
  f("装饰器", x.装饰器);
}
template <class F>
void 字段(F& f, 自身字段记录& x) {
  f("字段", x.字段);
  f("默认", x.默认);
  f("类型", x.类型);
}
template <class F>
void 字段(F& f, 静态字段记录& x) {
  f("名", x.名);
  f("类型", x.类型);
  f("默认", x.默认);
  f("常量", x.常量);
  f("行", x.行);
  f("可见性", x.可见性);
}
template <class F>
void 字段(F& f, 方法记录& x) {
  f("名", x.名);
  f("行", x.行);
  f("位", x.位);
  f("参数", x.参数);
  f("块", x.块);
  f("用户参数", x.用户参数);
  f("用户类型", x.用户类型);
  f("参数类型", x.参数类型);
  f("默认", x.默认);
  f("初始化", x.初始化);
  f("返回类型", x.返回类型);
  f("变参", x.变参);
  f("变参元素类型", x.变参元素类型);
  f("可见性", x.可见性);
}
template <class F>
void 字段(F& f, 结构体记录& x) {
  f("名", x.名);
  f("行", x.行);
  f("字段", x.字段);
  f("私有", x.私有);
  f("公共", x.公共);
  f("可见性", x.可见性);
  f("是类", x.是类);
  f("父", x.父);
  f("父模块", x.父模块);
  f("默认", x.默认);
  f("自身字段", x.自身字段);
  f("初始化定义", x.初始化定义);
  f("字段可见性", x.字段可见性);
  f("方法可见性", x.方法可见性);
  f("静态字段", x.静态字段);
  f("初始化", x.初始化);
  f("工厂", x.工厂);
  f("初始化参数", x.初始化参数);
  f("初始化默认", x.初始化默认);
  f("初始化个数", x.初始化个数);
}
template <class F>
void 字段(F& f, 接口方法记录& x) {
  f("名", x.名);
  f("参数数", x.参数数);
  f("参数类型", x.参数类型);
  f("行", x.行);
  f("变参", x.变参);
  f("变参元素类型", x.变参元素类型);
  f("返回类型", x.返回类型);
}
template <class F>
void 字段(F& f, 接口记录& x) {
  f("名", x.名);
  f("行", x.行);
  f("方法", x.方法);
  f("父", x.父);
  f("深度", x.深度);
  f("私有", x.私有);
  f("公共", x.公共);
  f("可见性", x.可见性);
}
template <class F>
void 字段(F& f, 引入记录& x) {
  f("路径", x.路径);
  f("行", x.行);
  f("别名", x.别名);
  f("只", x.只);
}
template <class F>
void 字段(F& f, C块记录& x) {
  f("文本", x.文本);
  f("路径", x.路径);
  f("行", x.行);
}

// The kind-specific fields of a node (种 and 行 are handled by the caller).
template <class F>
void 节点字段(F& f, 节点* n) {
  switch (n->种) {
    case 节点种::INT: case 节点种::FLT: case 节点种::STR: case 节点种::IDENT: {
      auto* x = n->as<字面节点>();
      f("值", x->值);
      f("原文", x->原文);
      return;
    }
    case 节点种::BOOL: f("值", n->as<布尔节点>()->值); return;
    case 节点种::NIL: case 节点种::BREAK: case 节点种::CONTINUE: return;
    case 节点种::NOT: case 节点种::NEG: case 节点种::ADDR: case 节点种::DEREF: case 节点种::BNOT:
    case 节点种::SPREAD: case 节点种::PDEREF:
      f("init", n->as<一元节点>()->init);
      return;
    case 节点种::BIN: {
      auto* x = n->as<二元节点>();
      f("op", x->op);
      f("cond", x->cond);
      f("init", x->init);
      return;
    }
    case 节点种::TPL: f("片", n->as<模板节点>()->片); return;
    case 节点种::ARRAY: case 节点种::DICT: f("参数", n->as<列表节点>()->参数); return;
    case 节点种::CALL: {
      auto* x = n->as<调用节点>();
      f("模块", x->模块);
      f("类", x->类);
      f("名", x->名);
      f("atmod", x->atmod);
      f("接收", x->接收);
      f("参数", x->参数);
      f("有命名参数", x->有命名参数);
      f("命名参数", x->命名参数);
      f("原始构造", x->原始构造);
      return;
    }
    case 节点种::MEMBER: {
      auto* x = n->as<成员节点>();
      f("名", x->名);
      f("init", x->init);
      f("atmod", x->atmod);
      return;
    }
    case 节点种::INDEX: {
      auto* x = n->as<索引节点>();
      f("cond", x->cond);
      f("init", x->init);
      return;
    }
    case 节点种::SLICE: {
      auto* x = n->as<切片节点>();
      f("cond", x->cond);
      f("init", x->init);
      f("value", x->value);
      return;
    }
    case 节点种::DCALL: {
      auto* x = n->as<间接调用节点>();
      f("cond", x->cond);
      f("参数", x->参数);
      return;
    }
    case 节点种::LAMBDA: {
      auto* x = n->as<箭头节点>();
      f("参数", x->参数);
      f("变参", x->变参);
      f("变参元素类型", x->变参元素类型);
      f("参数类型", x->参数类型);
      f("隐式本", x->隐式本);
      f("init", x->init);
      f("返回类型", x->返回类型);
      return;
    }
    case 节点种::装饰槽: f("名", n->as<槽节点>()->名); return;
    case 节点种::BLOCK: f("body", n->as<块节点>()->body); return;
    case 节点种::VAR: {
      auto* x = n->as<变量节点>();
      f("名", x->名);
      f("常量", x->常量);
      f("类型", x->类型);
      f("init", x->init);
      return;
    }
    case 节点种::ASSIGN: {
      auto* x = n->as<赋值节点>();
      f("名", x->名);
      f("op", x->op);
      f("init", x->init);
      return;
    }
    case 节点种::DREFASSIGN: {
      auto* x = n->as<解引用赋值节点>();
      f("cond", x->cond);
      f("init", x->init);
      return;
    }
    case 节点种::IDXASSIGN: {
      auto* x = n->as<索引赋值节点>();
      f("静态初始化", x->静态初始化);
      f("cond", x->cond);
      f("op", x->op);
      f("init", x->init);
      f("类方法赋值", x->类方法赋值);
      f("静态方法", x->静态方法);
      f("可见性", x->可见性);
      f("类初始化", x->类初始化);
      return;
    }
    case 节点种::EXPRSTMT: f("init", n->as<表达式语句节点>()->init); return;
    case 节点种::IF: {
      auto* x = n->as<如果节点>();
      f("cond", x->cond);
      f("then", x->then);
      f("els", x->els);
      return;
    }
    case 节点种::WHILE: {
      auto* x = n->as<当节点>();
      f("cond", x->cond);
      f("then", x->then);
      return;
    }
    case 节点种::FOR: {
      auto* x = n->as<循环节点>();
      f("名", x->名);
      f("start", x->start);
      f("end", x->end);
      f("then", x->then);
      return;
    }
    case 节点种::FOREACH: {
      auto* x = n->as<遍历节点>();
      f("名", x->名);
      f("init", x->init);
      f("then", x->then);
      return;
    }
    case 节点种::TRY: {
      auto* x = n->as<尝试节点>();
      f("then", x->then);
      f("名", x->名);
      f("els", x->els);
      f("fin", x->fin);
      return;
    }
    case 节点种::RETURN: f("value", n->as<返回节点>()->value); return;
    case 节点种::GO: {
      auto* x = n->as<启动节点>();
      f("名", x->名);
      f("模块", x->模块);
      f("参数", x->参数);
      return;
    }
    case 节点种::SELECT: {
      auto* x = n->as<选择节点>();
      f("els", x->els);
      f("臂", x->臂);
      return;
    }
    case 节点种::SELARM: {
      auto* x = n->as<臂节点>();
      f("发送", x->发送);
      f("接收状态", x->接收状态);
      f("init", x->init);
      f("value", x->value);
      f("名", x->名);
      f("then", x->then);
      return;
    }
    case 节点种::DECORATE: {
      auto* x = n->as<装饰节点>();
      f("函数", x->函数);
      f("原函数", x->原函数);
      f("装饰器", x->装饰器);
      return;
    }
    default:
      // Kinds that only later stages make never reach the cache.
      失败(消息::无法序列化(种名(n->种)));
  }
}

// A freshly allocated node of the kind.
节点* 新节点(节点池& 池, 节点种 k, int 行) {
  switch (k) {
    case 节点种::INT: case 节点种::FLT: case 节点种::STR: case 节点种::IDENT: return 池.新<字面节点>(k, 行);
    case 节点种::BOOL: return 池.新<布尔节点>(k, 行);
    case 节点种::NIL: case 节点种::BREAK: case 节点种::CONTINUE: return 池.新<节点>(k, 行);
    case 节点种::NOT: case 节点种::NEG: case 节点种::ADDR: case 节点种::DEREF: case 节点种::BNOT:
    case 节点种::SPREAD: case 节点种::PDEREF:
      return 池.新<一元节点>(k, 行);
    case 节点种::BIN: return 池.新<二元节点>(k, 行);
    case 节点种::TPL: return 池.新<模板节点>(k, 行);
    case 节点种::ARRAY: case 节点种::DICT: return 池.新<列表节点>(k, 行);
    case 节点种::CALL: return 池.新<调用节点>(k, 行);
    case 节点种::MEMBER: return 池.新<成员节点>(k, 行);
    case 节点种::INDEX: return 池.新<索引节点>(k, 行);
    case 节点种::SLICE: return 池.新<切片节点>(k, 行);
    case 节点种::DCALL: return 池.新<间接调用节点>(k, 行);
    case 节点种::LAMBDA: return 池.新<箭头节点>(k, 行);
    case 节点种::装饰槽: return 池.新<槽节点>(k, 行);
    case 节点种::BLOCK: return 池.新<块节点>(k, 行);
    case 节点种::VAR: return 池.新<变量节点>(k, 行);
    case 节点种::ASSIGN: return 池.新<赋值节点>(k, 行);
    case 节点种::DREFASSIGN: return 池.新<解引用赋值节点>(k, 行);
    case 节点种::IDXASSIGN: return 池.新<索引赋值节点>(k, 行);
    case 节点种::EXPRSTMT: return 池.新<表达式语句节点>(k, 行);
    case 节点种::IF: return 池.新<如果节点>(k, 行);
    case 节点种::WHILE: return 池.新<当节点>(k, 行);
    case 节点种::FOR: return 池.新<循环节点>(k, 行);
    case 节点种::FOREACH: return 池.新<遍历节点>(k, 行);
    case 节点种::TRY: return 池.新<尝试节点>(k, 行);
    case 节点种::RETURN: return 池.新<返回节点>(k, 行);
    case 节点种::GO: return 池.新<启动节点>(k, 行);
    case 节点种::SELECT: return 池.新<选择节点>(k, 行);
    case 节点种::SELARM: return 池.新<臂节点>(k, 行);
    case 节点种::DECORATE: return 池.新<装饰节点>(k, 行);
    default: 形状不符();
  }
}

// Finds a name among a fixed set: candidates are grouped by length and
// first byte, so a lookup compares at most a few names.
template <class E>
class 名索引 {
 public:
  void 加(sv 名, E 值) { 桶_[键(名)].push_back({名, 值}); }
  std::optional<E> 找(sv 名) const {
    auto it = 桶_.find(键(名));
    if (it == 桶_.end()) return std::nullopt;
    for (const auto& [n, v] : it->second)
      if (n == 名) return v;
    return std::nullopt;
  }

 private:
  static uint32_t 键(sv 名) {
    return 名.empty() ? 0 : static_cast<uint32_t>(名.size()) << 16 | static_cast<uint8_t>(名[0]) << 8 |
                                static_cast<uint8_t>(名.back());
  }
  std::unordered_map<uint32_t, std::vector<std::pair<sv, E>>> 桶_;
};

const 名索引<节点种>& 节点种表() {
  static const 名索引<节点种> 表 = [] {
    名索引<节点种> t;
#define TOVIK_X(k) t.加(种名(节点种::k), 节点种::k);
    TOVIK_NODE_KINDS(TOVIK_X)
#undef TOVIK_X
    return t;
  }();
  return 表;
}
const 名索引<词种>& 词种表() {
  static const 名索引<词种> 表 = [] {
    名索引<词种> t;
    for (int i = 0; i < 词种数; ++i) t.加(种名(static_cast<词种>(i)), static_cast<词种>(i));
    return t;
  }();
  return 表;
}

template <class T>
constexpr bool 是记录 = std::is_same_v<T, 函数记录> || std::is_same_v<T, 结构体记录> ||
                       std::is_same_v<T, 接口记录> || std::is_same_v<T, 接口方法记录> ||
                       std::is_same_v<T, 方法记录> || std::is_same_v<T, 静态字段记录> ||
                       std::is_same_v<T, 自身字段记录> || std::is_same_v<T, 引入记录> ||
                       std::is_same_v<T, C块记录> || std::is_same_v<T, 符号记录> ||
                       std::is_same_v<T, 导出记录> || std::is_same_v<T, 命名参数项>;

// Whether a field differs from its default and so is written.
template <class T>
bool 有(const T& x) {
  if constexpr (std::is_same_v<T, bool>) return x;
  else if constexpr (std::is_integral_v<T> || std::is_same_v<T, 词种>) return true;
  else if constexpr (std::is_same_v<T, 函数种>) return x != 函数种::普通;
  else if constexpr (std::is_pointer_v<T>) return x != nullptr;
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, 文本>) return !x.empty();
  else if constexpr (是记录<T>) return true;
  else if constexpr (requires { x.has_value(); }) return x.has_value();
  else return !x.empty();  // lists and tables
}

// Counts the fields of a record or node that are written.
struct 计数器 {
  size_t n = 0;
  template <class T>
  void operator()(sv, const T& x) {
    n += 有(x);
  }
};

// ------------------------------------------------------------ the writer

class 写器 {
 public:
  explicit 写器(字节缓冲& 缓) : 缓_(缓) {}

  void 头(int 标记, size_t 数, int 深) {
    查(深);
    缓_.添字节(标记);
    解析缓存_写变(缓_, static_cast<int64_t>(数));
  }
  void 键(sv k) { 解析缓存_写串(缓_, k); }

  void 值(bool b, int 深) {
    查(深);
    缓_.添字节(b ? 1 : 0);
  }
  template <class T>
    requires std::is_integral_v<T>
  void 值(T v, int 深) {
    查(深);
    缓_.添字节(2);
    const int64_t x = static_cast<int64_t>(v);
    解析缓存_写变(缓_, static_cast<int64_t>((static_cast<uint64_t>(x) << 1) ^ static_cast<uint64_t>(x >> 63)));
  }
  void 值(sv s, int 深) {
    查(深);
    缓_.添字节(3);
    解析缓存_写串(缓_, s);
  }
  void 值(const std::string& s, int 深) { 值(sv(s), 深); }
  void 值(词种 k, int 深) { 值(种名(k), 深); }
  void 值(函数种 k, int 深) { 值(static_cast<int>(k), 深); }
  void 值(块节点* n, int 深) { 值(static_cast<节点*>(n), 深); }
  void 值(节点* n, int 深) {
    if (!n) return 值(false, 深);
    计数器 c;
    节点字段(c, n);
    头(5, 2 + c.n, 深);
    键("种");
    值(种名(n->种), 深 + 1);
    键("行");
    值(n->行, 深 + 1);
    项写 w{*this, 深 + 1};
    节点字段(w, n);
  }
  template <class T>
  void 值(const std::optional<T>& o, int 深) {
    值(*o, 深);
  }
  template <class T>
  void 值(const std::vector<T>& v, int 深) {
    头(4, v.size(), 深);
    for (const T& e : v) 值(e, 深 + 1);
  }
  template <class T>
  void 值(const 列<T>& v, int 深) {
    头(4, v.size(), 深);
    for (const T& e : v) 值(e, 深 + 1);
  }
  template <class T>
  void 值(const 有序表<T>& t, int 深) {
    头(5, t.size(), 深);
    for (const auto& [k, x] : t) {
      键(k);
      值(x, 深 + 1);
    }
  }
  template <class R>
    requires 是记录<R>
  void 值(const R& r, int 深) {
    R& x = const_cast<R&>(r);  // the field lists take records by reference; nothing is changed
    计数器 c;
    字段(c, x);
    头(5, c.n, 深);
    项写 w{*this, 深 + 1};
    字段(w, x);
  }

  // Writes the fields of a record or node at a depth.
  struct 项写 {
    写器& w;
    int 深;
    template <class T>
    void operator()(sv k, const T& x) {
      if (!有(x)) return;
      w.键(k);
      w.值(x, 深);
    }
  };

 private:
  void 查(int 深) {
    if (深 >= 深度上限 || 缓_.缓长() > 载荷上限) 失败(消息::载荷过大);
  }
  字节缓冲& 缓_;
};

// ------------------------------------------------------------ the reader

// A varint at p, p moved past it: one byte in line, longer ones out of it.
[[gnu::noinline]] bool 取长变(const uint8_t*& p, const uint8_t* e, uint64_t& v) {
  v = 0;
  for (int 移 = 0; 移 < 64; 移 += 7) {
    if (p >= e) return false;
    const uint8_t b = *p++;
    v |= static_cast<uint64_t>(b & 0x7F) << 移;
    if (b < 0x80) return true;
  }
  return false;
}
inline bool 取变(const uint8_t*& p, const uint8_t* e, uint64_t& v) {
  if (p < e && *p < 0x80) {
    v = *p++;
    return true;
  }
  return 取长变(p, e, v);
}

// Moves past one tagged value without building it, in one loop over the
// bytes; false when they end inside it, a length runs past them, a tag is
// unknown or the nesting reaches the reader's limit.
bool 跳过值(const uint8_t* 基, 读游标& 游, int 深) {
  if (深 >= 深度上限) return false;
  // the levels above the current one: values (entries of a dictionary,
  // whose keys carry no tag) still to pass, and the kind
  struct 层 {
    uint64_t 余;
    bool 字典;
  };
  层 栈[深度上限];
  int 顶 = -1;
  uint64_t 余 = 1;
  bool 字典 = false;
  const uint8_t* p = 基 + 游.位;
  const uint8_t* const e = 基 + 游.止;
  for (;;) {
    uint64_t n = 0;
    if (余 == 0) {
      if (顶 < 0) break;
      余 = 栈[顶].余;
      字典 = 栈[顶].字典;
      --顶;
      continue;
    }
    --余;
    if (字典) {
      if (!取变(p, e, n) || n > static_cast<uint64_t>(e - p)) return false;
      p += n;
    }
    if (p >= e) return false;
    const uint8_t t = *p++;
    switch (t) {
      case 0:
      case 1: break;
      case 2:
        if (!取变(p, e, n)) return false;
        break;
      case 3:
      case 6:
        if (!取变(p, e, n) || n > static_cast<uint64_t>(e - p)) return false;
        p += n;
        break;
      case 4:
      case 5:
        if (!取变(p, e, n) || n > static_cast<uint64_t>(e - p)) return false;
        if (n == 0) break;
        if (深 + 顶 + 2 >= 深度上限) return false;
        栈[++顶] = {余, 字典};
        余 = n;
        字典 = t == 5;
        break;
      default: return false;
    }
  }
  游.位 = p - 基;
  return true;
}

class 读器 {
 public:
  读器(const uint8_t* 基, 读游标 游, 节点池& 池) : 基_(基), 游_(游), 池_(池) {}
  // Function bodies are left in the image, to be read when first asked for.
  读器(std::shared_ptr<const std::string> 图像, 读游标 游, std::shared_ptr<节点池> 池)
      : 基_(reinterpret_cast<const uint8_t*>(图像->data())), 游_(游), 池_(*池), 图像_(std::move(图像)),
        池主_(std::move(池)) {}

  const 读游标& 游标() const { return 游_; }

  // A varint, one-byte values without a call.
  int64_t 变() {
    if (游_.位 < 游_.止 && 基_[游_.位] < 0x80) return 基_[游_.位++];
    return 解析缓存_读变(基_, 游_);
  }
  int 标记(int 深) {
    if (深 >= 深度上限) 失败(消息::嵌套过深);
    if (游_.位 >= 游_.止) 失败(消息::载荷截断);
    return 基_[游_.位++];
  }
  int 看标记() const {
    if (游_.位 >= 游_.止) 失败(消息::载荷截断);
    return 基_[游_.位];
  }
  // The count of an array (4) or dictionary (5) whose tag is next.
  size_t 计数(int 期望, int 深) {
    if (标记(深) != 期望) 形状不符();
    const int64_t n = 变();
    if (n < 0 || n > 游_.止 - 游_.位) 失败(期望 == 4 ? 消息::数组长度异常 : 消息::字典长度异常);
    return static_cast<size_t>(n);
  }
  // A string body (its tag already read, or a dictionary key).
  sv 串体() {
    const int64_t n = 变();
    const int64_t 起 = 游_.位;
    if (n < 0 || n > 游_.止 - 起) 失败(消息::串越界);
    游_.位 = 起 + n;
    return sv(reinterpret_cast<const char*>(基_ + 起), static_cast<size_t>(n));
  }
  sv 串(int 深) {
    if (标记(深) != 3) 形状不符();
    return 串体();
  }

  void 值(bool& b, int 深) {
    int t = 标记(深);
    if (t > 1) 形状不符();
    b = t == 1;
  }
  template <class T>
    requires std::is_integral_v<T>
  void 值(T& v, int 深) {
    if (标记(深) != 2) 形状不符();
    const uint64_t z = static_cast<uint64_t>(变());
    const int64_t x = (z & 1) ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1);
    if (x < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        static_cast<uint64_t>(x) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
      形状不符();
    v = static_cast<T>(x);
  }
  void 值(std::string& s, int 深) { s = std::string(串(深)); }
  void 值(文本& s, int 深) { s = 池_.存(串(深)); }
  void 值(词种& k, int 深) {
    std::optional<词种> x = 词种表().找(串(深));
    if (!x) 形状不符();
    k = *x;
  }
  void 值(函数种& k, int 深) {
    int v = 0;
    值(v, 深);
    if (v < 0 || v > static_cast<int>(函数种::工厂)) 形状不符();
    k = static_cast<函数种>(v);
  }
  void 值(块节点*& n, int 深) {
    节点* x = nullptr;
    值(x, 深);
    if (x && x->种 != 节点种::BLOCK) 形状不符();
    n = static_cast<块节点*>(x);
  }
  void 值(节点*& n, int 深) {
    if (看标记() == 0) {
      标记(深);
      n = nullptr;
      return;
    }
    size_t 数 = 计数(5, 深);
    if (数 < 2 || 串体() != "种") 形状不符();
    std::optional<节点种> 种 = 节点种表().找(串(深 + 1));
    if (!种) 形状不符();
    if (串体() != "行") 形状不符();
    int 行 = 0;
    值(行, 深 + 1);
    n = 新节点(池_, *种, 行);
    // the block of a function that a top-level statement installs
    // (statement, function literal, block) keeps its statements encoded
    const int 层 = 层_;
    if (块表_ && 层 < 2) 层种_[层] = *种;
    const bool 留 = 块表_ && 层 == 2 && *种 == 节点种::BLOCK && 层种_[0] == 节点种::IDXASSIGN &&
                    层种_[1] == 节点种::LAMBDA;
    ++层_;
    for (size_t i = 2; i < 数; ++i) {
      const sv 键 = 串体();
      if (留 && 键 == "body") {
        (*块表_)[n] = 留下(深 + 1);
        continue;
      }
      项读 f{*this, 键, 深 + 1};
      节点字段(f, n);
      if (!f.中) 形状不符();
    }
    --层_;
  }
  // The module's top-level statements, with 表 taking the blocks left encoded.
  void 语句列(std::vector<节点*>& v, std::unordered_map<const 节点*, std::shared_ptr<延迟体>>& 表) {
    块表_ = 图像_ ? &表 : nullptr;
    值(v, 1);
    块表_ = nullptr;
  }
  template <class T>
  void 值(std::optional<T>& o, int 深) {
    o.emplace();
    值(*o, 深);
  }
  template <class T>
  void 值(std::vector<T>& v, int 深) {
    size_t n = 计数(4, 深);
    v.clear();
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      v.emplace_back();
      值(v.back(), 深 + 1);
    }
  }
  template <class T>
  void 值(列<T>& l, int 深) {
    std::vector<T> 暂;
    值(暂, 深);
    l = 池_.列自(暂);
  }
  template <class T>
  void 值(有序表<T>& t, int 深) {
    size_t n = 计数(5, 深);
    for (size_t i = 0; i < n; ++i) {
      sv k = 串体();
      T x{};
      值(x, 深 + 1);
      t.置(k, std::move(x));
    }
  }
  // A function record; its body stays encoded when the reader keeps the
  // image (a body whose tags do not hold together is refused here all the same).
  void 值(函数记录& r, int 深);
  // Passes over the value that comes next and answers it, still encoded.
  std::shared_ptr<延迟体> 留下(int 深);

  template <class R>
    requires 是记录<R>
  void 值(R& r, int 深) {
    size_t n = 计数(5, 深);
    for (size_t i = 0; i < n; ++i) {
      项读 f{*this, 串体(), 深 + 1};
      字段(f, r);
      if (!f.中) 形状不符();
    }
  }

  // Reads the value of the field whose name is the key just read.
  struct 项读 {
    读器& r;
    sv 键;
    int 深;
    bool 中 = false;
    template <class T>
    void operator()(sv k, T& x) {
      // The last byte first: most field names differ there.
      if (中 || k.size() != 键.size() || k.back() != 键.back() || k != 键) return;
      中 = true;
      r.值(x, 深);
    }
  };

 private:
  const uint8_t* 基_;
  读游标 游_;
  节点池& 池_;
  std::shared_ptr<const std::string> 图像_;
  std::shared_ptr<节点池> 池主_;
  // while top-level statements are read: where encoded blocks are recorded,
  // the node depth below the statement and the kinds on the way down
  std::unordered_map<const 节点*, std::shared_ptr<延迟体>>* 块表_ = nullptr;
  int 层_ = 0;
  节点种 层种_[2] = {};
};

// A body left in the image: read with the module's node pool when asked for.
class 缓存体 final : public 延迟体 {
 public:
  缓存体(std::shared_ptr<const std::string> 图像, std::shared_ptr<节点池> 池, 读游标 游, int 深)
      : 图像_(std::move(图像)), 池_(std::move(池)), 游_(游), 深_(深) {}
  列<节点*> 解() override {
    读器 r(reinterpret_cast<const uint8_t*>(图像_->data()), 游_, *池_);
    列<节点*> 体;
    try {
      r.值(体, 深_);
      if (r.游标().位 != 游_.止) 形状不符();
    } catch (const 解析缓存错误& e) {
      throw 编译错误(e.what());
    }
    return 体;
  }

 private:
  std::shared_ptr<const std::string> 图像_;
  std::shared_ptr<节点池> 池_;
  读游标 游_;
  int 深_;
};

std::shared_ptr<延迟体> 读器::留下(int 深) {
  const int64_t 起 = 游_.位;
  if (!跳过值(基_, 游_, 深)) 失败(消息::载荷截断);
  return std::make_shared<缓存体>(图像_, 池主_, 读游标{起, 游_.位}, 深);
}

void 读器::值(函数记录& r, int 深) {
  size_t n = 计数(5, 深);
  for (size_t i = 0; i < n; ++i) {
    const sv 键 = 串体();
    if (图像_ && 键 == "体") {
      r.延迟_ = 留下(深 + 1);
      continue;
    }
    项读 f{*this, 键, 深 + 1};
    字段(f, r);
    if (!f.中) 形状不符();
  }
}

// Records and nodes that gain a field must gain a line in the field lists
// above (the fields that later stages set, 模块, 严格, 模板偏, 父结构, 显示名,
// 重载 and what overload grouping and class lowering add, are not cached).
static_assert(sizeof(函数记录) == 464, "update the parse-cache field list of 函数记录");
static_assert(sizeof(结构体记录) == 664, "update the parse-cache field list of 结构体记录");
static_assert(sizeof(接口记录) == 104, "update the parse-cache field list of 接口记录");
static_assert(sizeof(接口方法记录) == 80, "update the parse-cache field list of 接口方法记录");
static_assert(sizeof(方法记录) == 176, "update the parse-cache field list of 方法记录");
static_assert(sizeof(静态字段记录) == 64, "update the parse-cache field list of 静态字段记录");
static_assert(sizeof(自身字段记录) == 64, "update the parse-cache field list of 自身字段记录");
static_assert(sizeof(引入记录) == 72, "update the parse-cache field list of 引入记录");
static_assert(sizeof(C块记录) == 56, "update the parse-cache field list of C块记录");
static_assert(sizeof(符号记录) == 48, "update the parse-cache field list of 符号记录");
static_assert(sizeof(导出记录) == 32, "update the parse-cache field list of 导出记录");
static_assert(sizeof(命名参数项) == 24, "update the parse-cache field list of 命名参数项");
static_assert(sizeof(字面节点) == 48, "update the parse-cache field list of 字面节点");
static_assert(sizeof(布尔节点) == 12, "update the parse-cache field list of 布尔节点");
static_assert(sizeof(一元节点) == 16, "update the parse-cache field list of 一元节点");
static_assert(sizeof(二元节点) == 32, "update the parse-cache field list of 二元节点");
static_assert(sizeof(模板节点) == 24, "update the parse-cache field list of 模板节点");
static_assert(sizeof(列表节点) == 24, "update the parse-cache field list of 列表节点");
static_assert(sizeof(调用节点) == 136, "update the parse-cache field list of 调用节点");
static_assert(sizeof(成员节点) == 40, "update the parse-cache field list of 成员节点");
static_assert(sizeof(索引节点) == 24, "update the parse-cache field list of 索引节点");
static_assert(sizeof(切片节点) == 32, "update the parse-cache field list of 切片节点");
static_assert(sizeof(间接调用节点) == 32, "update the parse-cache field list of 间接调用节点");
static_assert(sizeof(箭头节点) == 104, "update the parse-cache field list of 箭头节点");
static_assert(sizeof(槽节点) == 24, "update the parse-cache field list of 槽节点");
static_assert(sizeof(块节点) == 24, "update the parse-cache field list of 块节点");
static_assert(sizeof(变量节点) == 64, "update the parse-cache field list of 变量节点");
static_assert(sizeof(赋值节点) == 40, "update the parse-cache field list of 赋值节点");
static_assert(sizeof(解引用赋值节点) == 24, "update the parse-cache field list of 解引用赋值节点");
static_assert(sizeof(索引赋值节点) == 96, "update the parse-cache field list of 索引赋值节点");
static_assert(sizeof(表达式语句节点) == 16, "update the parse-cache field list of 表达式语句节点");
static_assert(sizeof(如果节点) == 32, "update the parse-cache field list of 如果节点");
static_assert(sizeof(当节点) == 24, "update the parse-cache field list of 当节点");
static_assert(sizeof(循环节点) == 48, "update the parse-cache field list of 循环节点");
static_assert(sizeof(遍历节点) == 40, "update the parse-cache field list of 遍历节点");
static_assert(sizeof(尝试节点) == 48, "update the parse-cache field list of 尝试节点");
static_assert(sizeof(返回节点) == 16, "update the parse-cache field list of 返回节点");
static_assert(sizeof(启动节点) == 64, "update the parse-cache field list of 启动节点");
static_assert(sizeof(选择节点) == 32, "update the parse-cache field list of 选择节点");
static_assert(sizeof(臂节点) == 56, "update the parse-cache field list of 臂节点");
static_assert(sizeof(装饰节点) == 56, "update the parse-cache field list of 装饰节点");
static_assert(sizeof(模块记录) == 288, "update the parse-cache field list of 模块记录");

}  // namespace

void 载荷_写模块(字节缓冲& 缓, const 模块记录& m) {
  if (!m.资源.empty()) 失败(消息::无法序列化("资源"));
  // what is still encoded in a kept image is read out and written whole
  for (const 函数记录& f : m.函数) f.体();
  解全部延迟块(&m);
  写器 w(缓);
  // 函数, 结构体 and 语句 are always present: the reader's shape test needs them.
  size_t 数 = 3 + (m.接口.empty() ? 0 : 1) + (m.引入.empty() ? 0 : 1) + (m.C块.empty() ? 0 : 1) +
             (m.严格 ? 1 : 0) + (m.取址名.empty() ? 0 : 1);
  w.头(5, 数, 0);
  w.键("函数");
  w.值(m.函数, 1);
  w.键("结构体");
  w.值(m.结构体, 1);
  if (!m.接口.empty()) {
    w.键("接口");
    w.值(m.接口, 1);
  }
  w.键("语句");
  w.值(m.语句, 1);
  if (!m.引入.empty()) {
    w.键("引入");
    w.值(m.引入, 1);
  }
  if (!m.C块.empty()) {
    w.键("C块");
    w.值(m.C块, 1);
  }
  if (m.严格) {
    w.键("严格");
    w.值(true, 1);
  }
  if (!m.取址名.empty()) {
    w.键("取址名");
    w.值(m.取址名, 1);
  }
}

std::unique_ptr<模块记录> 载荷_读模块(const uint8_t* 基, 读游标& 游标, std::shared_ptr<const std::string> 图像) {
  auto m = std::make_unique<模块记录>();
  m->池 = std::make_shared<节点池>();
  读器 r = 图像 ? 读器(std::move(图像), 游标, m->池) : 读器(基, 游标, *m->池);
  size_t 数 = r.计数(5, 0);
  bool 有函数 = false, 有结构体 = false, 有语句 = false;
  for (size_t i = 0; i < 数; ++i) {
    sv k = r.串体();
    if (k == "函数") {
      r.值(m->函数, 1);
      有函数 = true;
    } else if (k == "结构体") {
      r.值(m->结构体, 1);
      有结构体 = true;
    } else if (k == "语句") {
      r.语句列(m->语句, m->延迟块);
      有语句 = true;
    } else if (k == "接口") {
      r.值(m->接口, 1);
    } else if (k == "引入") {
      r.值(m->引入, 1);
    } else if (k == "C块") {
      r.值(m->C块, 1);
    } else if (k == "严格") {
      r.值(m->严格, 1);
    } else if (k == "取址名") {
      r.值(m->取址名, 1);
    } else if (k == "资源") {
      std::vector<int> 空;
      r.值(空, 1);  // only an empty list can stand here
      if (!空.empty()) 形状不符();
    } else {
      形状不符();
    }
  }
  if (!有函数 || !有结构体 || !有语句) 形状不符();
  游标 = r.游标();
  return m;
}
