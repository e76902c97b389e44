// The AArch64 back end: the state of one compile (the encoder's buffers,
// labels and fixups, the module tables, the function being generated, the
// reachability queue, the feature flags) and every generator over it.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/a64/encoder.h"
#include "backend/gen/ffi_ops.h"
#include "support/compile_error.h"
#include "backend/gen/generator.h"
#include "backend/request.h"
#include "frontend/ast.h"
#include "image/debug_record.h"
#include "middle/int_rules.h"
#include "support/key_hash.h"
#include "middle/type_check.h"
#include "middle/messages.h"
#include "modules/loader.h"
#include "backend/trimming.h"

namespace a64 {

// The AArch64 number of the Linux x86-64 system call 号, when there is one;
// whether 原系统 rewrites 号 into a call of another shape instead.
std::optional<int64_t> 系统调用号(int64_t 号);
bool 系统调用改写(int64_t 号);

// The shared generator's types, under their back-end names.
using 生成::种_直调;
using 生成::种_槽值;
using 生成::直调节点;
using 生成::槽值节点;
using 生成::种文本;
using 生成::绑定类;
using 生成::绑定;
using 生成::作用域表;

// The coroutine switching routines rt切换, rt调用协程 and rt协程入口, for
// the output form the encoder is set up for (共享库) and 动态链接.
void 生成协程运行时(a64编码器& e, bool 动态链接);

class 原生a64后端 : public a64编码器, public 生成::生成器<原生a64后端> {
 public:
  原生a64后端(模块记录 程序, std::string 源路径);
  // A parallel worker of 主, number 序号 (backend/gen/parallel.tpp).
  原生a64后端(const 原生a64后端& 主, int 序号);

  // ---- fields of the record beside the shared state
  // The loader (in the shared state, built first) keeps a reference to this
  // counter and reads it only once generation runs.
  int64_t 全局槽 = 0x9000;
  函数记录* 生成中 = nullptr;                                 // the function being generated
  裁剪::内置来源 内置现场;                                     // the builtin call being generated
  std::unordered_map<std::string, 裁剪::内置来源> 内置来源表;  // runtime function label -> first builtin call
  static std::string 不支持内置文本(std::string_view 名) { return 生成消息::a64不支持内置(名); }
  // --sym and --debug-info: the records the symbol table and DWARF are written from
  ELF调试::记录器 调试记{码};
  bool& 调试符号 = 调试记.调试符号;
  bool& 调试信息 = 调试记.调试信息;
  bool 动态链接 = false;
  int64_t 缓存数 = 0;

  // ---- emitter: foreign calls and the dynamic loader (gen/ffi_ops.h, ffi.cpp)
  TOVIK_FFI_EMITTER_OPS

  // ---- emitter: the operations the shared generator calls (gen/generator.h)
  void 值置立即(int64_t 值标, int64_t 载) { 移64(0, 值标); 移64(1, 载); }
  void 值入副对() { 移寄存器(2, 0); 移寄存器(3, 1); }
  void 留参区(int64_t n) { 减栈(n); }
  void 还参区(int64_t n) { 加栈(n); }
  void 入参串(int64_t 偏, int64_t 串偏);
  void 发跳(标签 L) { 跳(L); }
  void 发跳(std::string_view 名) { 跳(名); }
  void 发调用(标签 L) { 调用(L); }
  void 发调用(std::string_view 名) { 调用(名); }
  void 标等跳(int64_t 值标, 标签 L);
  void 标等跳(int64_t 值标, std::string_view 名) { 标等跳(值标, 标.取(名)); }
  void 标不等跳(int64_t 值标, 标签 L);
  void 标不等跳(int64_t 值标, std::string_view 名) { 标不等跳(值标, 标.取(名)); }
  void 全局字零跳(int64_t 全局偏, 标签 L);
  [[noreturn]] void 报不支持语句(const 节点* n);
  // exception state: the payload register (x1) to and from a frame slot,
  // the runtime's handler-chain and pending-exception routines, the handler
  // record's words, the frame's current line
  void 载出槽(int64_t 偏) { 出槽(1, 偏); }
  void 载入槽(int64_t 偏) { 入槽(偏, 1); }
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
  void 标置立即(int64_t 值标) { 移64(0, 值标); }
  void 载置立即(int64_t 载) { 移64(1, 载); }
  void 标取自槽(int64_t 偏) { 出槽(0, 偏); }
  void 入参值(int64_t 偏, int64_t 槽偏);
  void 槽字比载跳(int64_t 偏, 生成::比较条件 c, 标签 L);
  void 槽字比较跳(int64_t 左, 生成::比较条件 c, int64_t 右, 标签 L);
  void 槽字负跳(int64_t 偏, 标签 L);
  void 槽字加一(int64_t 偏);
  void 槽字加槽字溢出跳(int64_t 偏, int64_t 加偏, 标签 L);
  // functions: prologue (its fixup in 帧补位), stack-limit check, frame
  // clearing, frame record words, epilogue
  struct 帧补位 {
    size_t 帧补 = 0;  // the fixup of the frame size moved into x9
    // The zeroing placed after the epilogue, once the frame size is known
    // (integer inference and folding area): the prologue branches to 清标
    // and the zeroing back to 回标.
    标签 清标 = 无标签;
    标签 回标 = 无标签;
  };
  void 开函数记录(const 函数记录* f) { 记函数开(f); }
  帧补位 发序言();
  void 发栈检查(const 函数记录* f);
  void 发清帧(帧补位& 补, const 函数记录* f);
  void 发帧记录(int 魔数, int64_t 说明, int64_t 名串, int64_t 行);
  void 发尾声(const 帧补位& 补);
  // run-time checks of a struct or interface annotation on the value pair
  void 检查结构值(int64_t 模板偏, std::string_view 名);
  void 检查接口值(int64_t 模板偏, std::string_view 名);
  // A module-level declaration takes a frame slot too, which it leaves unused.
  static constexpr bool 全局声明占槽 = true;
  // ---- emitter: closures, function values and bound calls (emit_calls.cpp)
  void 发分配(int64_t 字节);
  void 发函数头字(int64_t S, std::string_view 码标, int64_t 参数数, int64_t 捕获数, int64_t 名串);
  void 块字存串(int64_t S, int64_t 偏, int64_t 串偏);
  void 发参数标志(int64_t S, int64_t 标志);
  void 块字存载(int64_t S, int64_t 偏);
  void 块字存值(int64_t S, int64_t 偏);
  void 新块存槽值(int64_t 槽);
  void 值置标(int64_t 值标) { 移64(0, 值标); }
  void 值置变量址(const 绑定* b);
  void 值取闭包字(int64_t 偏);
  void 入参值(int64_t 偏) { 入栈槽(偏, 0); 入栈槽(偏 + 8, 1); }
  void 入参标整(int64_t 偏);
  void 查得零跳(标签 L);
  void 值取自查得();
  void 函值变参跳(int64_t F, 标签 L);
  void 函值形参数比跳(int64_t F, int64_t 数, bool 相等, 标签 L);
  void 形参数再比跳(int64_t 数, 标签 L);
  void 发闭包调用(int64_t F);
  void 桥参自数组();
  void 桥参自栈(int64_t n);
  void 发桥调用(int64_t F, int64_t R, int64_t 模式);
  void 生成绑定调用桥();
  // The no-method block of a method call ends with the call of 原生_方法错,
  // which does not return; AArch64 emits nothing behind it.
  static constexpr bool 方法错后跳类型错 = false;
  // ---- emitter, structs (gen/structs.tpp): argument pairs [sp+偏] built
  // from immediates, globals, strings and frame slots, and the payload word
  // x1 of templates, instances and prototype chains (a64/emit_structs.cpp)
  void 入参对立即(int64_t 偏, int64_t 值标, int64_t 载);
  // an integer argument that carries a value tag, both words through x9
  void 入参标号(int64_t 偏, int64_t 值标) { 入参立即(偏, 值标); }
  void 入参对全局(int64_t 偏, int64_t 值标, int64_t 全局偏);
  void 入参对串址(int64_t 偏, int64_t 值标, int64_t 串偏);
  void 入参槽值(int64_t 偏, int64_t 槽偏);
  void 载存全局(int64_t 全局偏) { 存全局(全局偏, 1); }
  void 载取全局(int64_t 全局偏) { 取全局(1, 全局偏); }
  // the prototype word of the dictionary at x1 := the global's word
  void 载接父(int64_t 全局偏);
  void 载取父();
  void 载零跳(标签 L);
  void 载等全局跳(int64_t 全局偏, 标签 L);
  // ---- end of the struct emitter
  // ---- emitter: decorators and pointer stores
  static constexpr bool 有函数值 = true;
  int64_t 取装饰槽(std::optional<int64_t>& 装饰槽);
  void 槽值存全局(int64_t 偏, int64_t 全局偏);
  void 值取自全局(int64_t 全局偏) { 取全局(0, 全局偏); 取全局(1, 全局偏 + 8); }
  void 值存到槽址(int64_t 偏);

  // ---- platform predicates
  bool 是PE() const { return false; }
  bool 是ARM64() const { return true; }

  // ---- emitter: coroutines, channels and select (gen/coroutines.tpp)
  void 标置(int64_t 值标) { 移64(0, 值标); }
  void 载置短立即(int64_t 载) { 移64(1, 载); }
  void 载置代码址(std::string_view 名) { 移代码绝对(1, 名); }
  void 入参对(int64_t 偏) { 入栈槽(偏, 0); 入栈槽(偏 + 8, 1); }
  void 入参标(int64_t 偏) { 入栈槽(偏, 0); }
  void 入参载(int64_t 偏) { 入栈槽(偏, 1); }
  void 出参标(int64_t 偏) { 出栈槽(0, 偏); }
  void 出参载(int64_t 偏) { 出栈槽(1, 偏); }
  // [sp+偏] := sp + 距
  void 入参栈址(int64_t 偏, int64_t 距) { 加立即(1, SP, 距); 入栈槽(偏, 1); }
  // the integer pair whose payload is the word at [sp+源偏], at [sp+偏]
  void 入参整数栈字(int64_t 偏, int64_t 源偏);
  // sp stays 16-aligned: the whole pair is pushed, the payload at +8
  void 压载荷() { 压值(); }
  static constexpr int64_t 载荷压宽 = 16;
  static constexpr int64_t 载荷压偏 = 8;
  void 槽存载(int64_t 偏) { 入槽(偏, 1); }
  // jumps when the payload word of slot 偏 is 载
  void 槽载等跳(int64_t 偏, int64_t 载, 标签 L);
  void 载非负跳(标签 L);
  // ---- emitter: templates and conversions (gen/conversions.tpp)
  // The payload as an integer argument; the value pair stays.
  void 入参整载(int64_t 偏) { 移64(9, 1); 入栈槽(偏, 9); 入栈槽(偏 + 8, 1); }
  // The value pair at 偏 and the integer v after it; the value pair is lost.
  void 入参值整(int64_t 偏, int64_t v) {
    入参值(偏);
    移64(9, 1);
    入栈槽(偏 + 16, 9);
    移64(1, v);
    入栈槽(偏 + 24, 1);
  }
  // A runtime call whose one argument is the payload as an integer.
  void 发整载调用(std::string_view 例程) { 减栈(16); 入参整载(0); 调用(例程); 加栈(16); }
  // An integer or float value becomes the float value; a payload read as
  // an integer becomes one.
  void 数值转浮点值() { 数值到浮点(0); 浮点结值(0); }
  void 载整转浮点值() { 整数转浮点(0, 1); 浮点结值(0); }
  // The float payload truncated toward zero (FCVTZS): out-of-range values
  // saturate and NaN gives 0.
  void 浮点截整() { 浮点入(0, 1); 浮点转整数(1, 0); }

  // ---- emitter: dictionary literals and builtins (gen/dict_builtins.tpp)
  // An integer argument from a count known while compiling; the payload is lost.
  void 入参个数(int64_t 偏, int64_t n) {
    移64(9, 1);
    入栈槽(偏, 9);
    移64(1, n);
    入栈槽(偏 + 8, 1);
  }
  // The value pair at the address in the payload.
  void 值取载址() { 出内存(0, 1, 0); 出内存(1, 1, 8); }
  void 载非零跳(标签 L) { 测试(1); 条件跳(NE, L); }
  void 槽取标(int64_t 偏) { 出槽(0, 偏); }
  // A jump when the tag word (rt真值's truth) is not 0.
  void 标非零跳(标签 L) { 测试(0); 条件跳(NE, L); }
  // A jump when the word in slot 偏 is not below the payload (signed).
  void 槽字不小于载跳(int64_t 偏, 标签 L) { 出槽(2, 偏); 比较(2, 1); 条件跳(GE, L); }
  // The bool value of "the payload is not 0".
  void 载非零为布尔() { 测试(1); 条件设(1, NE); 移64(0, 2); }

  // ---- emitter: dictionary reads by key (gen/dict_access.tpp)
  // The offset of a fresh inline-cache slot pair in the global area.
  int64_t 新缓存槽();
  // The inline-cache probe of a constant-key read: x1 = the value pair's
  // address on a hit (jump to 结), else a jump to 慢.
  void 发缓存探查(int64_t 对象槽, int64_t 缓存槽, int64_t 哈希, int64_t 键串, 标签 慢, 标签 结);
  // After the slow lookup left a found pair's address in x1: the cache
  // takes its entry of the dictionary or of its direct prototype.
  void 发缓存回填(int64_t 对象槽, int64_t 缓存槽, 标签 结);
  void 发右移5(int d, int n);
  void 发缓存回写(标签 缺, int64_t 缓存槽, 标签 结);

  // ---- emitter: arrays (gen/arrays.tpp)
  // The inline address of an array element: x1 = buffer + 16 × index when
  // 0 <= index < length, else a jump to 慢.
  void 发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢);
  // 追加: a type error unless slot A holds an array; the inline store of the
  // pair in slot V while the buffer has room, else a jump to 慢; the
  // runtime append, which grows the buffer.
  void 发追加检查(int64_t A);
  void 发追加快路(int64_t A, int64_t V, 标签 慢);
  void 发追加调用(int64_t A, int64_t V);
  // The value pair at the address in the payload, which is then cleared.
  void 值取载址清零() {
    移寄存器(9, 1);
    出内存(0, 9, 0);
    出内存(1, 9, 8);
    入内存(XZR, 9, 0);
    入内存(XZR, 9, 8);
  }
  // rt真值's truth word becomes a bool value.
  void 真值作布尔() { 移寄存器(1, 0); 移64(0, 2); }

  // ---- emitter: library builtins (gen/library_builtins.tpp)
  // The square root of a number as the float value.
  void 数值平方根值();
  // The absolute value of an integer or float value; a type error otherwise.
  void 发绝对值();
  // 调度单线程: the bool whether one scheduler worker is granted.
  void 发单工作者请求();
  // ---- end of the library builtin emitter

  // ---- emitter: the builtin dispatcher, printing and 长度 (gen/builtins.tpp)
  // The builtins past the common ones that this target compiles: the
  // AArch64 set, which leaves out what only the x86 targets have.
  static bool 是本端内置调用(std::string_view 名);
  // The raw primitives of this target; false for any other name.
  bool 生成本端原语(const 调用节点* n, std::string_view 名);
  // The interned string at 串偏 to the standard output, or to standard error.
  void 发写串(int64_t 串偏);
  void 发错误写串(int64_t 串偏);
  // The payload := the word at payload + 偏.
  void 载取载址字(int64_t 偏);
  bool 有原系统() const { return true; }
  // The system call from the seven integer slots s of 原系统's operands; a
  // number computed at run time goes through rt原系统.
  void 发原系统(const 调用节点* n, const int64_t* s);
  bool 要原系统例程 = false;
  void 生成原系统例程();
  void 发改写调用(int64_t x86号);
  // ---- end of the builtin dispatcher emitter

  // ---- pipeline
  int64_t 分配全局8();
  // ---- emitter: program generation (gen/pipeline.tpp); the AArch64
  // pipeline has no stage timer, so its marks read no clock
  double 阶段起() { return 0.0; }
  double 阶段记(std::string_view, double 上次) { return 上次; }
  void 发启动码(bool 单工作者);
  void 发运行时例程() { 生成运行时完整(); }
  // The routines that only the generated code asked for, behind all of it.
  void 发按需例程() {
    if (要原系统例程) 生成原系统例程();
  }
  void 报生成细分() {}

  // ---- trimming: the encoder's hook for every label the code refers to
  void 裁剪记引用(标签 L) override { 裁剪::记引用(*this, L); }
  // ---- emitter: the steps after the generation queue (gen/trimming.tpp)
  void 发协程运行时() { 生成协程运行时(); }
  void 生成执行入口标(std::string_view 入口标签) { 生成执行入口(入口标签); }

  // ---- runtime routines and program entry
  void 生成运行时完整();
  void 分配锁获取码();
  void 分配锁释放码();
  void 生成执行入口(std::string_view 入口标签);
  // program entry steps (program_entry.cpp, shape in gen/program_entry.tpp)
  void 入口作主协程(std::string_view 入口标签);
  void 入口用主栈(std::string_view 入口标签);
  void 发退出结果();
  void 生成协程运行时();

  // ---- emitter: named bindings (gen/backend.tpp)
  void 值存全局(int64_t 全局偏) { 存全局(全局偏, 0); 存全局(全局偏 + 8, 1); }
  void 值取自槽址(int64_t 偏) { 出槽(9, 偏 + 8); 出内存(0, 9, 0); 出内存(1, 9, 8); }

  // ---- value-pair slots and argument staging
  void 槽存值(int64_t 偏) { 入槽(偏, 0); 入槽(偏 + 8, 1); }
  void 槽取值(int64_t 偏) { 出槽(0, 偏); 出槽(1, 偏 + 8); }
  void 入参字(int64_t 偏, int64_t 槽偏);
  void 入参整数(int64_t 偏, int64_t 槽偏);
  void 入参立即(int64_t 偏, int64_t 值);
  void 入参缓存槽(int64_t 偏, int64_t 槽);  // an inline-cache word's offset as an integer argument
  void 检查整数();

  // ---- numbers and conditions
  bool 在运行时模块() const;
  void 发整常量(int64_t v);
  void 发整运算(词种 op);
  void 数值到浮点(int n);
  void 浮点结值(int n);
  void 生成浮点二元(char 运算);
  void 生成浮点比较(词种 op);
  void 发浮点比较值(词种 op);  // the two doubles' comparison as a bool

  // ---- emitter: condition leaves (numeric.tpp)
  // An immediate left operand of an integer comparison is swapped to the
  // right on x86 (cmp takes any imm32); AArch64 compares in source order.
  static constexpr bool 比较左立即换 = false;
  // The immediate the payload compare takes for the right operand, if any.
  std::optional<int64_t> 立即比数(const 节点* 右) const;
  // Compare the payload with v / with the second pair's payload and jump to
  // L when the comparison op holds (真) or fails.
  void 载比立即跳(词种 op, int64_t v, 标签 L, bool 真);
  void 载比副载跳(词种 op, 标签 L, bool 真);
  void 载入副载() { 移寄存器(3, 1); }
  // Jump to L when the value is true (真) or false; 静布尔: it is a bool.
  void 真值跳(bool 静布尔, 标签 L, bool 真);

  // ---- emitter: binary operators (binop.tpp)
  // An immediate left operand of a commutable fast operation is swapped to
  // the right on x86 (the op takes an imm32); AArch64 keeps source order.
  static constexpr bool 快运算左立即换 = false;
  void 发整运算立即(词种 op, int64_t v);
  // + - * on two integers after the tag checks.
  void 发整慢算(词种 op);
  void 副标等跳(int64_t 值标, 标签 L);
  void 副标不等跳(int64_t 值标, 标签 L);
  void 副标不等跳(int64_t 值标, std::string_view 名) { 副标不等跳(值标, 标.取(名)); }
  void 标同跳(标签 L);  // the two tags are equal
  void 值置布尔(bool 真);
  // The compile error for an operator 发二元值 has no form for; its text
  // names the target on AArch64.
  static std::string 不支持运算符文本(std::string_view 运算);
  void 发串比();  // two strings to their order (-1, 0, 1) as the pair, 0 as the second
  void 发整取模();
  void 发整移位(词种 op, 标签 结);  // an in-range shift jumps to 结
  void 发整移位立即(词种 op, int64_t n);  // the integer in the pair shifted by 0..63
  void 发四字调用(std::string_view 函数);  // the four operand words as integer arguments
  void 发串相等(bool 等);
  void 发深等(bool 等);
  // ---- strings: both pairs are strings; the pair := (3, 函数 of the two payloads)
  void 发串串连接(std::string_view 函数);

  // ---- emitter: expressions (expr.tpp)
  void 发浮点字面(int64_t 串偏);  // the float of the literal text at 串偏
  void 值置空();
  void 载置变量址(const 绑定* b);  // the payload := the address of b's storage
  void 发整取负(bool 静);  // 静: the operand is statically an integer
  void 载翻符号位();
  void 发整取反();
  void 发真值取反();  // the value := the bool of its falsity
  // The compile error for a node kind 生成值 has no form for; its text names
  // the target on AArch64.
  static std::string 不支持表达式文本(std::string_view 种);

  // ---- generation-time static checks

  // ---- debug records (--sym, --debug-info); each does nothing without its switch
  void 记函数开(const 函数记录* f);
  void 记函数完();
  void 记语句行(int64_t 行);
  // The call-frame row of a frame instruction just emitted (ELF调试::帧行).
  void 记帧行(std::span<const uint8_t> 指令);
  void 记尾声();

  // ---- calls and builtins
  bool 生成原语(const 调用节点* n, std::string_view 名);
  // 原切换's register moves and call, after the operands; 原克隆's sequence
  void 发原切换();
  void 生成克隆(const 调用节点* n);


  // ---- collector: the hand-coded range scan at 原生_扫区间's label (gc_scan.cpp)
  void 完手写例程();  // the hand-coded routine's debug record
  bool 生成手写快路(const 函数记录*) { return false; }  // none beyond the shared three
  void 生成GC扫描(const 函数记录* f);
  void GC扫描字体(标签 字, 标签 下一字, 标签 链, 标签 下一节点, 标签 栈满, 标签 结束);
  void 生成GC传播(const 函数记录* f);
  void 生成GC建索引(const 函数记录* f);
  // ---- end of the collector block
  // ---- runtime hot paths (hot_paths.cpp): fast paths at the labels of the
  // runtime's string equality, key hash and slot probe
  void 热路径串相等(标签 回退);
  void 热路径字典哈希(标签 回退);
  void 热路径字典找位(标签 回退);
  void 热路径段码点(标签 回退);
  void 热路径串续接(标签 回退);
  void 热路径右移(int rd, int rn, int s);
  void 热路径左移(int rd, int rn, int s);
  void 热路径整参数(int n, 标签 回退);
  // ---- end of the runtime hot paths
  // ---- emitter: fast arithmetic, conditions and frames (integer inference
  // and folding area; bodies in emit_fast.cpp)
  // The second pair := a constant, a frame slot's pair, a global's pair.
  void 副对置立即(int64_t 值标, int64_t 载);
  void 副对取自槽(int64_t 偏);
  void 副对取自全局(int64_t 全局偏);
  // + - * / or a comparison of two floats (both tags already tested).
  void 发浮点快算(词种 op);
  // Float trees in float registers 0..3 (register 4 is the divisor test's
  // zero): k := a constant's bits, the payload of a frame slot's pair,
  // k op= j for + - * /; the tree's result (register 0) as the pair.
  void 浮置立即(int k, int64_t 位);
  void 浮取槽(int k, int64_t 偏);
  void 浮树算(char 运算, int k, int j);
  void 浮树结值();
  // The frame zeroing after the epilogue: one store pair per slot.
  void 发清帧块(const 帧补位& 补);
  // ---- end of the fast arithmetic emitter

  // ---- shared-library bridge (library_bridge.cpp): the frames of the
  // routines foreign code enters, the bridge routines and export wrappers,
  // and the allocator and throw hooks of library builds
  void 库行(std::initializer_list<uint8_t> 指令);  // a call-frame row
  void 库落函数(std::string_view 标);
  void 库帧(int64_t 大小);
  void 库返();
  void 库宿主保存(int64_t 局部);
  void 库宿主恢复(int64_t 局部);
  void 生成库桥();
  void 生成库导出(const 导出::导出项& 项);
  void 库模板入口();  // the frame of lib:templates
  void 库模板出口();
  // The call sequence of a library builtin, its argument in x0:x1.
  void 发库内置(std::string_view 名);
  void 库登记映射(int 长寄);
  void 库跳过堆头(int64_t 游标偏);
  void 库未捕获();
  void 库释放链(int64_t 头偏, bool 有长);
  // ---- end of the shared-library bridge

  // ---- release: the program and the compile-time tables are dropped

};

}  // namespace a64
