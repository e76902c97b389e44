// The syntax tree of one parsed file and the module record that holds it.
//
// Nodes are small typed structs allocated in the module's 节点池 (an arena):
// every node starts with its kind and source line (the base 节点), followed by the
// fields of its kind, named after the keys the rest of the compiler reads
// (名, 值, init, cond, then, els, body, start, end, value, op, 参数, ...).
// A child pointer that is null, an optional that is empty, and an empty
// 列 mean that the key is absent.
//
// The records around the tree (function, struct, class, interface, import,
// C block and resource records) are values in the module record that keep
// their texts and lists in the same arena.  Nothing in the arena has an
// owning member (texts are views, lists are spans), so a module is built and
// dropped without per-object allocation.
// A later stage that builds or replaces nodes, texts or lists allocates them
// from the module's arena (模块记录::池); copying a 列 shares its elements.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/token.h"

// ---------------------------------------------------------------- node kinds

// The first 41 kinds carry the fixed ordinals 0-40 that the AST dump prints
// (语法器::序号); the kinds after NIL are made by the parser besides them.
#define TOVIK_NODE_KINDS(X)                                                              \
  X(INT) X(FLT) X(BOOL) X(STR) X(TPL) X(IDENT) X(BIN) X(NOT) X(NEG) X(ADDR) X(DEREF)  \
  X(CALL) X(ARRAY) X(DICT) X(INDEX) X(MEMBER) X(VAR) X(ASSIGN) X(DREFASSIGN)           \
  X(IDXASSIGN) X(IF) X(WHILE) X(FOR) X(FOREACH) X(TRY) X(BREAK) X(CONTINUE) X(RETURN)  \
  X(GO) X(BLOCK) X(EXPRSTMT) X(LAMBDA) X(FUNCVAL) X(DCALL) X(BNOT) X(STRUCTNEW)       \
  X(STRUCTVAL) X(SELECT) X(SELARM) X(SLICE) X(NIL)                                    \
  /* parser kinds without an ordinal */                                                \
  X(SPREAD) X(PDEREF) X(DECORATE) X(装饰槽)                                           \
  /* kinds that class lowering and overload grouping make */                           \
  X(内部调用) X(内部函数值)

enum class 节点种 : uint8_t {
#define TOVIK_X(k) k,
  TOVIK_NODE_KINDS(TOVIK_X)
#undef TOVIK_X
};

inline constexpr int 有序号种数 = 41;  // INT .. NIL

// The kind's text ("INT", "CALL", "装饰槽", ...).
std::string_view 种名(节点种 k);

// ------------------------------------------------------------- arena storage

using 文本 = std::string_view;

// A list stored in the arena: a pointer and a length.  Copying a 列 shares
// its elements.
template <class T>
struct 列 {
  T* 首 = nullptr;
  uint32_t 数 = 0;

  T* begin() const { return 首; }
  T* end() const { return 首 + 数; }
  size_t size() const { return 数; }
  bool empty() const { return 数 == 0; }
  T& operator[](size_t i) const { return 首[i]; }
  T& back() const { return 首[数 - 1]; }
};

// A list equals any sized range with equal elements in the same order (a
// 列<文本> equals a std::vector<std::string> of the same names).
template <class T, class R>
  requires requires(const R& r) {
    std::begin(r);
    std::size(r);
  }
bool operator==(const 列<T>& a, const R& b) {
  if (a.size() != static_cast<size_t>(std::size(b))) return false;
  auto it = std::begin(b);
  for (const T& x : a) {
    if (!(x == *it)) return false;
    ++it;
  }
  return true;
}

// Bump allocator owning every node, text and list of one module.
class 节点池 {
 public:
  节点池() = default;
  节点池(const 节点池&) = delete;
  节点池& operator=(const 节点池&) = delete;

  template <class T, class... A>
  T* 新(A&&... a) {
    static_assert(std::is_trivially_destructible_v<T>, "arena objects are never destroyed");
    return new (分配(sizeof(T), alignof(T))) T(std::forward<A>(a)...);
  }

  // A copy of the text, kept as long as the arena.
  文本 存(std::string_view s);
  // a followed by b.
  文本 存(std::string_view a, std::string_view b);

  template <class T>
  列<T> 列自(const T* p, size_t n) {
    static_assert(std::is_trivially_copyable_v<T>);
    列<T> r;
    if (n == 0) return r;
    r.首 = static_cast<T*>(分配(sizeof(T) * n, alignof(T)));
    for (size_t i = 0; i < n; ++i) new (r.首 + i) T(p[i]);
    r.数 = static_cast<uint32_t>(n);
    return r;
  }
  template <class T>
  列<T> 列自(const std::vector<T>& v) {
    return 列自(v.data(), v.size());
  }
  template <class T>
  列<T> 列自(std::initializer_list<T> v) {
    return 列自(v.begin(), v.size());
  }
  // 首 followed by the elements of 其余.
  template <class T>
  列<T> 前加(T 首, 列<T> 其余) {
    列<T> r;
    r.首 = static_cast<T*>(分配(sizeof(T) * (其余.数 + 1), alignof(T)));
    new (r.首) T(首);
    for (uint32_t i = 0; i < 其余.数; ++i) new (r.首 + 1 + i) T(其余[i]);
    r.数 = 其余.数 + 1;
    return r;
  }

  size_t 已用字节() const { return 已用_; }

 private:
  void* 分配(size_t n, size_t 对齐) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(游标_) + 对齐 - 1) & ~(uintptr_t{对齐} - 1);
    if (游标_ && p + n <= reinterpret_cast<uintptr_t>(游标_) + 余_) {
      余_ -= p + n - reinterpret_cast<uintptr_t>(游标_);
      游标_ = reinterpret_cast<std::byte*>(p + n);
      已用_ += n;
      return reinterpret_cast<void*>(p);
    }
    return 新块分配(n, 对齐);
  }
  void* 新块分配(size_t n, size_t 对齐);
  std::vector<std::unique_ptr<std::byte[]>> 块_;
  std::byte* 游标_ = nullptr;
  size_t 余_ = 0;
  size_t 已用_ = 0;
  size_t 下块_ = 16 * 1024;  // the next chunk's size; chunks grow up to 1 MiB
};

// ----------------------------------------------------------------- the nodes

struct 节点 {
  节点种 种;
  int32_t 行;
  节点(节点种 k, int32_t l) : 种(k), 行(l) {}

  template <class T>
  T* as() {
    return static_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    return static_cast<const T*>(this);
  }
};

// INT, FLT, STR, IDENT: 值 is the literal's text (INT: decimal digits, FLT: the
// value as the runtime writes a float, STR: the contents, IDENT: the name).
// FLT nodes also keep 原文, the literal as written, when the token had it.
struct 字面节点 : 节点 {
  文本 值;
  std::optional<文本> 原文;
  using 节点::节点;
};

// BOOL: 值 true or false.
struct 布尔节点 : 节点 {
  bool 值 = false;
  using 节点::节点;
};

// NOT, NEG, ADDR, DEREF, BNOT, SPREAD, PDEREF: one operand in init.
struct 一元节点 : 节点 {
  节点* init = nullptr;
  using 节点::节点;
};

// BIN: op is the operator's token kind (KW_AND/KW_OR stored as OP_ANDAND/
// OP_OROR); cond the left operand, init the right one.
struct 二元节点 : 节点 {
  词种 op = 词种::EOF_;
  节点* cond = nullptr;
  节点* init = nullptr;
  using 节点::节点;
};

// TPL: 片, the pieces (STR nodes for text runs, expression nodes for
// interpolations) in source order.
struct 模板节点 : 节点 {
  列<节点*> 片;
  using 节点::节点;
};

// ARRAY: 参数 the elements.  DICT: 参数 keys and values alternately.
struct 列表节点 : 节点 {
  列<节点*> 参数;
  using 节点::节点;
};

struct 命名参数项 {
  文本 键;
  节点* 值;
};

// CALL, in its forms:
//   plain call                  名, 参数
//   module-qualified            模块, 名, 参数            (atmod with @M.N(...))
//   class-qualified             模块, 类, 名, 参数        (atmod with @M.N.K(...))
//   method call                 名, 接收, 参数
//   named class construction    名, 参数 (empty), 命名参数 (有命名参数 true)
//   raw construction (factory)  名, 参数, 原始构造 true
struct 调用节点 : 节点 {
  std::optional<文本> 模块;
  std::optional<文本> 类;
  文本 名;
  bool atmod = false;
  节点* 接收 = nullptr;
  列<节点*> 参数;
  bool 有命名参数 = false;
  列<命名参数项> 命名参数;  // in source order, keys unique
  bool 原始构造 = false;
  using 节点::节点;
};

// MEMBER: init.名; atmod marks @M.N (init is then the IDENT of the module).
struct 成员节点 : 节点 {
  文本 名;
  节点* init = nullptr;
  bool atmod = false;
  using 节点::节点;
};

// INDEX: cond[init].
struct 索引节点 : 节点 {
  节点* cond = nullptr;
  节点* init = nullptr;
  using 节点::节点;
};

// SLICE: cond[init:value]; init and value absent when not written.
struct 切片节点 : 节点 {
  节点* cond = nullptr;
  节点* init = nullptr;
  节点* value = nullptr;
  using 节点::节点;
};

// DCALL: the value of cond called with 参数.
struct 间接调用节点 : 节点 {
  节点* cond = nullptr;
  列<节点*> 参数;
  using 节点::节点;
};

// LAMBDA: 参数 the parameter names, 参数类型 one type text per parameter
// ("数组" for the variadic one), init the body (a BLOCK or an expression).
// Method lambdas made by the class and top-level method forms also carry
// 隐式本 (the first parameter 本 is the receiver) and 返回类型.
struct 箭头节点 : 节点 {
  列<文本> 参数;
  bool 变参 = false;
  文本 变参元素类型;
  列<文本> 参数类型;
  std::optional<bool> 隐式本;
  节点* init = nullptr;
  std::optional<文本> 返回类型;
  using 节点::节点;
};

// 装饰槽: the decorator slot of the decorated function 名 of this module.
struct 槽节点 : 节点 {
  文本 名;
  using 节点::节点;
};

// 内部调用: a call of the function 名 in the table of module 模块, found
// there directly (no name lookup, imports or visibility).  With 已打包 the
// arguments are already bound, one per parameter.
struct 内部调用节点 : 节点 {
  文本 模块;
  文本 名;
  列<节点*> 参数;
  bool 已打包 = true;
  using 节点::节点;
};

// 内部函数值: the function 名 of module 模块, found the same way, as a
// function value.
struct 内部函数值节点 : 节点 {
  文本 模块;
  文本 名;
  using 节点::节点;
};

// BLOCK: body, the statements in source order.
struct 块节点 : 节点 {
  列<节点*> body;
  using 节点::节点;
};

// VAR: 名, 常量, 类型 (only when written), init (the written value or the
// zero value of the type).
struct 变量节点 : 节点 {
  文本 名;
  bool 常量 = false;
  std::optional<文本> 类型;
  节点* init = nullptr;
  using 节点::节点;
};

// ASSIGN: 名 = init; op holds the compound operator's kind (OP_PLUSEQ, ...),
// absent for plain "=".
struct 赋值节点 : 节点 {
  文本 名;
  std::optional<词种> op;
  节点* init = nullptr;
  using 节点::节点;
};

// DREFASSIGN: *cond = init.
struct 解引用赋值节点 : 节点 {
  节点* cond = nullptr;
  节点* init = nullptr;
  using 节点::节点;
};

// IDXASSIGN: cond (an INDEX or MEMBER target) = init, op as for ASSIGN.
// The statements the parser makes for classes and top-level methods also set:
//   静态初始化   initialises a static field
//   类方法赋值   installs a method (init is its LAMBDA); 静态方法 for @类函数
//   可见性       the method's visibility word (present on method installations)
//   类初始化     the class name, on the installation of a class's 初始化
struct 索引赋值节点 : 节点 {
  bool 静态初始化 = false;
  节点* cond = nullptr;
  std::optional<词种> op;
  节点* init = nullptr;
  bool 类方法赋值 = false;
  bool 静态方法 = false;
  std::optional<文本> 可见性;
  std::optional<文本> 类初始化;
  using 节点::节点;
};

// EXPRSTMT: init, a CALL or DCALL.
struct 表达式语句节点 : 节点 {
  节点* init = nullptr;
  using 节点::节点;
};

// IF: cond, then, els (absent, an IF for else-if, or the else BLOCK).
struct 如果节点 : 节点 {
  节点* cond = nullptr;
  节点* then = nullptr;
  节点* els = nullptr;
  using 节点::节点;
};

// WHILE: cond, then.
struct 当节点 : 节点 {
  节点* cond = nullptr;
  节点* then = nullptr;
  using 节点::节点;
};

// FOR: 名 from start to end, then.
struct 循环节点 : 节点 {
  文本 名;
  节点* start = nullptr;
  节点* end = nullptr;
  节点* then = nullptr;
  using 节点::节点;
};

// FOREACH: 名 in init, then.
struct 遍历节点 : 节点 {
  文本 名;
  节点* init = nullptr;
  节点* then = nullptr;
  using 节点::节点;
};

// TRY: either try/catch (then, 名, els) or try/finally (then, fin); a
// try/catch/finally is a try/finally whose then-block holds the try/catch.
// 名 is empty when there is no catch clause.
struct 尝试节点 : 节点 {
  节点* then = nullptr;
  文本 名;
  节点* els = nullptr;
  节点* fin = nullptr;
  using 节点::节点;
};

// RETURN: value, absent for a bare return.
struct 返回节点 : 节点 {
  节点* value = nullptr;
  using 节点::节点;
};

// GO: 名 (with 模块 in the module form) called with 参数.
struct 启动节点 : 节点 {
  文本 名;
  std::optional<文本> 模块;
  列<节点*> 参数;
  using 节点::节点;
};

// SELECT: els (the else arm's BLOCK, absent without one) and 臂, the SELARM
// nodes in source order.
struct 选择节点 : 节点 {
  节点* els = nullptr;
  列<节点*> 臂;
  using 节点::节点;
};

// SELARM: 发送 is the key op (true for a send arm); 接收状态 for a receive
// with status; init the channel; value the sent value (send arms); 名 the
// receiving variable (empty when no "为" was written); then the block.
struct 臂节点 : 节点 {
  bool 发送 = false;
  bool 接收状态 = false;
  节点* init = nullptr;
  节点* value = nullptr;
  文本 名;
  节点* then = nullptr;
  using 节点::节点;
};

// DECORATE: fill the decorator slot of 函数 with 装饰器 applied (last first)
// to the function 原函数.
struct 装饰节点 : 节点 {
  文本 函数;
  文本 原函数;
  列<节点*> 装饰器;
  using 节点::节点;
};

// Calls f on each present child node of n, in source order.
template <class F>
void 遍历子节点(const 节点* n, F&& f);

// ------------------------------------------------------------- ordered table

// A dictionary that keeps insertion order (the order is observable in the
// records that hold one).  Replacing a value keeps its position.  Small
// tables are searched linearly; an index is built once they grow.
template <class V>
class 有序表 {
 public:
  using 项 = std::pair<std::string, V>;

  V* 找(std::string_view 键) {
    long i = 位(键);
    return i < 0 ? nullptr : &项_[static_cast<size_t>(i)].second;
  }
  const V* 找(std::string_view 键) const {
    long i = 位(键);
    return i < 0 ? nullptr : &项_[static_cast<size_t>(i)].second;
  }
  bool 含(std::string_view 键) const { return 位(键) >= 0; }
  V& 置(std::string_view 键, V 值) {
    long i = 位(键);
    if (i >= 0) return 项_[static_cast<size_t>(i)].second = std::move(值);
    项_.emplace_back(std::string(键), std::move(值));
    if (索引_) {
      索引_->emplace(项_.back().first, 项_.size() - 1);
    } else if (项_.size() > 小表) {
      索引_ = std::make_unique<索引表>();
      for (size_t k = 0; k < 项_.size(); ++k) 索引_->emplace(项_[k].first, k);
    }
    return 项_.back().second;
  }
  size_t size() const { return 项_.size(); }
  bool empty() const { return 项_.empty(); }
  void 预留(size_t n) { 项_.reserve(n); }
  auto begin() const { return 项_.begin(); }
  auto end() const { return 项_.end(); }
  auto begin() { return 项_.begin(); }
  auto end() { return 项_.end(); }

  有序表() = default;
  有序表(const 有序表& o) : 项_(o.项_) { 重建索引(); }
  有序表& operator=(const 有序表& o) {
    项_ = o.项_;
    重建索引();
    return *this;
  }
  有序表(有序表&&) noexcept = default;
  有序表& operator=(有序表&&) noexcept = default;

 private:
  static constexpr size_t 小表 = 8;
  struct 哈希 {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using 索引表 = std::unordered_map<std::string, size_t, 哈希, std::equal_to<>>;

  long 位(std::string_view 键) const {
    if (索引_) {
      auto it = 索引_->find(键);
      return it == 索引_->end() ? -1 : static_cast<long>(it->second);
    }
    for (size_t i = 0; i < 项_.size(); ++i)
      if (项_[i].first == 键) return static_cast<long>(i);
    return -1;
  }
  void 重建索引() {
    索引_.reset();
    if (项_.size() > 小表) {
      索引_ = std::make_unique<索引表>();
      for (size_t k = 0; k < 项_.size(); ++k) 索引_->emplace(项_[k].first, k);
    }
  }

  std::vector<项> 项_;
  std::unique_ptr<索引表> 索引_;  // name -> position, once the table is large
};

// --------------------------------------------------------- the module record
//
// The records hold texts and lists in the module's arena as well (文本 and
// 列 views), so a module record is cheap to build and to drop.  A stage that
// changes a record stores new texts and lists through 模块记录::池.

// @导出("名", "签名"): the exported name and the C signature text, as written.
struct 导出记录 {
  文本 名;
  文本 签名;
};

// The symbol entry `sym` of a function record.  外部 and C名 are set on
// external functions only.
struct 符号记录 {
  文本 名;
  int id = 0;
  int 参数数 = 0;
  int 内置 = 0;
  bool 装箱 = false;
  bool 外部 = false;
  文本 C名;
};

struct 结构体记录;
struct 函数记录;

enum class 函数种 : uint8_t {
  普通,    // a top-level function
  装饰原,  // the undecorated body of a decorated function: "__装饰原_" + name, private
  装饰,    // the forwarding function of a decorated function (carries 装饰器)
  外部,    // @外部: implemented in C; only 名, 行, 参数, 体 (empty), 私有 (false), 公共,
           // 可见性, 外部, C名 and sym apply
  工厂,    // "__构造_" + class: a class's constructor factory; carries 类工厂 and has no
           // parameter types, return type, defaults or variadic parameter
};

// A function body still in its encoded form (a parse-cache image); 解 reads
// it out.
struct 延迟体 {
  virtual ~延迟体() = default;
  virtual 列<节点*> 解() = 0;
};

// One entry of the module's 函数.  参数, 参数类型 and 参数默认 have one entry per
// parameter (a null 参数默认 entry is a parameter without default).
struct 函数记录 {
  函数种 种 = 函数种::普通;
  文本 名;
  int 行 = 0;
  列<文本> 参数;
  列<文本> 参数类型;
  文本 返回类型;
  列<节点*> 参数默认;
  bool 变参 = false;
  文本 变参元素类型;
  // The body's statements; one left encoded is read out at the first call
  // (on the compile thread).
  列<节点*>& 体() const {
    if (延迟_) [[unlikely]] 解延迟();
    return 体_;
  }
  mutable 列<节点*> 体_;
  mutable std::shared_ptr<延迟体> 延迟_;
  bool 私有 = false;
  bool 公共 = false;
  文本 可见性;           // "公共", "私有" or empty
  bool 是装饰器 = false;  // declared under @装饰器
  bool 外部 = false;
  文本 C名;     // external: the C symbol to bind
  文本 类工厂;  // factory: the class it constructs
  int 捕获数 = 0;
  列<文本> 捕获符号;
  列<文本> 参数符号;
  符号记录 sym;
  std::optional<导出记录> 导出;
  // Forwarding function of a decorated function: the decorator expressions
  // in source order (the same list as its DECORATE statement's).
  std::optional<列<节点*>> 装饰器;

  // Set by the module loader: the name of the module that declares it.
  文本 模块;
  // Set by later stages: the name call-stack traces show when 名 is a label
  // rather than a source name, and the mark of an overload dispatcher.
  std::optional<文本> 显示名;
  bool 重载 = false;
  // Set by overload grouping on a dispatcher: its members in declaration
  // order and the argument counts they accept ("1、2..3").
  列<函数记录*> 重载组;
  文本 重载范围;
  // Set on the functions that class lowering and the back ends make: the
  // first parameter is the receiver 本; the non-null defaults are internal
  // calls evaluated at each call; the class whose code the body is.
  bool 隐式本 = false;
  bool 延迟默认 = false;
  const 结构体记录* 类sd = nullptr;

 private:
  void 解延迟() const {
    std::shared_ptr<延迟体> d = std::move(延迟_);
    体_ = d->解();
  }
};

// The own field declarations of a class body (inherited fields declared again
// included): names, their default nodes and their type texts.
struct 自身字段记录 {
  列<文本> 字段;
  列<节点*> 默认;
  有序表<文本> 类型;
};

// The type annotation of one field of a class (注, empty for none) and the
// module that declares the field.
struct 字段类型项 {
  文本 注;
  文本 模块;
};

// One static field of a class.
struct 静态字段记录 {
  文本 名;
  文本 类型;
  节点* 默认 = nullptr;  // the initialiser, or the zero value of 类型
  bool 常量 = false;
  int 行 = 0;
  文本 可见性;
};

// One method of a class body.  参数 and 参数类型 start with the receiver 本
// (type ""); 用户参数, 用户类型 and 默认 are the declared parameters only.
struct 方法记录 {
  文本 名;
  int 行 = 0;
  uint32_t 位 = 0;  // byte position of the method name
  列<文本> 参数;
  块节点* 块 = nullptr;
  列<文本> 用户参数;
  列<文本> 用户类型;
  列<文本> 参数类型;
  列<节点*> 默认;       // null: no default
  bool 初始化 = false;  // the method is the class's 初始化
  文本 返回类型;
  bool 变参 = false;
  文本 变参元素类型;
  文本 可见性;
};

// One entry of the module's 结构体: a struct (是类 false: the first seven
// fields only) or a class (是类 true: all fields).
struct 结构体记录 {
  文本 名;
  int 行 = 0;
  列<文本> 字段;  // classes: inherited names first
  bool 私有 = false;
  bool 公共 = false;
  文本 可见性;
  bool 是类 = false;
  // classes only
  文本 父;
  文本 父模块;
  列<节点*> 默认;  // default node per field, parallel to 字段
  自身字段记录 自身字段;
  std::optional<方法记录> 初始化定义;  // the class's own 初始化
  有序表<文本> 字段可见性;
  有序表<文本> 方法可见性;
  列<静态字段记录> 静态字段;
  bool 初始化 = false;  // an initialiser (own or inherited) is in effect
  文本 工厂;            // "__构造_" + name when 初始化, else empty
  列<文本> 初始化参数;  // the effective initialiser's parameters
  列<节点*> 初始化默认;  // and their defaults (null: none)
  int 初始化个数 = 0;

  // Set by the module loader: the declaring module's name and strictness,
  // the template slot in the global area, and the parent class's record.
  文本 模块;
  bool 严格 = false;
  int64_t 模板偏 = 0;
  结构体记录* 父结构 = nullptr;

  // Set by class completion: the type of every field, the initialiser in
  // effect (its function, module and declaring class; its variadic last
  // parameter), and the mark of a completed class.
  有序表<const 字段类型项*> 字段类型;
  文本 初始化函数;
  文本 初始化模块;
  文本 初始化归属;
  bool 变参 = false;
  文本 变参元素类型;
  bool 已完善 = false;
};

// One method signature of an interface.  参数数 is negative (the count, the
// variadic parameter included) when the last parameter is variadic.
struct 接口方法记录 {
  文本 名;
  int 参数数 = 0;
  列<文本> 参数类型;
  int 行 = 0;
  bool 变参 = false;
  文本 变参元素类型;
  文本 返回类型;
};

struct 接口记录 {
  文本 名;
  int 行 = 0;
  列<接口方法记录> 方法;  // inherited first, then the body's own
  列<文本> 父;
  int 深度 = 1;
  bool 私有 = false;
  bool 公共 = false;
  文本 可见性;

  // Set by the module loader: the declaring module and the template slot.
  文本 模块;
  int64_t 模板偏 = 0;
};

// @引入: 路径 (a string target as written, or module name + ".tk"), the line
// of the target, and at most one of 别名 and 只.
struct 引入记录 {
  文本 路径;
  int 行 = 0;
  std::optional<文本> 别名;
  std::optional<列<文本>> 只;
};

// An inline C block (文本 set) or a C file reference (路径 set).
struct C块记录 {
  std::optional<std::string_view> 文本;
  std::optional<std::string_view> 路径;
  int 行 = 0;
};

// @嵌入目录("路径"): 节点 is the (empty) DICT node in the tree that resource
// embedding fills; 位 is the byte position of the path literal.
struct 嵌入目录记录 {
  文本 路径;
  uint32_t 位 = 0;
  列表节点* 节点 = nullptr;
};

// What the parser hands out for one file.
struct 模块记录 {
  std::vector<函数记录> 函数;
  std::vector<结构体记录> 结构体;  // structs and classes in source order
  有序表<接口记录> 接口;
  std::vector<节点*> 语句;  // top-level statements in source order
  std::vector<引入记录> 引入;
  std::vector<C块记录> C块;
  bool 严格 = false;      // an @公共 stands in the file
  有序表<bool> 取址名;    // names whose address is taken with "&"
  std::vector<嵌入目录记录> 资源;
  std::shared_ptr<节点池> 池;  // owns the tree, the texts and the lists
  // Read from a parse-cache image that was kept: the blocks of functions
  // installed by top-level statements whose statements are still encoded
  // there (the block's own list is empty until 解 fills it).
  mutable std::unordered_map<const 节点*, std::shared_ptr<延迟体>> 延迟块;
};

// Reads the statements of a block that 记录 left encoded into the block; any
// other block is left as it is.
inline void 解延迟块(const 模块记录* 记录, 节点* 块) {
  if (!记录 || 记录->延迟块.empty()) return;
  auto it = 记录->延迟块.find(块);
  if (it == 记录->延迟块.end()) return;
  std::shared_ptr<延迟体> d = std::move(it->second);
  记录->延迟块.erase(it);
  static_cast<块节点*>(块)->body = d->解();
}

// Every block 记录 still holds encoded, read out (decoding a block can
// leave more of them).
inline void 解全部延迟块(const 模块记录* 记录) {
  while (记录 && !记录->延迟块.empty()) 解延迟块(记录, const_cast<节点*>(记录->延迟块.begin()->first));
}

// ------------------------------------------------------------- child visitor

// Calls f on the address of each present child pointer of n, so that a
// pass may replace a child in place.
template <class F>
void 遍历子槽(节点* n, F&& f) {
  auto one = [&](节点*& c) {
    if (c) f(c);
  };
  auto all = [&](列<节点*>& l) {
    for (节点*& c : l) one(c);
  };
  switch (n->种) {
    case 节点种::NOT: case 节点种::NEG: case 节点种::ADDR: case 节点种::DEREF:
    case 节点种::BNOT: case 节点种::SPREAD: case 节点种::PDEREF:
      one(n->as<一元节点>()->init);
      break;
    case 节点种::BIN: {
      auto* b = n->as<二元节点>();
      one(b->cond); one(b->init);
      break;
    }
    case 节点种::TPL: all(n->as<模板节点>()->片); break;
    case 节点种::ARRAY: case 节点种::DICT: all(n->as<列表节点>()->参数); break;
    case 节点种::CALL: {
      auto* c = n->as<调用节点>();
      one(c->接收);
      all(c->参数);
      for (auto& e : c->命名参数) one(e.值);
      break;
    }
    case 节点种::MEMBER: one(n->as<成员节点>()->init); break;
    case 节点种::INDEX: {
      auto* x = n->as<索引节点>();
      one(x->cond); one(x->init);
      break;
    }
    case 节点种::SLICE: {
      auto* x = n->as<切片节点>();
      one(x->cond); one(x->init); one(x->value);
      break;
    }
    case 节点种::DCALL: {
      auto* x = n->as<间接调用节点>();
      one(x->cond); all(x->参数);
      break;
    }
    case 节点种::LAMBDA: one(n->as<箭头节点>()->init); break;
    case 节点种::BLOCK: all(n->as<块节点>()->body); break;
    case 节点种::VAR: one(n->as<变量节点>()->init); break;
    case 节点种::ASSIGN: one(n->as<赋值节点>()->init); break;
    case 节点种::DREFASSIGN: {
      auto* x = n->as<解引用赋值节点>();
      one(x->cond); one(x->init);
      break;
    }
    case 节点种::IDXASSIGN: {
      auto* x = n->as<索引赋值节点>();
      one(x->cond); one(x->init);
      break;
    }
    case 节点种::EXPRSTMT: one(n->as<表达式语句节点>()->init); break;
    case 节点种::IF: {
      auto* x = n->as<如果节点>();
      one(x->cond); one(x->then); one(x->els);
      break;
    }
    case 节点种::WHILE: {
      auto* x = n->as<当节点>();
      one(x->cond); one(x->then);
      break;
    }
    case 节点种::FOR: {
      auto* x = n->as<循环节点>();
      one(x->start); one(x->end); one(x->then);
      break;
    }
    case 节点种::FOREACH: {
      auto* x = n->as<遍历节点>();
      one(x->init); one(x->then);
      break;
    }
    case 节点种::TRY: {
      auto* x = n->as<尝试节点>();
      one(x->then); one(x->els); one(x->fin);
      break;
    }
    case 节点种::RETURN: one(n->as<返回节点>()->value); break;
    case 节点种::GO: all(n->as<启动节点>()->参数); break;
    case 节点种::SELECT: {
      auto* x = n->as<选择节点>();
      one(x->els); all(x->臂);
      break;
    }
    case 节点种::SELARM: {
      auto* x = n->as<臂节点>();
      one(x->init); one(x->value); one(x->then);
      break;
    }
    case 节点种::DECORATE: all(n->as<装饰节点>()->装饰器); break;
    case 节点种::内部调用: all(n->as<内部调用节点>()->参数); break;
    default: break;
  }
}

// Calls f on each present child of n.
template <class F>
void 遍历子节点(const 节点* n, F&& f) {
  遍历子槽(const_cast<节点*>(n), [&](节点*& c) { f(static_cast<节点*>(c)); });
}
