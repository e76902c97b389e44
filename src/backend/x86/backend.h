// The x86-64 back end: the state of one compile (the encoder's buffers,
// labels and fixups, the module tables, the function being generated, the
// reachability queue, the output flags) and every generator over it.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/gen/generator.h"
#include "backend/x86/encoder.h"
#include "driver/backend.h"
#include "frontend/ast.h"
#include "image/debug_record.h"
#include "middle/captures.h"
#include "middle/int_rules.h"
#include "middle/key_hash.h"
#include "middle/type_check.h"
#include "modules/loader.h"

namespace x86 {

// The shared generator's types, under their back-end names.
using 生成::种_直调;
using 生成::种_槽值;
using 生成::直调节点;
using 生成::槽值节点;
using 生成::种文本;
using 生成::绑定类;
using 生成::绑定;
using 生成::作用域表;

class 原生x86后端 : public x86编码器, public 生成::生成器<原生x86后端> {
 public:
  原生x86后端(模块记录 程序, std::string 目标, std::string 源路径);

  // ---- fields of the record beside the shared state
  // Debug records of --sym and --debug-info; the switches live in it.
  ELF调试::记录器 调试记{码};
  bool& 调试符号 = 调试记.调试符号;
  bool& 调试信息 = 调试记.调试信息;

  // ---- emitter: the operations the shared generator calls (gen/generator.h)
  void 值置立即(int64_t 值标, int64_t 载) { 指令_移32(rax, 值标); 指令_移64(rdx, 载); }
  void 值入副对() { 指令_寄存器(rcx, rax); 指令_寄存器(r8, rdx); }
  void 留参区(int64_t n) { 指令_减栈(n); }
  void 还参区(int64_t n) { 指令_加栈(n); }
  void 入参串(int64_t 偏, int64_t 串偏);
  void 发跳(标签 L) { 指令_跳(L); }
  void 发跳(std::string_view 名) { 指令_跳(名); }
  void 发调用(标签 L) { 指令_调用(L); }
  void 发调用(std::string_view 名) { 指令_调用(名); }
  void 标等跳(int64_t 值标, 标签 L);
  void 标等跳(int64_t 值标, std::string_view 名) { 标等跳(值标, 标.取(名)); }
  void 标不等跳(int64_t 值标, 标签 L);
  void 标不等跳(int64_t 值标, std::string_view 名) { 标不等跳(值标, 标.取(名)); }
  void 全局字零跳(int64_t 全局偏, 标签 L);
  void 记语句行(int64_t 行) {
    if (调试信息) ELF调试::记语句(调试记, 行);
  }
  [[noreturn]] void 报不支持语句(const 节点* n);
  // exception state: the payload register (rdx) to and from a frame slot,
  // the runtime's handler-chain and pending-exception routines, the handler
  // record's words, the frame's current line
  void 载出槽(int64_t 偏) { 指令_出槽(rdx, 偏); }
  void 载入槽(int64_t 偏) { 指令_入槽(偏, rdx); }
  void 运行异常头取();
  void 运行异常头设();
  void 运行异常值设();
  void 运行异常取标();
  void 运行异常取载();
  void 生成跟踪快照(int64_t 偏, bool 恢复);
  void 发处理记录(int64_t R, 标签 捕获);
  void 记当前行(int64_t 行);
  // assignment and loops: the old element of c[i] op= v into the pair; the
  // pair to and from the address in the payload register; the payload
  // register, tag register and frame-slot words; the pair from a slot as a
  // runtime-call argument
  void 发复合旧元素(const 索引节点* t, int64_t 容器槽, int64_t 下标槽);
  void 值取自载址();
  void 槽值存到载址(int64_t 偏);
  void 载址非零跳(标签 L);
  void 值置串(int64_t 串偏);
  void 标置立即(int64_t 值标) { 指令_移32(rax, 值标); }
  void 载置立即(int64_t 载) { 指令_移64(rdx, 载); }
  void 标取自槽(int64_t 偏) { 指令_出槽(rax, 偏); }
  void 入参值(int64_t 偏, int64_t 槽偏);
  void 槽字比载跳(int64_t 偏, 生成::比较条件 c, 标签 L);
  void 槽字比较跳(int64_t 左, 生成::比较条件 c, int64_t 右, 标签 L);
  void 槽字负跳(int64_t 偏, 标签 L);
  void 槽字加一(int64_t 偏);
  void 槽字加槽字溢出跳(int64_t 偏, int64_t 加偏, 标签 L);
  // functions: the debug record's start, prologue (its fixups in 帧补位),
  // stack guard, frame zeroing, frame record words, epilogue
  struct 帧补位 {
    int64_t 帧位 = 0;  // the frame size of sub rsp, imm32
    int64_t 清位 = 0;  // the quadword count of the frame zeroing
  };
  void 开函数记录(const 函数记录* f);
  帧补位 发序言();
  void 发栈检查(const 函数记录* f);
  void 发清帧(帧补位& 补, const 函数记录* f);
  void 发帧记录(int 魔数, int64_t 说明, int64_t 名串, int64_t 行);
  void 发尾声(const 帧补位& 补);
  // run-time checks of a struct or interface annotation on the value pair
  void 检查结构值(int64_t 偏, std::string_view 名);
  void 检查接口值(int64_t 偏, std::string_view 名);
  // A module-level declaration uses its global only.
  static constexpr bool 全局声明占槽 = false;
  // ---- emitter: decorators and pointer stores (取装饰槽 is the encoder's)
  static constexpr bool 有函数值 = true;
  void 槽值存全局(int64_t 偏, int64_t 全局偏);
  void 值取自全局(int64_t 全局偏) { 指令_取全局(rax, 全局偏); 指令_取全局(rdx, 全局偏 + 8); }
  void 值存到槽址(int64_t 偏);

  // ---- platform predicates (是PE is the encoder's)
  bool 是ARM64() const { return false; }

  // ---- pipeline
  void 生成程序();
  void 扫描输出值(const 节点* n);
  函数记录& 新函数(std::string_view 名, const 载入模块& m);
  static double 剖记(std::string_view 标签名, double 上次);
  static double 时钟();

  // ---- trimming and the generation queue
  bool 模块过滤(const 载入模块& m) const;
  void 裁剪准备();
  void 裁剪排任务(函数记录* f);
  void 裁剪记录方法(std::string_view 名);
  void 裁剪记引用(标签 L) override;
  void 裁剪生成队列(std::string_view 入口标签);
  void 裁剪生成初始化();
  void 裁剪生成单初始化(载入模块* m, std::string_view 名);
  void 生成并包装(函数记录* f);
  void 生成执行入口标(std::string_view 入口标签);

  // ---- globals and scopes
  void 预分配全局();
  std::string 建议名(std::string_view 名);
  std::string 建议变量名(std::string_view 名);
  void 生成读名(const 绑定* b);
  void 生成写名(const 绑定* b);

  // ---- frame-slot and argument-slot emitters
  void 槽存值(int64_t d) { 指令_入槽(d, rax); 指令_入槽(d + 8, rdx); }
  void 槽取值(int64_t d) { 指令_出槽(rax, d); 指令_出槽(rdx, d + 8); }
  void 入参字(int64_t a, int64_t w);
  void 入参整数(int64_t a, int64_t s);

  // ---- numeric helpers and conditions
  void 检查整数();
  void 发整常量(int64_t v);
  void 发整运算(词种 op, bool 立即, int64_t 值);
  void 数值到xmm(int xmm);
  void 浮点结值();
  void 生成浮点二元(char 运算);
  void 生成浮点比较(词种 op);
  void 发条件叶(const 节点* n, 标签 L, bool 真);
  void 生成条件跳(const 节点* n, 标签 L, bool 真);

  // ---- expressions
  void 生成值(const 节点* n);
  void 生成二元(const 二元节点* n);
  void 发二元值(词种 op, int64_t 行);
  void 生成逻辑(const 二元节点* n, bool 与);
  void 生成加法();
  void 生成相等(词种 op);



  // ---- generation-time static checks
  类型检查::检查环境& 检查环境();
  void 静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名);
  函数记录* 静态检查调用(const 节点* n);
  void 静态检查默认(const 函数记录* f);
  void 静态记绑定(绑定* b, const 节点* 值);
  void 静态检查赋值(const 绑定* b, const 赋值节点* n);
  bool 模块取址(std::string_view 名);

  // ---- functions
  std::string 帧说明(载入模块* m, std::string_view 显示名, int 行);
  std::string 模块源路径(载入模块* m);

  // ---- calls and builtins
  void 生成调用(const 调用节点* n);
  void 发函数调用(const 函数记录* f, const 列<节点*>& 参数, int64_t 行, std::string_view 名);
  void 发已绑调用(const 函数记录* f, std::span<节点* const> 参数);
  void 生成普通调用(const 调用节点* n, std::string_view 名);
  void 生成接收限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名);
  void 生成限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名);
  void 生成静态调用(const 调用节点* n, const 结构体记录* s, std::string_view 名);
  void 生成成员(const 成员节点* n);
  void 生成运行调用(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名);
  void 生成运行调用标(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名, int 标);
  void 生成其余内置调用(const 调用节点* n, std::string_view 名);
  void 生成打印(const 调用节点* n);
  void 生成打印错误(const 调用节点* n);
  void 生成长度(const 调用节点* n);
  void 生成类型(const 调用节点* n);
  void 生成函数值(const 函数记录* f);
  void 生成原语(const 调用节点* n, std::string_view 名, bool& 已生成);
  // Windows: import-slot calls, function-address calls and the Windows
  // forms of the raw primitives.
  void 生成Win原语(const 调用节点* n, std::string_view 名, bool& 已生成);
  // Arguments 1..N of the call, each checked as an integer and kept in a
  // fresh frame slot; the slots in argument order.
  std::vector<int64_t> PE求参(const 调用节点* n, size_t N);
  // Text at the payload of slot s converted for a wide Win32 call (UTF-8 to
  // UTF-16) or back: rax:rdx = the integer address of a fresh block, or 0.
  void PE宽串(int64_t s);
  void PE宽到窄(int64_t s);
  void 发宽窄转换(int64_t s, bool 宽);
  // rcx = the Win32 handle for the descriptor at the payload of slot s.
  void PE标准句柄(int64_t s);

  // Library builtins that are runtime calls or short inline code; false
  // when 名 is none of them or its runtime routine does not exist.
  bool 生成库内置(const 调用节点* n, std::string_view 名);
  bool 有运行时函数(std::string_view 名);

  // ---- templates and conversions
  void 生成模板(const 模板节点* n);
  void 生成模板片(const 节点* 片);
  void 生成转字符串(const 调用节点* n);
  void 发整数转字符串();
  void 发转字符串();
  void 生成字节数组(const 调用节点* n);
  void 生成转浮点(const 调用节点* n);
  void 生成转整数(const 调用节点* n);

  // ---- arrays, indexing, slices; element and member assignment; loops
  void 生成数组(const 列表节点* n);
  void 生成追加(const 调用节点* n);
  void 生成弹出(const 调用节点* n);
  void 生成切片(const 切片节点* n);
  void 生成索引(const 索引节点* n);
  void 生成子串(const 调用节点* n);
  void 生成转布尔(const 调用节点* n);
  void 发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢);
  void 生成结构值(const 结构体记录* s);

  // ---- dictionary reads and writes by key
  // A constant key: the text of a string-literal key node, else none.
  using 常量键值 = std::optional<std::string_view>;
  static 常量键值 常量串键(const 节点* n);
  static int64_t 常量键哈希(std::string_view 键);
  void 入参立即(int64_t 偏, int64_t 值);
  // Leaves in rdx the address of the value pair held for the key in slot
  // 键槽 by the dictionary in slot 对象槽 or its prototype chain, else 0.
  void 调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键);
  void 发缓存回写下标(标签 缺, int64_t 缓存槽, 标签 结);
  void 调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键);
  // Raises "字典键不存在:" with the key held in the slot.
  void 发缺键错(int64_t 键槽);

  // ---- dictionary literals and builtins
  void 生成字典(const 列表节点* n);
  void 生成取值(const 调用节点* n);
  void 生成键值(const 调用节点* n, bool 取键);
  void 生成删除(const 调用节点* n);
  void 生成包含(const 调用节点* n);

  // ---- structs, classes and interfaces: signature texts, templates,
  // construction, the 是 test
  std::string 接口方法签名文本(const 载入模块& m, const 接口方法记录& 方法);
  void 生成结构模板(const 载入模块& m, const 结构体记录& s);
  void 生成结构父(const 载入模块& m, const 结构体记录& s);
  void 生成接口模板(const 载入模块& m, const 接口记录& i);
  void 生成结构新(const 结构体记录* s, std::span<节点* const> 实参, int64_t 行);
  bool 生成类构造(const 结构体记录* s, const 调用节点* n, std::string_view 名);
  void 生成是结构(const 调用节点* n);
  void 静态检查构造(const 结构体记录* s, std::span<节点* const> 实参, int64_t 行);

  // ---- static calls on a class and method calls on an object
  void 生成方法调用(const 调用节点* n, std::string_view 变量, std::string_view 方法);
  void 生成方法调用值(const 调用节点* n, const 节点* 接收, std::string_view 方法);
  std::vector<节点*> 发查函暂存(int64_t F, 标签 缺, 标签 非函, 标签 动, std::span<节点* const> 实参);
  std::vector<节点*> 发变参展开检查(int64_t F, 标签 动, std::span<节点* const> 实参);
  void 发形参数比(int64_t F, int64_t 数, int 条件, 标签 到);
  void 发值直调(int64_t F, const std::vector<节点*>& 暂, int64_t 收槽);
  void 发缺名块(std::string_view 名);
  void 发非函数块();

  // ---- closures and function values
  // One capture of a closure body: the name, the creating function's
  // binding, and whether the closure holds the address of its storage.
  struct 捕获项 {
    std::string_view 名;
    绑定* 项;
    bool 址;
  };
  // The queued body of an anonymous function: its function record, its
  // captures in order of first use, and what the record does not carry.
  struct 闭包体 {
    函数记录 记;
    std::vector<捕获项> 捕获;
    bool 隐式本 = false;
    const 结构体记录* 类 = nullptr;
  };
  std::deque<闭包体> 闭包存;
  std::unordered_map<const 函数记录*, const 闭包体*> 闭包表;
  void 生成lambda(const 箭头节点* n);
  void 发函数头(const 函数记录* f, int64_t S, std::string_view 显示名, int64_t 捕获数);
  void 生成捕获入口(const 函数记录* f);
  bool 需装箱(std::string_view 名) const;
  void 发装箱(int64_t 槽);
  void 装箱参数(const 函数记录* f);
  bool 隐式本(const 函数记录* f) const;
  bool 有捕获(const 函数记录* f) const;
  std::string 函数签名文本(const 函数记录* f);
  void 生成间调(const 间接调用节点* n);

  // ---- parameter metadata, argument arrays and calls through the binder
  槽值节点* 新槽值(int64_t 槽, int64_t 行);
  void 生成参数元数据(const 函数记录* f, int64_t S);
  void 生成实参数组(std::span<节点* const> 实参, int64_t 行);
  void 生成展开打印(const 调用节点* n, bool 错误);
  std::vector<节点*> 暂存调用实参(std::span<节点* const> 实参);
  void 生成动态绑定调用(int64_t F, std::span<节点* const> 实参, int64_t R, int64_t 模式, int64_t 行);
  void 生成绑定调用桥();

  // ---- coroutines, channels and select
  bool 生成协程内置(const 调用节点* n, std::string_view 名);
  void 生成克隆(const 调用节点* n);
  void 生成启动(const 启动节点* n);
  void 生成展开启动(函数记录* f, const 启动节点* n);
  void 生成选择(const 选择节点* n);
  void 静态检查函数参数(const 函数记录* f, const 列<节点*>& 参数, int64_t 行);

  // ---- release: the program and the compile-time tables are dropped
  void 释放表();

 private:
  std::optional<int64_t> 帧大小位_;
  std::unique_ptr<类型检查::检查环境> 检查环境_;
};

}  // namespace x86
