// One generator for both CPUs: 生成器<后端> holds the generation code that
// is the same on x86-64 and AArch64 and calls the target through 后(), the
// back-end class that derives from it (CRTP, no virtual call per
// instruction).  Its member definitions live in gen/<family>.tpp, each
// family instantiated for each target by one small TU (x86/gen_<family>.cpp,
// a64/gen_<family>.cpp).
//
// What a back end provides, under "emitter" in its backend.h, with the same
// name and signature on both:
//   value pair and slots   槽存值(偏) 槽取值(偏) 压值() 弹值() 值置立即(标, 载)
//                          值入副对() (the second pair := the pair)
//   runtime-call arguments 留参区(n) 还参区(n) 入参字(偏, 槽偏) 入参整数(偏, 槽偏)
//                          入参立即(偏, 值) 入参串(偏, 串偏)
//   control                发跳(L) 发调用(L) 标等跳(标, L) 标不等跳(标, L)
//                          全局字零跳(全局偏, L); labels also by name
//   exception state        载出槽(偏) 载入槽(偏) (the payload word), 运行异常头取()
//                          运行异常头设() 运行异常取标() 运行异常取载()
//                          生成跟踪快照(偏, 恢复) 发处理记录(R, 捕获) 记当前行(行)
//                          检查结构值(模板偏, 名) 检查接口值(模板偏, 名)
//   assignment and loops   发复合旧元素(t, 容器槽, 下标槽) 值取自载址() 槽值存到载址(偏)
//                          载址非零跳(L) 值置串(串偏) 标置立即(标) 载置立即(载)
//                          标取自槽(偏) 入参值(偏, 槽偏) 槽字比载跳(偏, 比, L)
//                          槽字比较跳(左, 比, 右, L) 槽字负跳(偏, L) 槽字加一(偏)
//                          槽字加槽字溢出跳(偏, 加偏, L)
//   functions              帧补位 (the prologue's fixups) 开函数记录(f) 发序言()
//                          发栈检查(f) 发清帧(补, f) 发帧记录(魔数, 说明, 名串, 行)
//                          发尾声(补)
//   closures               需装箱(名) 发装箱(槽) 生成捕获入口(f) 装箱参数(f)
//   decorators, pointers  取装饰槽(槽) (a decorated function's global pair)
//                          槽值存全局(偏, 全局偏) 值取自全局(全局偏)
//                          值存到槽址(偏) (the pair to the cell slot 偏 points at)
//                          有函数值 (whether function values are generated)
//   target decisions       记语句行(行) 报不支持语句(n) 全局声明占槽
//   platform predicates    是PE() 是ARM64()
//   foreign calls          the list TOVIK_FFI_EMITTER_OPS of gen/ffi_ops.h
//   coroutines and channels 标置(标) 载置立即(载) 载置代码址(L) 值置串(串偏)
//                          入参对(偏) 入参标(偏) 入参载(偏) 出参标(偏) 出参载(偏)
//                          入参栈址(偏, 距) 入参整数栈字(偏, 源偏) 压载荷()
//                          (载荷压宽, 载荷压偏) 槽存载(偏) 槽载等跳(偏, 载, L)
//                          载非负跳(L) 发原切换() 生成克隆(n)
//   closures and calls     发分配(n) 发函数头字(S, 码标, 参数数, 捕获数, 名串)
//                          块字存串(S, 偏, 串偏) 发参数标志(S, 标志) 块字存载(S, 偏)
//                          块字存值(S, 偏) 新块存槽值(槽) 值置标(标) 值置串(串偏)
//                          值置变量址(b) 值取闭包字(偏) 入参值(偏) 入参标整(偏)
//                          查得零跳(L) 值取自查得() 函值变参跳(F, L)
//                          函值形参数比跳(F, 数, 相等, L) 形参数再比跳(数, L)
//                          发闭包调用(F) 桥参自数组() 桥参自栈(n) 发桥调用(F, R, 模式)
//                          生成绑定调用桥() and the trait 方法错后跳类型错
//   structs                入参对立即(偏, 标, 载) 入参标号(偏, 标) 入参对全局(偏, 标, 全局偏)
//                          入参对串址(偏, 标, 串偏) 入参槽值(偏, 槽偏) 值置标(标)
//                          值置串(串偏); on the payload word: 载存全局(全局偏)
//                          载取全局(全局偏) 载接父(全局偏) 载取父() 载零跳(L)
//                          载等全局跳(全局偏, L)
// and the encoder's label and data operations (新标号, 落标, 写跟踪行, 加串).
// An emitter op may expand to any instruction sequence of its target; the
// x86 hand-tuned sequences stay where they were.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/gen/state.h"
#include "support/background.h"

namespace 生成 {

// A string that a + yields is a new record nobody else has seen yet: the
// next + of the same expression may extend it in place (strings area), and
// a dictionary read with it as key may hand its block back afterwards.
inline bool 左为新串(const 节点* n) {
  return n->种 == 节点种::BIN && n->as<二元节点>()->op == 词种::OP_PLUS;
}

// A signed comparison of two words, for the emitter's compare-and-branch
// operations.
enum class 比较条件 : uint8_t { 等, 不等, 小于, 不小于, 大于, 不大于 };

// The shared routine of calls through the binder, placed once.
inline constexpr std::string_view 绑定桥标 = "rt绑定调用";

template <class 后端>
class 生成器 : public 生成状态 {
 public:
  using 生成状态::生成状态;

  后端& 后() { return static_cast<后端&>(*this); }
  const 后端& 后() const { return static_cast<const 后端&>(*this); }

  // ---- integer arguments of the machine primitives
  // P[从], P[从+1] … evaluated in order, each checked as an integer and
  // stored into a new slot; 先占: all N slots are taken before the first
  // evaluation, else each after its own.
  std::vector<int64_t> 整参入槽(const 列<节点*>& P, size_t 从, size_t N, bool 先占) {
    std::vector<int64_t> s;
    if (先占)
      for (size_t i = 0; i < N; ++i) s.push_back(分配槽());
    for (size_t i = 0; i < N; ++i) {
      后().生成值(P[从 + i]);
      后().检查整数();
      if (!先占) s.push_back(分配槽());
      后().槽存值(s[i]);
    }
    return s;
  }

  // ---- statements (stmt.tpp)
  void 生成语句(const 节点* n);
  void 生成语句们(std::span<节点* const> 语句);
  void 生成语句们(const 列<节点*>& 语句) { 生成语句们(std::span<节点* const>(语句.begin(), 语句.size())); }
  void 生成如果(const 如果节点* n);
  void 生成如果臂(const 节点* 臂);
  void 生成当(const 当节点* n);
  void 生成安全点();
  void 检查标注(int64_t 期望标, std::string_view 名);
  void 检查类型值(std::string_view 名, int64_t 行);

  // ---- exceptions (exceptions.tpp)
  void 生成退栈到(size_t 深度);
  void 生成尝试(const 尝试节点* n);
  void 生成抛出(const 调用节点* n, std::string_view 名);

  // ---- assignment and loops (assign_loops.tpp)
  void 生成索引赋值(const 索引赋值节点* n);
  void 生成成员赋值(const 索引赋值节点* n, const 成员节点* 目标);
  void 发复合值(词种 二, const 索引赋值节点* n, int64_t 值槽);
  void 生成遍历(const 遍历节点* n);
  void 生成区间(const 循环节点* n);
  const 结构体记录* 接收类(const 节点* n);

  // ---- functions (func.tpp)
  void 生成函数(函数记录* f);
  void 折叠函数体(函数记录* f);
  void 折叠声明();
  bool 生成手写例程(const 函数记录* f);    // true when f's body is replaced
  bool 生成运行时热路径(const 函数记录* f);  // true when a fast path took f's label
  // ---- integer inference of one function (func.tpp)
  整规则::整名表 推断整名(const 函数记录* f);

  // ---- coroutines, channels and select (coroutines.tpp)
  bool 生成协程内置(const 调用节点* n, std::string_view 名);
  void 生成启动(const 启动节点* n);
  void 生成选择(const 选择节点* n);
  void 静态检查函数参数(const 函数记录* f, const 列<节点*>& 参数, int64_t 行);
  // 启动 with spread arguments, bound at run time (go_spread.tpp)
  void 生成展开启动(函数记录* f, const 启动节点* n);
  // ---- closures and function values (closures.tpp)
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
  void 生成函数值(const 函数记录* f);
  void 发函数头(const 函数记录* f, int64_t S, std::string_view 显示名, int64_t 捕获数);
  void 生成捕获入口(const 函数记录* f);
  bool 需装箱(std::string_view 名) const;
  void 发装箱(int64_t 槽);
  void 装箱参数(const 函数记录* f);
  bool 隐式本(const 函数记录* f) const { return f->隐式本; }
  bool 有捕获(const 函数记录* f) const;
  std::string 函数签名文本(const 函数记录* f);
  void 生成间调(const 间接调用节点* n);

  // ---- parameter metadata, argument arrays and calls through the binder (bound_calls.tpp)
  槽值节点* 新槽值(int64_t 槽, int64_t 行);
  void 生成参数元数据(const 函数记录* f, int64_t S);
  void 生成实参数组(std::span<节点* const> 实参, int64_t 行);
  void 生成展开打印(const 调用节点* n, bool 错误);
  std::vector<节点*> 暂存调用实参(std::span<节点* const> 实参);
  void 生成动态绑定调用(int64_t F, std::span<节点* const> 实参, int64_t R, int64_t 模式, int64_t 行);

  // ---- static calls on a class and method calls on a value (member_calls.tpp)
  void 生成静态调用(const 调用节点* n, const 结构体记录* s, std::string_view 名);
  void 生成方法调用(const 调用节点* n, std::string_view 变量, std::string_view 方法);
  void 生成方法调用值(const 调用节点* n, const 节点* 接收, std::string_view 方法);
  std::vector<节点*> 发查函暂存(int64_t F, 标签 缺, 标签 非函, 标签 动, std::span<节点* const> 实参);
  std::vector<节点*> 发变参展开检查(int64_t F, 标签 动, std::span<节点* const> 实参);
  void 发值直调(int64_t F, const std::vector<节点*>& 暂, int64_t 收槽);
  void 发缺名块(std::string_view 名);
  void 发非函数块();
  // ---- structs, classes and interfaces (structs.tpp)
  std::string 接口方法签名文本(const 载入模块& m, const 接口方法记录& 方法);
  void 生成结构模板(const 载入模块& m, const 结构体记录& s);
  void 生成结构父(const 载入模块& m, const 结构体记录& s);
  void 生成接口模板(const 载入模块& m, const 接口记录& i);
  void 生成全部模板();
  void 生成结构值(const 结构体记录* s);
  void 生成结构新(const 结构体记录* s, std::span<节点* const> 实参, int64_t 行);
  bool 生成类构造(const 结构体记录* s, const 调用节点* n, std::string_view 名);
  void 生成构造(const 结构体记录* s, const 调用节点* n, std::string_view 名);
  void 生成原始构造(const 调用节点* n);
  void 静态检查构造(const 结构体记录* s, std::span<节点* const> 实参, int64_t 行);
  void 生成内部调用(const 内部调用节点* c);
  void 生成是结构(const 调用节点* n);
  // ---- templates and conversions (conversions.tpp)
  // Emitter: 值置标(标) 值置串(串偏) 入参值(偏) 入参整载(偏) 入参值整(偏, v)
  // 发整载调用(L) 载零跳(L) 数值转浮点值() 载整转浮点值() 浮点截整().
  void 生成模板(const 模板节点* n);
  void 生成模板片(const 节点* 片);
  void 生成转字符串(const 调用节点* n);
  void 发整数转字符串();
  void 发转字符串();
  // The text of the value in the pair as 转字符串(a) gives it, a evaluated.
  void 转字符串尾(const 节点* a);
  void 生成字节数组(const 调用节点* n);
  void 发串解析(std::string_view 例程);
  void 生成转浮点(const 调用节点* n);
  void 生成转整数(const 调用节点* n);

  // ---- dictionary literals and builtins, 类型 (dict_builtins.tpp)
  // Emitter: 入参个数(偏, n) 值取载址() 载非零跳(L) 槽取标(偏) 标非零跳(L)
  // 槽字不小于载跳(偏, L) 槽字加一(偏) 载非零为布尔().
  void 生成字典(const 列表节点* n);
  void 生成取值(const 调用节点* n);
  void 生成键值(const 调用节点* n, bool 取键);
  void 生成删除(const 调用节点* n);
  void 生成包含(const 调用节点* n);
  void 生成类型(const 调用节点* n);

  // ---- dictionary reads and writes by key (dict_access.tpp)
  // Emitter: 新缓存槽() and the inline-cache paths 发缓存探查(对象槽, 缓存槽,
  // 哈希, 键串, 慢, 结) and 发缓存回填(对象槽, 缓存槽, 结).
  // A constant key: the text of a string-literal key node, else none.
  using 常量键值 = std::optional<std::string_view>;
  // Leaves in the payload register the address of the value pair held for
  // the key in slot 键槽 by the dictionary in slot 对象槽 or its prototype
  // chain, else 0.
  // 新键: the key is a new string of a + that nothing else holds.
  void 调字典取值(int64_t 对象槽, int64_t 键槽, 常量键值 常量键, bool 新键 = false);
  void 调字典设(int64_t 字典槽, int64_t 键槽, int64_t 值槽, 常量键值 常量键);
  // Raises "字典键不存在:" with the key held in the slot.
  void 发缺键错(int64_t 键槽);

  // ---- arrays, indexing, slices, 子串 and 转布尔 (arrays.tpp)
  // Emitter: 发数组元素快路(容器, 下标, 慢), the 追加 paths 发追加检查(A),
  // 发追加快路(A, V, 慢) and 发追加调用(A, V), 值取载址清零() 真值作布尔().
  void 生成数组(const 列表节点* n);
  void 生成追加(const 调用节点* n);
  void 生成弹出(const 调用节点* n);
  void 生成切片(const 切片节点* n);
  void 生成索引(const 索引节点* n);
  // The typed read of c[i] from the container slot C and the index slot I;
  // without 含串 a string container is a type error.
  void 生成索引槽(const 索引节点* n, int64_t C, int64_t I, bool 含串);
  void 生成子串(const 调用节点* n);
  void 生成转布尔(const 调用节点* n);
  // ---- decorators (decorators.tpp)
  int64_t 装饰槽偏(const 节点* n, std::string_view 函数名);
  void 生成装饰(const 装饰节点* n);
  void 生成装饰槽值(const 槽节点* n);

  // ---- pointer stores (pointers.tpp)
  void 生成指针存(const 解引用赋值节点* n);

  // ---- conditional jumps (numeric.tpp)
  // Emitter: 立即比数(右) 载比立即跳(op, v, L, 真) 载比副载跳(op, L, 真)
  // 载入副载() 真值跳(静布尔, L, 真) and the trait 比较左立即换.
  void 发条件叶(const 节点* n, 标签 L, bool 真);
  void 发比较叶(const 二元节点* b, 标签 L, bool 真);  // integer inference and folding area
  void 生成条件跳(const 节点* n, 标签 L, bool 真);

  // ---- binary operators (binop.tpp)
  // Emitter: 发整常量(v) 发整运算(op) 发整运算立即(op, v) 发整慢算(op) 发整取模()
  // 发整移位(op, 结) 副标等跳(标, L) 副标不等跳(标, L) 标同跳(L) 值置布尔(真)
  // 发串比() 发四字调用(名) 发串相等(等) 发深等(等) 生成浮点二元(运算)
  // 生成浮点比较(op) 不支持运算符文本(运算) and the trait 快运算左立即换.
  void 生成二元(const 二元节点* n);
  void 发二元值(词种 op, int64_t 行, bool 左新 = false);
  void 生成逻辑(const 二元节点* n, bool 与);
  // strings area: 左新 says the left operand is itself a +, so a string result is a
  // fresh record; emitter 发串串连接(名)
  void 生成加法(bool 左新 = false);
  // strings area: s + 转字符串(x) with the left operand in the pair
  bool 右为转字符串(const 二元节点* b);
  void 生成加整文(const 二元节点* b);
  void 生成相等(词种 op);
  // ---- fast operand and integer paths (binop.tpp; integer inference and
  // folding area)
  bool 简单操作数(const 节点* n);
  void 生成副对(const 节点* n);
  // float trees: + - * / over float literals and frame-slot float names,
  // evaluated in float registers k.. (浮树需: how many, 0 for no tree)
  static constexpr int 浮树寄存器数 = 4;
  int 浮树需(const 节点* n);
  void 发浮树(const 节点* n, int k);
  void 发二元值试(词种 op, int64_t 行, const 节点* 右, bool 已试整 = false, bool 左新 = false);
  void 延后(std::function<void()> 码);

  // ---- the expression dispatcher (expr.tpp)
  // Emitter: 发整常量(v) 发浮点字面(串偏) 值置布尔(真) 值置空() 值置串(串偏)
  // 载置变量址(b) 值取自载址() 发整取负(静) 载翻符号位() 发整取反() 发真值取反()
  // 载零跳(L) 不支持表达式文本(种), and the back end's 生成读名, 生成调用.
  void 生成值(const 节点* n);
  void 生成成员(const 成员节点* n);

  // ---- trimming and the generation queue (trimming.tpp)
  // Emitter: 发协程运行时() 生成执行入口标(入口标签).
  bool 模块过滤(const 载入模块& m) const;
  void 裁剪准备();
  void 裁剪排任务(函数记录* f);
  void 裁剪记录方法(std::string_view 名);
  void 裁剪生成队列(std::string_view 入口标签);
  void 裁剪生成初始化();
  void 裁剪生成单初始化(载入模块* m, std::string_view 名);
  void 生成并包装(函数记录* f);

  // ---- parallel generation (parallel.tpp)
  // programs with fewer functions and statements of their own are generated
  // one function after another
  static constexpr size_t 并行门限 = 256;
  bool 用并行 = false;
  std::vector<std::unique_ptr<后端>> 工作者们;
  std::unique_ptr<后台任务> 收工作者;  // frees them once generation is done
  bool 选用并行(size_t 用户量) const;
  int 并行数() const;
  std::unique_ptr<后端> 新工作实例(int 序号);
  // A worker's encoder settings from the main instance, and its label prefix.
  void 取主设置(const 后端& 主, int 序号) {
    后端& B = 后();
    B.共享库 = 主.共享库;
    B.动态链接 = 主.动态链接;
    B.头长 = 主.头长;
    B.全局槽 = 主.全局槽;
    B.标前缀 = "#p" + std::to_string(序号) + "_";
    B.工作者 = true;
  }
  bool 可派(const 函数记录* f) const;
  bool 是声明函数(const 函数记录* f) const;
  void 准备派发(函数记录* f);
  // 已备: how many functions of the wave the main instance has folded (item
  // j of this worker's share is item 序 + j × n of the wave); none: all are
  void 工作生成(const std::vector<函数记录*>& 列, const std::atomic<size_t>* 已备 = nullptr, size_t 序 = 0,
                size_t n = 1);
  void 并行生成(const std::vector<函数记录*>& 列, int N);
  void 并行生成队列(const std::function<void()>& 决策);

  // ---- program generation (pipeline.tpp)
  // Emitter: 阶段起() 阶段记(名, 上次) (the stage marks), 发启动码(单工作者)
  // (the code at _start before the templates), 发运行时例程() 发按需例程()
  // (after all generated code) 报生成细分().
  void 生成程序();
  // ---- pipeline: the stages that run beside the field check
  void 生成其余(载入模块* 主, double t);
  // ---- end pipeline

  // ---- module globals and named bindings (backend.tpp)
  // Emitter: 值取自全局(全局偏) 值存全局(全局偏) 值取自槽址(偏) 值存到槽址(偏)
  // (the pair of the heap cell the slot's payload points at).
  void 预分配全局();
  void 生成读名(const 绑定* b);
  void 生成写名(const 绑定* b);

  // ---- call dispatch, direct, qualified and runtime calls (calls.tpp)
  // Emitter: the trait 不支持内置文本(名).
  void 生成调用(const 调用节点* n);
  // The six shared-library primitives (原是共享库, 原库…); false, with nothing
  // emitted, for any other name.
  bool 生成库内置(const 调用节点* n);
  void 发函数调用(const 函数记录* f, const 列<节点*>& 参数, int64_t 行, std::string_view 名);
  void 发已绑调用(const 函数记录* f, std::span<节点* const> 参数);
  void 生成普通调用(const 调用节点* n, std::string_view 名);
  void 生成接收限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名);
  void 生成限定调用(const 调用节点* n, std::string_view 限定, std::string_view 名);
  void 生成运行调用(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名);
  void 生成运行调用标(const 调用节点* n, std::string_view 函数名, int 最少, int 最多, std::string_view 名, int 标);

  // ---- library builtins that are runtime calls or short inline code (library_builtins.tpp)
  // Emitter: 数值平方根值() 发绝对值() 发单工作者请求().
  // False when 名 is none of them or its runtime routine does not exist.
  bool 生成库内置(const 调用节点* n, std::string_view 名);
  // foreign calls and the dynamic loader (ffi.tpp)
  bool 生成FFI内置(const 调用节点* n, std::string_view 名);
  void 生成系统库桩();  // plt:dlopen, plt:dlsym, plt:dlerror
  bool 有运行时函数(std::string_view 名);

  // ---- the builtin dispatcher, printing and 长度 (builtins.tpp)
  // Emitter: 是本端内置调用(名) 生成本端原语(n, 名) 发写串(串偏) 发错误写串(串偏)
  // 载取载址字(偏) 有原系统() 发原系统(n, 槽).
  bool 分派内置(const 调用节点* n, std::string_view 名);
  void 生成原系统(const 调用节点* n);
  void 生成网读写(const 调用节点* n, bool 写);
  void 生成TLS常量(const 调用节点* n, std::string_view 名);
  void 发值转串(int64_t V);
  void 生成打印(const 调用节点* n);
  void 生成打印错误(const 调用节点* n);
  void 生成长度(const 调用节点* n);

  // ---- the scheduler's machine primitives (coroutine_primitives.tpp):
  // 原切换, 原协程入口, 原错址 and 原克隆; false for any other name
  bool 生成协程原语(const 调用节点* n, std::string_view 名);
  std::string 克隆入口标签(const 调用节点* n);

  // ---- generation-time static checks (static_checks.tpp): the hooks through
  // which the generators hand declarations, assignments, calls and parameter
  // defaults to the type checker
  类型检查::检查环境& 检查环境();
  void 静态检查值(std::string_view 类型名, const 节点* 值, int64_t 行, std::string_view 名);
  函数记录* 静态检查调用(const 节点* n);
  void 静态检查默认(const 函数记录* f);
  void 静态记绑定(绑定* b, const 节点* 值);
  void 静态检查赋值(const 绑定* b, const 赋值节点* n);

  // ---- time formatting and breakpoints (time_debug_builtins.tpp)
  void 生成格式化时间(const 调用节点* n);
  void 生成调试断点(const 调用节点* n);
  字面节点* 新串字面(std::string_view s, int64_t 行);

 private:
  std::unique_ptr<类型检查::检查环境> 检查环境_;
};

}  // namespace 生成
