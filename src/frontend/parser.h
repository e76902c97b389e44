// The parser: the token list of one file to its module record.
//
// 语法器::解析 parses an ordinary source file, 语法器::解析预声明 one shard of
// a source parsed in shards, which must know the classes declared in the other
// shards.  The first syntax error is thrown as 编译错误 (rendered by
// 词法器::报错); no partial record is returned.
//
// The AST dump (语法器::转储) is a debugging aid and the parser's test oracle.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/ast.h"
#include "frontend/token.h"

// The binding level 1..10 of a binary operator token kind; 0 for any other kind.
int 二元优先级(词种 k);

class 语法器 {
 public:
  // ---- entry points
  static 模块记录 解析(const 词元表& 词表, std::string_view 字节);
  static 模块记录 解析预声明(const 词元表& 词表, std::string_view 字节,
                             std::span<const std::string> 预声明类);

  // ---- node helpers usable without a parse
  static bool 是内置注解名(std::string_view 名);
  static std::string_view 可见性词(bool 公共, bool 私有);
  static bool 是常量默认(const 节点* n);
  // The zero-value literal of a type name ("整数" gives INT "0", ...; any
  // other name BOOL false).
  static 节点* 零值节点(节点池& 池, std::string_view 类型, int 行);
  // The statement that installs a method in a class (class.method = LAMBDA).
  static 索引赋值节点* 方法赋值(节点池& 池, 文本 类名, 文本 方法名, 列<文本> 参数, 节点* 体, int 行,
                                bool 静态, 文本 模块, 列<文本> 参数类型);

  // ---- AST utilities
  // A value-returning RETURN anywhere in n, LAMBDA bodies and finally blocks
  // not examined.
  static bool 有返回值(const 节点* n);
  // The ordinal text of a kind ("0".."40"), "-1" for the parser's extra kinds.
  static std::string 序号(节点种 k);
  // The printed symbol of a BIN operator kind, "?" for kinds without one.
  static std::string_view 运算符名(词种 op);

  // ---- AST dump
  static std::string 转储(const 模块记录& m);
  static void 缩进(std::string& 出, int 层);
  static void 转储块(const 节点* 块, int 层, std::string& 出);
  static void 转储语句(const 节点* n, int 层, std::string& 出);
  static void 转储表达式(const 节点* n, int 层, std::string& 出);

 private:
  // The class-table entry of a class known at this point of the file: what
  // the later declarations of the file read (a subclass header, the static
  // constant check); the struct record carries the full description.  The
  // entries seeded for pre-declared names are empty, with depth 1.
  struct 类表项 {
    列<文本> 字段;
    列<节点*> 默认;
    int 深度 = 1;
    列<文本> 有效参数;
    列<节点*> 有效默认;
    文本 有效隐藏;
    文本 初始化归属;  // the class whose initialiser is in effect, or empty
    列<静态字段记录> 静态字段;
  };

  // The result of 解析形参.
  struct 形参表 {
    列<文本> 参数;
    列<文本> 类型;
    列<节点*> 默认;  // null: no default
    bool 变参 = false;
    文本 变参元素类型;
  };

  // The annotations collected above one top-level construct.
  struct 待定注解 {
    bool 私有 = false;
    bool 公共 = false;
    bool 在引入 = false;
    文本 方法类;
    文本 方法模块;
    uint32_t 方法位 = 0;
    bool 类函数 = false;
    bool 外部 = false;
    文本 C名;
    std::optional<导出记录> 导出;
    bool 定义装饰器 = false;
    std::vector<节点*> 装饰器;
  };

  // The working lists of the class being parsed.  Class declarations do not
  // nest, so one area serves every class and keeps its storage.
  struct 类工作区 {
    std::vector<文本> 字段;  // the layout: inherited names first
    std::vector<节点*> 默认;
    std::vector<文本> 自身字段;
    std::vector<节点*> 自身默认;
    std::vector<std::pair<文本, 文本>> 自身类型, 字段可见, 方法可见;
    std::vector<方法记录> 方法;
    std::vector<静态字段记录> 静态;
    std::unordered_map<文本, size_t> 位置;  // layout name -> index, beyond 16 names
    void 清空() {
      字段.clear();
      默认.clear();
      自身字段.clear();
      自身默认.clear();
      自身类型.clear();
      字段可见.clear();
      方法可见.clear();
      方法.clear();
      静态.clear();
      位置.clear();
    }
  };

  // The head of a function declaration after its name (parameters, return
  // type, body).
  struct 函数头 {
    形参表 形参;
    文本 返回类型;
    块节点* 体 = nullptr;
  };

  语法器(const 词元表& 词表, std::string_view 字节, std::span<const std::string> 预声明);
  模块记录 分析();

  // ---- cursor
  const 词元& 当前() const { return 词表_[位置_]; }
  const 词元& 看(long n) const;
  bool 是种(词种 k) const { return 词表_[位置_].种 == k; }
  const 词元& 前进();
  bool 接受(词种 k);
  const 词元& 期望(词种 k, std::string_view 所需);
  void 跳换行();
  void 收语句();
  std::optional<词种> 接受赋值号();
  [[noreturn]] void 报错(uint32_t 位, std::string_view 消息) const;
  [[noreturn]] void 报错此处(std::string_view 消息) const { 报错(当前().位, 消息); }

  // ---- nodes, texts and lists
  template <class T>
  T* 定节点(int 行, 节点种 k) {
    return 池_->新<T>(k, 行);
  }
  template <class T>
  T* 新节点(节点种 k) {
    return 定节点<T>(当前().行, k);
  }
  文本 存(std::string_view s) { return 池_->存(s); }
  文本 接文(std::string_view a, std::string_view b);  // a + b, in the arena
  // Lists are built on scratch stacks: note 起 = the stack's size, push the
  // elements, then 收列 / 收文列 store the pushed tail in the arena and pop
  // it.  Nested lists push and pop above the outer one, so the stacks stay
  // contiguous.
  列<节点*> 收列(size_t 起);
  列<文本> 收文列(std::vector<文本>& 栈, size_t 起);

  // ---- arrows and arguments
  bool 试括号箭头();
  箭头节点* 新箭头(bool 括号, 文本 单参, int 行);
  列<节点*> 解析参数();

  // ---- expressions
  节点* 解析表达式();
  节点* 爬升(int 最低);
  节点* 解析一元();
  节点* 解析一元内();
  节点* 解析后缀();
  节点* 解析下标(节点* 链);
  节点* 解析主();
  节点* 解析括号();
  节点* 解析模板();
  节点* 解析数组();
  节点* 解析字典();
  节点* 解析at形式();
  节点* 解析标识符主();

  // ---- statements
  节点* 解析语句();
  节点* 解析断点语句();
  节点* 解析声明();
  节点* 解析简单赋值();
  节点* 解析解引用赋值();
  节点* 解析表达式起始();
  节点* 解析启动();
  节点* 解析尝试();
  节点* 解析如果();
  节点* 解析返回();
  节点* 解析跳转();
  节点* 解析当();
  节点* 解析循环();
  节点* 解析选择();
  节点* 解析选择臂();
  调用节点* 规范化断点等级(调用节点* 调用);
  块节点* 解析块();

  // ---- declarations
  形参表 解析形参(int 模式, bool 有接收者);
  文本 参数类型名();
  方法记录 解析方法();
  void 解析类字段(文本 类名, const 词元& 名词, size_t 继承数);
  void 解析静态字段(std::vector<静态字段记录>& 静态, std::string_view 类名, const 词元& 名词,
                    文本 可见性, bool 常量);
  void 解析类(bool 私有, bool 公共);
  节点* 解析命名构造(文本 名, int 行);
  void 检查命名构造值(std::string_view 键);
  void 检查结构体字段类型(bool 花括号);
  void 检查结构体字段类型名(const 词元& 名词);
  void 解析接口(bool 私有, bool 公共);
  void 解析接口方法(std::vector<接口方法记录>& 方法, std::vector<文本>& 体内名);
  static int 接口方法位(const std::vector<接口方法记录>& 方法, std::string_view 名);

  // ---- top level
  void 重置注解();
  void 注解循环();
  void 检查注解规则();
  void 解析C文件引用();
  void 解析导出注解();
  void 解析外部注解();
  void 解析类方法注解();
  void 解析引入();
  void 解析函数声明();
  函数头 解析函数头(int 模式, bool 有接收者);
  void 解析外部函数(int 行, const 词元& 名词);
  void 解析冒号方法(int 行, const 词元& 类名词);
  void 归档注解方法(int 行, const 词元& 名词, 函数头& 头);
  void 归档函数(函数记录 记录, const 词元& 名词);
  void 解析结构体();
  void 加函数(函数记录 记录) { 模块_.函数.push_back(std::move(记录)); }
  bool 有函数名(std::string_view 名) const;

  // ---- state
  const 词元表& 词表_;
  size_t 位置_ = 0;
  size_t 总数_ = 0;
  std::string_view 字节_;
  int 循环深_ = 0;
  int 表达式深_ = 0;
  std::shared_ptr<节点池> 池_;
  std::unordered_map<文本, 类表项> 类表_;  // keys stored in the arena
  模块记录 模块_;  // the tables the parse fills (函数表, 结构体表, ...)
  std::unordered_map<文本, size_t> 结构体首位_;  // the first struct or class record of each name
  待定注解 注_;
  类工作区 类区_;
  std::vector<节点*> 暂存_;   // scratch stack of node lists
  std::vector<文本> 文暂存_;  // scratch stacks of text lists
  std::vector<文本> 型暂存_;
  // The look-ahead result of 试括号箭头, consumed by 新箭头 at once.
  std::vector<文本> 箭头名_;
  std::vector<文本> 箭头型_;
  bool 箭头变参_ = false;
  文本 箭头元素型_;
};
