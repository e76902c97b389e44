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

#include "support/abi.h"
#include "backend/gen/ffi_ops.h"
#include "backend/gen/generator.h"
#include "backend/x86/encoder.h"
#include "backend/request.h"
#include "frontend/ast.h"
#include "image/debug_record.h"
#include "middle/captures.h"
#include "middle/int_rules.h"
#include "support/key_hash.h"
#include "middle/type_check.h"
#include "middle/messages.h"
#include "modules/loader.h"
#include "backend/trimming.h"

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
  // A parallel worker of 主, number 序号 (backend/gen/parallel.tpp).
  原生x86后端(const 原生x86后端& 主, int 序号);

  // ---- fields of the record beside the shared state
  // Debug records of --sym and --debug-info; the switches live in it.
  ELF调试::记录器 调试记{码};
  bool& 调试符号 = 调试记.调试符号;
  bool& 调试信息 = 调试记.调试信息;

  // ---- emitter: foreign calls and the dynamic loader (gen/ffi_ops.h, ffi.cpp)
  TOVIK_FFI_EMITTER_OPS
  // A System V call of a loader stub; its rax becomes the integer result.
  void 发C库调用(std::string_view 桩);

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
    // The zeroing placed after the epilogue, once the frame size is known
    // (integer inference and folding area): the prologue jumps to 清标 and
    // the zeroing back to 回标; the worker-thread entry keeps rcx.
    bool 线程入口 = false;
    标签 清标 = 无标签;
    标签 回标 = 无标签;
  };
  函数记录* 生成中 = nullptr;                                 // the function being generated
  裁剪::内置来源 内置现场;                                     // the builtin call being generated
  std::unordered_map<std::string, 裁剪::内置来源> 内置来源表;  // runtime function label -> first builtin call
  static std::string 不支持内置文本(std::string_view 名) { return 生成消息::不支持内置(名); }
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
  // ---- emitter: closures, function values and bound calls (emit_calls.cpp)
  void 发分配(int64_t 字节);
  void 发函数头字(int64_t S, std::string_view 码标, int64_t 参数数, int64_t 捕获数, int64_t 名串);
  void 块字存串(int64_t S, int64_t 偏, int64_t 串偏);
  void 发参数标志(int64_t S, int64_t 标志);
  void 块字存载(int64_t S, int64_t 偏);
  void 块字存值(int64_t S, int64_t 偏);
  void 新块存槽值(int64_t 槽);
  void 值置标(int64_t 值标) { 指令_移32(rax, 值标); }
  void 值置变量址(const 绑定* b);
  void 值取闭包字(int64_t 偏);
  void 入参值(int64_t 偏);
  void 入参标整(int64_t 偏);
  void 查得零跳(标签 L);
  void 值取自查得();
  void 函值变参跳(int64_t F, 标签 L);
  void 函值形参数比跳(int64_t F, int64_t 数, bool 相等, 标签 L);
  void 形参数再比跳(int64_t 数, 标签 L) { 形参数比(数, true, L); }
  void 形参数比(int64_t 数, bool 相等, 标签 L);
  void 发闭包调用(int64_t F);
  void 桥参自数组();
  void 桥参自栈(int64_t n);
  void 发桥调用(int64_t F, int64_t R, int64_t 模式);
  void 生成绑定调用桥();
  // The no-method block of a method call: 原生_方法错 does not return, and
  // x86-64 keeps a jump to the type-error routine behind its call.
  static constexpr bool 方法错后跳类型错 = true;
  // ---- emitter, structs (gen/structs.tpp): argument pairs [rsp+偏] built
  // from immediates, globals, strings and frame slots, and the payload word
  // rdx of templates, instances and prototype chains
  void 入参对立即(int64_t 偏, int64_t 值标, int64_t 载) {
    指令_移32(rax, 值标);
    指令_移32(rdx, 载);
    指令_入栈槽(偏, rax);
    指令_入栈槽(偏 + 8, rdx);
  }
  // an integer argument that carries a value tag (a dictionary entry's key or value tag)
  void 入参标号(int64_t 偏, int64_t 值标) { 入参对立即(偏, 生成abi::标_整数, 值标); }
  void 入参对全局(int64_t 偏, int64_t 值标, int64_t 全局偏) {
    指令_移32(rax, 值标);
    指令_取全局(rcx, 全局偏);
    指令_入栈槽(偏, rax);
    指令_入栈槽(偏 + 8, rcx);
  }
  void 入参对串址(int64_t 偏, int64_t 值标, int64_t 串偏) {
    指令_移32(rax, 值标);
    指令_绝对(rdx, 串偏);
    指令_入栈槽(偏, rax);
    指令_入栈槽(偏 + 8, rdx);
  }
  void 入参槽值(int64_t 偏, int64_t 槽偏) {
    指令_出槽(rax, 槽偏);
    指令_入栈槽(偏, rax);
    指令_出槽(rdx, 槽偏 + 8);
    指令_入栈槽(偏 + 8, rdx);
  }
  void 载存全局(int64_t 全局偏) { 指令_存全局(全局偏, rdx); }
  void 载取全局(int64_t 全局偏) { 指令_取全局(rdx, 全局偏); }
  // the prototype word of the dictionary at rdx := the global's word
  void 载接父(int64_t 全局偏);
  void 载取父();
  void 载零跳(标签 L);
  void 载等全局跳(int64_t 全局偏, 标签 L);
  // ---- end of the struct emitter
  // ---- emitter: decorators and pointer stores (取装饰槽 is the encoder's)
  static constexpr bool 有函数值 = true;
  void 槽值存全局(int64_t 偏, int64_t 全局偏);
  void 值取自全局(int64_t 全局偏) { 指令_取全局(rax, 全局偏); 指令_取全局(rdx, 全局偏 + 8); }
  void 值存到槽址(int64_t 偏);

  // ---- platform predicates (是PE is the encoder's)
  bool 是ARM64() const { return false; }

  // ---- emitter: coroutines, channels and select (gen/coroutines.tpp)
  void 标置(int64_t 值标) { 指令_移32(rax, 值标); }
  void 载置短立即(int64_t 载) { 指令_移32(rdx, 载); }  // a zero-extended 32-bit payload
  void 载置代码址(std::string_view 名) { 指令_代码绝对(rdx, 名); }
  void 入参对(int64_t 偏) { 指令_入栈槽(偏, rax); 指令_入栈槽(偏 + 8, rdx); }
  void 入参标(int64_t 偏) { 指令_入栈槽(偏, rax); }
  void 入参载(int64_t 偏) { 指令_入栈槽(偏, rdx); }
  void 出参标(int64_t 偏) { 指令_出栈槽(rax, 偏); }
  void 出参载(int64_t 偏) { 指令_出栈槽(rdx, 偏); }
  // [rsp+偏] := rsp + 距
  void 入参栈址(int64_t 偏, int64_t 距);
  // the integer pair whose payload is the word at [rsp+源偏], at [rsp+偏]
  void 入参整数栈字(int64_t 偏, int64_t 源偏);
  // pushes the payload word alone: 8 bytes, the payload at their start
  void 压载荷() { 指令_压(rdx); }
  static constexpr int64_t 载荷压宽 = 8;
  static constexpr int64_t 载荷压偏 = 0;
  void 槽存载(int64_t 偏) { 指令_入槽(偏, rdx); }
  // jumps when the payload word of slot 偏 is 载; the whole pair is reloaded
  void 槽载等跳(int64_t 偏, int64_t 载, 标签 L);
  void 载非负跳(标签 L);
  // 原切换's register moves and call, after the operands; 原克隆's sequence
  void 发原切换();
  void 生成克隆(const 调用节点* n);
  // ---- emitter: templates and conversions (gen/conversions.tpp)
  // The payload as an integer argument; the tag is lost.
  void 入参整载(int64_t 偏) { 指令_移32(rax, 1); 入参值(偏); }
  // The value pair at 偏 and the integer v after it; the value pair is lost.
  void 入参值整(int64_t 偏, int64_t v) { 入参值(偏); 入参立即(偏 + 16, v); }
  // A runtime call whose one argument is the payload as an integer.
  void 发整载调用(std::string_view 例程);
  // An integer or float value becomes the float value; a payload read as
  // an integer becomes one.
  void 数值转浮点值() { 数值到xmm(0); 浮点结值(); }
  void 载整转浮点值();
  // The float payload truncated toward zero (cvttsd2si): NaN, the
  // infinities and values out of range give the smallest integer.
  void 浮点截整();

  // ---- emitter: dictionary literals and builtins (gen/dict_builtins.tpp)
  // An integer argument from a count known while compiling; the value pair is lost.
  void 入参个数(int64_t 偏, int64_t n) {
    指令_移32(rax, 1);
    指令_移32(rdx, n);
    入参值(偏);
  }
  // The value pair at the address in the payload.
  void 值取载址() {
    发3(0x028B48);    // mov rax, [rdx]
    发4(0x08528B48);  // mov rdx, [rdx+8]
  }
  void 载非零跳(标签 L);
  void 槽取标(int64_t 偏) { 指令_出槽(rax, 偏); }
  // A jump when the tag word (rt真值's truth) is not 0.
  void 标非零跳(标签 L);
  // A jump when the word in slot 偏 is not below the payload (signed).
  void 槽字不小于载跳(int64_t 偏, 标签 L);
  // The bool value of "the payload is not 0".
  void 载非零为布尔();

  // ---- emitter: dictionary reads by key (gen/dict_access.tpp)
  // The inline-cache probe of a constant-key read: rdx = the value pair's
  // address on a hit (jump to 结), else a jump to 慢.
  void 发缓存探查(int64_t 对象槽, int64_t 缓存槽, int64_t 哈希, int64_t 键串, 标签 慢, 标签 结);
  // After the slow lookup left a found pair's address in rdx: the cache
  // takes its entry of the dictionary or of its direct prototype.
  void 发缓存回填(int64_t 对象槽, int64_t 缓存槽, 标签 结);
  void 发缓存回写下标(标签 缺, int64_t 缓存槽, 标签 结);

  // ---- emitter: arrays (gen/arrays.tpp)
  // The inline address of an array element: rdx = buffer + 16 × index when
  // 0 <= index < length, else a jump to 慢.
  void 发数组元素快路(int64_t 容器, int64_t 下标, 标签 慢);
  // 追加: a type error unless slot A holds an array; the inline store of the
  // pair in slot V while the buffer has room, else a jump to 慢; the
  // runtime append, which grows the buffer.
  void 发追加检查(int64_t A);
  void 发追加快路(int64_t A, int64_t V, 标签 慢);
  void 发追加调用(int64_t A, int64_t V);
  // The value pair at the address in the payload, which is then cleared.
  void 值取载址清零();
  // rt真值's truth word becomes a bool value.
  void 真值作布尔() { 指令_寄存器(rdx, rax); 指令_移32(rax, 2); }

  // ---- emitter: library builtins (gen/library_builtins.tpp)
  // The square root of a number as the float value.
  void 数值平方根值();
  // The absolute value of an integer or float value; a type error otherwise.
  void 发绝对值();
  // 调度单线程: the bool whether one scheduler worker is granted.
  void 发单工作者请求();
  // ---- end of the library builtin emitter

  // ---- emitter: the builtin dispatcher, printing and 长度 (gen/builtins.tpp)
  // The builtins past the common ones that this target compiles.
  static bool 是本端内置调用(std::string_view 名);
  // The raw primitives of this target; false for any other name.
  bool 生成本端原语(const 调用节点* n, std::string_view 名);
  // The interned string at 串偏 to the standard output, or to standard error.
  void 发写串(int64_t 串偏);
  void 发错误写串(int64_t 串偏);
  // The payload := the word at payload + 偏.
  void 载取载址字(int64_t 偏);
  // Linux: the system call itself; a Windows image has none, and its
  // forms of 原系统 are 生成Win原语's.
  bool 有原系统() const { return !是PE(); }
  // The system call from the seven integer slots s of 原系统's operands.
  void 发原系统(const 调用节点* n, const int64_t* s);
  // ---- end of the builtin dispatcher emitter

  // ---- pipeline: the stage timer, also used by the compile entry
  static double 剖记(std::string_view 标签名, double 上次);
  static double 时钟();
  // ---- emitter: program generation (gen/pipeline.tpp); the stages are
  // timed under TKC_PROFILE
  double 阶段起();
  double 阶段记(std::string_view 名, double 上次) { return 剖记(名, 上次); }
  void 发启动码(bool 单工作者);
  void 发运行时例程();
  void 发按需例程() {}
  void 报生成细分();
  // ---- shared library (x86/library_bridge.cpp): the bridge routines and
  // export wrappers, and the frame of lib:templates
  void 生成库桥();
  void 库模板入口();
  void 库模板出口();
  // The call sequence of a library primitive, its argument in rax:rdx.
  void 发库内置(std::string_view 名);

  // ---- trimming: the encoder's hook for every label the code refers to
  void 裁剪记引用(标签 L) override { 裁剪::记引用(*this, L); }
  // ---- emitter: the steps after the generation queue (gen/trimming.tpp)
  void 发协程运行时();
  void 生成执行入口标(std::string_view 入口标签);

  // ---- emitter: named bindings (gen/backend.tpp)
  void 值存全局(int64_t 全局偏) { 指令_存全局(全局偏, rax); 指令_存全局(全局偏 + 8, rdx); }
  void 值取自槽址(int64_t 偏);

  // ---- frame-slot and argument-slot emitters
  void 槽存值(int64_t d) { 指令_入槽(d, rax); 指令_入槽(d + 8, rdx); }
  void 槽取值(int64_t d) { 指令_出槽(rax, d); 指令_出槽(rdx, d + 8); }
  void 入参字(int64_t a, int64_t w);
  void 入参整数(int64_t a, int64_t s);
  void 入参立即(int64_t 偏, int64_t 值);
  void 入参缓存槽(int64_t 偏, int64_t 槽);  // an inline-cache word's offset as an integer argument

  // ---- numeric helpers and conditions
  void 检查整数();
  void 发整常量(int64_t v);
  void 发整运算(词种 op, bool 立即, int64_t 值);
  void 数值到xmm(int xmm);
  void 浮点结值();
  void 生成浮点二元(char 运算);
  void 生成浮点比较(词种 op);
  void 发浮点比较值(词种 op);  // the two doubles' comparison as a bool
  void 发xmm算(char 运算);     // xmm0 op= xmm1

  // ---- emitter: condition leaves (numeric.tpp)
  // An immediate left operand of an integer comparison is swapped to the
  // right on x86 (cmp takes any imm32); AArch64 compares in source order.
  static constexpr bool 比较左立即换 = true;
  // The immediate the payload compare takes for the right operand, if any.
  std::optional<int64_t> 立即比数(const 节点* 右) const;
  // Compare the payload with v / with the second pair's payload and jump to
  // L when the comparison op holds (真) or fails.
  void 载比立即跳(词种 op, int64_t v, 标签 L, bool 真);
  void 载比副载跳(词种 op, 标签 L, bool 真);
  void 载入副载() { 指令_寄存器(r8, rdx); }
  // Jump to L when the value is true (真) or false; 静布尔: it is a bool.
  void 真值跳(bool 静布尔, 标签 L, bool 真);

  // ---- emitter: binary operators (binop.tpp)
  // An immediate left operand of a commutable fast operation is swapped to
  // the right on x86 (the op takes an imm32); AArch64 keeps source order.
  static constexpr bool 快运算左立即换 = true;
  void 发整运算(词种 op) { 发整运算(op, false, 0); }
  void 发整运算立即(词种 op, int64_t v) { 发整运算(op, true, v); }
  // + - * on two integers after the tag checks.
  void 发整慢算(词种 op) { 发整运算(op, false, 0); }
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
  bool 模块取址(std::string_view 名);

  // ---- functions
  std::string 帧说明(载入模块* m, std::string_view 显示名, int 行);
  std::string 模块源路径(载入模块* m);

  // ---- calls and builtins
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
  // ---- Windows system calls and Winsock (builtins_windows.cpp)
  // 原系统 on a PE target: the Linux numbers it knows, carried out with
  // kernel32 or Winsock; -1 for any other number.
  void 生成PE系统(const 调用节点* n);
  // The Linux-shaped file, directory, time and console numbers.
  void PE系统文件时间(int64_t 号, const 调用节点* n);
  // Call entry k of the Winsock table with the payloads of up to six slots;
  // rax = the raw result.  Opens its own Win64 call area.
  void PE调表(int64_t k, const std::vector<int64_t>& 槽们);
  // The raw Winsock result in rax as an integer: itself, or minus
  // WSAGetLastError() when its low 32 bits are -1.
  void PE网络结果();
  // Literal Linux socket level and option (名号, or -1) to their Winsock values.
  void PE映射套接字选项(const 调用节点* n, const std::vector<int64_t>& 槽们, int64_t 名号);
  // 原初始化网络: ws2_32.dll loaded and the Winsock table built once.
  void 生成网络初始化();
  void 有表否则跳(标签 无);
  // ---- end of Windows system calls and Winsock



  // ---- dictionary keys
  static 常量键值 常量串键(const 节点* n) { return 整规则::常量串键(n); }
  static int64_t 常量键哈希(std::string_view 键) { return 常量键::键哈希(键); }


  // ---- collector: the hand-coded range scan at 原生_扫区间's label (gc_scan.cpp)
  void 完手写例程();  // the hand-coded routine's debug record
  bool 生成手写快路(const 函数记录* f);  // the x86-only hand-coded routines
  void 生成GC扫描(const 函数记录* f);
  void 生成GC传播(const 函数记录* f);
  void 生成GC建索引(const 函数记录* f);
  void 生成登记快路(const 函数记录* f);
  void 生成取空闲快路(const 函数记录* f);
  void 生成放回新块(const 函数记录* f);
  void GC载表基(标签 无表);
  void GC链入空闲(int 块, int 长, int 头, int 表, int 临时);
  void 生成GC清扫(const 函数记录* f);
  void GC扫描发片(std::initializer_list<int64_t> 字节组);
  void GC扫描寄存器(int 操作码, int 目的, int 源);
  void GC例程序言();
  void GC例程尾声();
  void GC扫描字体(标签 字, 标签 下一字, 标签 链, 标签 下一节点, 标签 栈满, 标签 结束);
  // ---- end of the collector block
  // ---- runtime hot paths (hot_paths.cpp): fast paths at the labels of the
  // runtime's string equality, key hash and slot probe
  void 热路径串相等(标签 回退);
  void 热路径字典哈希(标签 回退);
  void 热路径字典找位(标签 回退);
  void 热路径段码点(标签 回退);
  void 热路径串续接(标签 回退);
  void 热路径双寄(int 操作码, int rm, int reg);
  void 热路径比立即(int r, int64_t v);
  void 热路径移位(int r, int 扩展, int 次数);
  void 热路径乘(int 目的, int 源);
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
  // The frame zeroing after the epilogue: plain stores for a small frame.
  void 发清帧块(const 帧补位& 补);
  // ---- end of the fast arithmetic emitter

  // ---- operating-system layer: the command-line, environment and wide-text
  // primitives (os_windows.cpp)
  void 生成OS原语(const 调用节点* n, std::string_view 名, bool& 已生成);
  // ---- end of the operating-system block

  // ---- release: the program and the compile-time tables are dropped

 private:
  std::optional<int64_t> 帧大小位_;
};

}  // namespace x86
