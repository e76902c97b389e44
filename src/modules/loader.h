// Module loading for both back ends: the runtime module, the TLS module or
// its stub, the module tree of a main program (implicit standard-library
// modules, imports, class methods, parent classes, import cycles and the
// order of the module initialisers), and the name lookups that code
// generation asks while it generates a module's functions.
//
// A back end owns one 模块载入器 (its module table, load order, table of
// loaded keys, current module and global-slot counter) and calls:
//   载入运行时()      the runtime text as the module "#原生运行时"
//   载入模块树()      the main program's modules; returns the main module
//   载入TLS(用到HTTPS)  "#TLS运行时": the TLS module or its stub
//   模块引用, 找函数, 找结构体, 找接口, 找限定…, 找类型…, 查函数, 查限定函数
// Every load error is thrown as 编译错误 with its exact text.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"
#include "modules/paths.h"
#include "modules/runtime_shards.h"

// One @引入 of a loaded module and the module it resolved to.
struct 导入项 {
  const 引入记录* 记录 = nullptr;
  std::string 目标模块;  // empty until the import is processed
};

// The loader's record of one loaded module.  Its declarations are those of
// the parsed file (源), which it keeps alive; records that later stages make
// (overload dispatchers, runtime static functions, class lowering) live in
// 合成函数.
struct 载入模块 {
  std::string 名;
  std::string 路径;
  std::vector<函数记录*> 函数;
  有序表<函数记录*> 函数表;
  std::vector<结构体记录*> 结构体;
  有序表<结构体记录*> 结构体表;
  std::vector<接口记录*> 接口;  // in declaration order
  有序表<接口记录*> 接口表;
  有序表<std::string> 别名;     // import alias -> module name
  有序表<std::string> 默认引用;  // file name of an unaliased import -> module name
  有序表<std::string> 只;       // selectively imported name -> module name
  std::vector<导入项> 导入;
  std::vector<节点*> 语句;
  bool 严格 = false;

  // Set by the loaders after creation.
  std::optional<bool> 标准库;      // absent counts as false
  const 有序表<bool>* 取址名 = nullptr;  // null: the file takes no addresses
  std::optional<std::string> 调试路径;   // the runtime module only
  bool 入口 = false;                     // the main module only
  int 初始化执行行 = 0;
  std::optional<std::string> 规范源路径;  // the source path as traces show it, once computed
  std::vector<载入模块*> 初始化顺序;     // the main module only

  std::shared_ptr<模块记录> 源;
  std::deque<函数记录> 合成函数;

  bool 是标准库() const { return 标准库.value_or(false); }
};

class 模块载入器;

// Stages that other parts of the compiler supply and the loader calls at
// their fixed points.  整理 fills a module's function table (grouping
// same-named functions into overloads); the default fills the table and
// refuses a name declared twice.  准备 and 完善 lower classes after the
// tree is loaded; absent, nothing is lowered.
struct 载入钩子 {
  void (*整理)(载入模块& 模块) = nullptr;
  void (*准备)(载入模块& 模块) = nullptr;
  void (*完善)(模块载入器& 载入器, 结构体记录& 类) = nullptr;
};

class 模块载入器 {
 public:
  模块载入器(后端目标 目标, std::string 源路径, std::shared_ptr<模块记录> 程序);
  // The same, with template slots handed out from a back end's own
  // global-slot counter, so that one counter serves the whole compile.
  模块载入器(后端目标 目标, std::string 源路径, std::shared_ptr<模块记录> 程序, int64_t& 全局槽);
  模块载入器(const 模块载入器&) = delete;
  模块载入器& operator=(const 模块载入器&) = delete;

  // ---- state shared with the back end
  const 后端目标 目标;
  std::string 源路径;
  std::shared_ptr<模块记录> 程序;  // the main file, parsed
  有序表<载入模块*> 模块表;
  std::vector<载入模块*> 模块序;
  有序表<std::string> 已载;  // module key -> module name
  载入模块* 当前模块;        // an empty record before the first walk
  std::vector<std::string> 隐式模块;
  int64_t& 全局槽;  // the next free global-area word
  const 结构体记录* 当前类 = nullptr;  // the class whose method is being generated
  载入钩子 钩子;
  // Warnings go here (standard error by default).
  std::function<void(std::string_view)> 写警告;
  // ---- pipeline: the runtime record made while the main file was parsed
  std::unique_ptr<运行时分片::预备> 运行时预备;
  // ---- end pipeline

  // ---- loading
  载入模块& 载入运行时();
  // The runtime module from a given text (载入运行时 passes the embedded one).
  载入模块& 载入运行时文本(std::string_view 源码, const std::string& 路径, const std::string& 调试路径);
  载入模块& 载入模块树();
  void 载入隐式标准库();
  void 处理引入(载入模块& 导入方, 导入项& 项);
  // The real TLS module when the program makes HTTPS requests and
  // TKC_MINIMAL_HTTP is not "1", else the stub; the runtime module's alias
  // TLS is pointed at it.
  载入模块& 载入TLS(bool 用到HTTPS);
  static bool 需要HTTPS(bool 用到HTTPS);
  载入模块& 载入TLS运行时();
  载入模块& 载入TLS桩();
  载入模块& 载入TLS模块(std::string_view 源码, const std::string& 路径);

  // ---- tables
  载入模块& 新模块(std::string 名, std::string 路径);
  void 装函数表(载入模块& 模块);
  void 装结构体表(载入模块& 模块);
  void 装接口表(载入模块& 模块);
  int64_t 分配全局8();

  // ---- classes and visibility
  void 注册类方法(载入模块& 模块, 节点* 语句);
  void 解析父类(载入模块& 模块, 结构体记录& 类);
  void 检查继承深度(载入模块& 模块, 结构体记录& 类);
  // A declaration of a strict module without @公共 named from another module.
  void 可见性检查(const 载入模块& 定义模块, std::string_view 可见性, std::string_view 名, int 行) const;
  // Member rules of classes of strict modules, judged from 当前模块 and 当前类.
  void 成员可见性检查(const 结构体记录* 接收类, std::string_view 成员, int 行) const;

  // ---- name lookup relative to 当前模块
  载入模块* 模块引用(std::string_view 名) const;
  函数记录* 找函数(std::string_view 名) const;
  // The runtime module has a function of that name (a builtin whose
  // routine it lacks compiles as an ordinary call).
  bool 有运行时函数(std::string_view 名) const;
  结构体记录* 找结构体(std::string_view 名) const;
  接口记录* 找接口(std::string_view 名) const;
  函数记录* 找限定函数(std::string_view 引用, std::string_view 名, int 行) const;
  结构体记录* 找限定结构体(std::string_view 引用, std::string_view 名, int 行) const;
  接口记录* 找限定接口(std::string_view 引用, std::string_view 名, int 行) const;
  结构体记录* 找类型结构体(std::string_view 类型, int 行) const;
  接口记录* 找类型接口(std::string_view 类型, int 行) const;
  函数记录& 查函数(std::string_view 名, int 行) const;
  函数记录& 查限定函数(std::string_view 引用, std::string_view 名, int 行) const;

  // The module-form text of a line-form error raised while a function of a
  // known module was generated; any other text unchanged.
  std::string 模块化编译错(const 函数记录& 函数, const std::string& 错误) const;

  // Drops the program, every module record and the tables once generation
  // is finished; 当前模块 is the empty record again.
  void 释放();

 private:
  void 装载表(载入模块& 模块);
  void 填入(载入模块& 模块, const std::shared_ptr<模块记录>& 源, bool 含导入);

  载入模块 空模块_;
  std::deque<std::unique_ptr<载入模块>> 所有模块_;
  int64_t 自有全局槽_ = 36864;
};

namespace 骨架 {

// "第 " + line + " 行: " + message, and the same behind "模块「path」".
[[noreturn]] void 报错(int 行, std::string_view 消息);
[[noreturn]] void 模块报错(std::string_view 路径, int 行, std::string_view 消息);

// The entry function (main or 主函数) of a main module whose top level only
// declares things, or null.
函数记录* 找入口主(const 载入模块& 模块);

// Import cycles and the initialiser order: writes 初始化执行行 on every
// module of the load order and 初始化顺序 on the entry module.
void _检测循环导入(模块载入器& 载入器, 载入模块& 入口);
// Refuses a return statement in a module's top-level code.
void _检查初始化返回(const 载入模块& 模块);
// The line of the first top-level statement that runs code, 0 for none.
int _初始化执行行(const 载入模块& 模块);
// A path of the compiler's own sources, the standard library or an internal module.
bool _是库路径(std::string_view 路径);

// Statements that only declare: installing class methods and initialising
// static fields.
bool 是声明语句(const 节点* 语句);

// The runtime text's static methods of 原生运行时 as functions
// "#运行时静态." + name of the runtime module.
void _登记运行时静态函数(载入模块& 模块);

// The eight-line TLS stub.
extern const std::string_view TLS桩文本;

}  // namespace 骨架
