// Every message text of the parser, byte for byte.  Texts with names in them
// are built by the functions below; `d` is always a token description made by
// 词法器::描述.
#pragma once
#include <string>
#include <string_view>

namespace 语法消息 {

using sv = std::string_view;

// Adds up the sizes first, so that one reserve covers the appends that follow. The parts are
// views, read only while the call runs, so a caller may pass temporaries that live to the end of
// its full expression. The result owns its bytes.
inline std::string 接(std::initializer_list<sv> parts) {
  std::string r;
  size_t n = 0;
  for (sv p : parts) n += p.size();
  r.reserve(n);
  for (sv p : parts) r += p;
  return r;
}

// ---- cursor and blocks
inline std::string 缺少(sv what, sv d) { return 接({"缺少「", what, "」(发现「", d, "」)"}); }
// Reported by 解析语句 when a statement would begin with "}". Texts without a name in them, like this
// one, are views of literals and cost no allocation.
inline constexpr sv 多余右花括号 = "多余的「}」(本语言用缩进表示块;「{}」只用于字典字面量)";
inline std::string 语句后应换行(sv d) { return 接({"语句后应换行(发现「", d, "」)"}); }
// 解析块 reports this when the newlines are skipped and no INDENT follows. A block that is indented
// but holds no statement gets 块不能为空 instead.
inline std::string 应缩进开始新块(sv d) { return 接({"此处应换行并缩进开始新块(发现「", d, "」)"}); }
inline constexpr sv 块不能为空 = "块不能为空(缺少缩进的语句)";
// The statement loop of 解析块 stops at DEDENT or at the end of input, so this text appears when the
// input ended first, and `d` then describes the end token.
inline std::string 块未正确结束(sv d) { return 接({"块未正确结束(缺少「缩进↓」,发现「", d, "」)"}); }

// ---- expressions
inline constexpr sv 嵌套过深 = "表达式嵌套过深(超过 3000 层,请拆分或改用中间变量)";
// The limit is spelled out inside the literal and is not built from a constant, so a changed limit
// needs a changed text as well. The same goes for the other numbers in these messages.
inline constexpr sv 运算项过多 = "二元运算项数过多(超过 4096 项,请拆分表达式或改用中间变量)";
inline constexpr sv 取址非变量 = "「&」只能对变量取地址";
inline constexpr sv 最小整数幅值 = "整数太大(超出 64 位范围;此幅值只能用于最小整数的负数字面量)";
inline std::string 表达式应为(sv d) { return 接({"表达式此处应为字面量、标识符或「(」(发现「", d, "」)"}); }
inline std::string 模板内容非法(sv d) { return 接({"模板字符串内容非法(发现「", d, "」)"}); }
inline constexpr sv 嵌入路径为空 = "嵌入目录的路径不能为空";
// The comma here is full-width, while several neighbouring texts use the half-width one. Making
// them uniform would change the emitted bytes.
inline constexpr sv 调用参数过多 = "调用参数过多(超过 4096 项，请用 ...数组 展开)";
inline std::string 参数重复(sv n) { return 接({"参数「", n, "」重复"}); }
// Uses operator+ because the count has to become an owned string first. For n = 65 the text reads
// 箭头函数参数过多(65 个,最多 64 个).
inline std::string 箭头参数过多(size_t n) {
  return "箭头函数参数过多(" + std::to_string(n) + " 个,最多 64 个)";
}

// ---- statements
inline constexpr sv C块不在顶层 = "C 块只能写在顶层(不能写在函数或块内)";
inline constexpr sv C混合不在顶层 = "C 混合声明只能写在顶层(不能写在函数或块内)";
inline std::string 无法解析的语句(sv d) { return 接({"无法解析的语句(发现「", d, "」)"}); }
// `w` is the word as the source spelled it, 让 or let, so the user sees their own spelling quoted.
inline std::string 已改名(sv w) { return 接({"「", w, "」已改名:可变用「变量」,不可变用「常量」"}); }
inline std::string 常量必须初始化(sv n) { return 接({"常量必须初始化:常量 ", n, " 类型 = 值"}); }
// The name goes in twice, so that both suggested forms can be copied: for n = x they are 变量 x 类型
// and 变量 x = 值.
inline std::string 变量缺少类型(sv n) {
  return 接({"变量声明缺少类型或初始值:写「变量 ", n, " 类型」或「变量 ", n, " = 值」"});
}
// The type comes first in the argument list and is used twice, the name once. With t = T and n = x
// the suggestion reads 变量 x T = 值. Both arguments are views, so swapping them still compiles.
inline std::string 类型无默认值(sv t, sv n) {
  return 接({"类型「", t, "」不支持默认初始化，请写成「变量 ", n, " ", t, " = 值」"});
}
inline std::string 静态常量不能赋值(sv c, sv f) { return 接({"静态常量「", c, ".", f, "」不能再赋值"}); }
// Reported when an assignment operator follows an expression that is neither a plain name, an
// index nor a member access.
inline constexpr sv 赋值目标 = "赋值目标此处应为「变量」或「容器[下标]/.字段」";
inline constexpr sv 表达式语句只能是调用 = "表达式语句只能是函数调用";
inline constexpr sv 启动at须模块 = "「启动 @」后须写「模块.函数(…)」";
// Reported when 启动 m.f is not followed by "(". The message repeats both names, which a plain
// missing-token text would not.
inline std::string 启动须有括号(sv m, sv f) {
  return 接({"「", m, ".", f, "」后应有「(」——「.」仅用于 模块.函数() 调用"});
}
inline constexpr sv 尝试需要子句 = "尝试 需要 捕捉 或 最终";
inline constexpr sv 跳出在循环外 = "「跳出」只能在循环内使用";
inline constexpr sv 继续在循环外 = "「继续」只能在循环内使用";
inline std::string 循环写法(sv d) {
  return 接({"循环应写作「循环 i 从 A 到 B」或「循环 x 在 容器」(发现「", d, "」)"});
}
// Used when neither a newline nor an indent follows 选择. The variant below is for a newline that
// was there but led to no indent, and it names the token found.
inline constexpr sv 选择后应缩进 = "「选择」后应换行并缩进";
inline std::string 选择后应缩进发现(sv d) { return 接({"「选择」后应换行并缩进(发现「", d, "」)"}); }
inline constexpr sv 否则须最后 = "「否则」必须是「选择」的最后一个臂";
// The 8 must agree with the comparison in 解析选择, which rejects the ninth arm. 否则 is not counted.
inline constexpr sv 选择臂过多 = "「选择」的臂过多(最多 8 个)";
// A lone 否则 satisfies this rule, because 解析选择 tests both the arm list and the else block.
inline constexpr sv 选择至少一臂 = "「选择」至少需要 1 个臂";
inline std::string 选择臂写法(sv d) {
  return 接({"「选择」的臂须以「接收 通道 [为 变量]」「接收状态 通道 为 结果」「发送 通道, 值」或「否则」开头(发现「",
             d, "」)"});
}

// ---- parameters, methods, classes
inline constexpr sv 变参须最后 = "变长参数须放在最后，且不能有默认值";
inline constexpr sv 方法无默认参数 = "类方法/静态方法不支持默认参数(仅顶层函数与初始化)";
inline constexpr sv 默认值须常量 = "默认值必须是编译期常量(整数/浮点/字符串/布尔)";
inline constexpr sv 默认后必填 = "默认参数之后不能再有必填参数";
inline constexpr sv 函数参数过多 = "函数参数过多(最多 64 个，变长参数也计一项)";
inline constexpr sv 箭头后需类型 = "「->」后需要返回值类型";
inline constexpr sv 返回类型后冒号 = "返回类型后必须加冒号「:」";
inline constexpr sv 初始化不能返回值 = "初始化方法不能返回数值(构造结果恒为对象本身)";
inline constexpr sv 初始化不能有返回类型 = "初始化方法不能声明返回值类型";
// The implicit 本 takes one of the 64 places, which leaves 63 for written parameters. This text
// serves the 类名:方法名 form; the next one adds the method name and serves @类方法.
inline constexpr sv 类方法参数过多 = "类方法参数过多(含隐式 本 最多 64 个)";
inline std::string 类方法参数过多名(sv n) { return 接({"类方法「", n, "」参数过多(含隐式 本 最多 64 个)"}); }
inline std::string 只能一个初始化(sv c) { return 接({"类「", c, "」只能有一个初始化方法"}); }
inline std::string 属性重复(sv c, sv f) { return 接({"类「", c, "」的属性「", f, "」重复"}); }
inline std::string 静态字段重复(sv c, sv f) { return 接({"类「", c, "」的静态字段「", f, "」重复"}); }
inline std::string 静态常量须初始化(sv n) { return 接({"静态常量必须初始化:静态 常量 ", n, " 类型 = 值"}); }
inline std::string 静态变量缺少类型(sv n) {
  return 接({"静态变量声明缺少类型或初始值:写「静态 变量 ", n, " 类型」或「静态 变量 ", n, " = 值」"});
}
inline std::string 静态类型无默认(sv t) { return 接({"静态字段类型「", t, "」不支持默认初始化，请显式赋值"}); }
inline constexpr sv 类名后应缩进 = "类名后应换行并缩进开始类体";
inline std::string 类名后应缩进发现(sv d) { return 接({"类名后应换行并缩进开始类体(发现「", d, "」)"}); }
inline constexpr sv 类继承过深 = "类继承层级过深(超过 128 层,请改用组合或接口)";
inline constexpr sv 类体注解 = "类体内只支持注解「@公共」「@私有」";
inline constexpr sv 静态后应跟 = "「静态」后应跟「变量」或「常量」";
inline constexpr sv 类体成员 =
    "类体只能包含字段「名字 [类型]」、「变量/常量/属性 名字 [类型]」或「函数 名字(参数)」";

// ---- named construction, struct fields, interfaces
inline constexpr sv 命名构造多余逗号 = "命名构造中多余的「,」";
inline constexpr sv 命名构造参数名 = "命名构造的参数名应为标识符或字符串";
inline std::string 命名构造重复参数(sv k) { return 接({"命名构造重复指定参数「", k, "」"}); }
inline std::string 命名构造字段名(sv d) { return 接({"命名构造的字段名应为标识符或字符串(发现「", d, "」)"}); }
inline std::string 没有字段(sv t, sv k) { return 接({"「", t, "」没有字段「", k, "」"}); }
inline std::string 命名构造重复字段(sv k) { return 接({"命名构造重复指定字段「", k, "」"}); }
inline std::string 命名构造未声明(sv t) {
  return 接({"命名构造的类型「", t, "」须在本文件先声明(位置构造可跨模块)"});
}
inline std::string 命名构造缺值(sv k) { return 接({"命名构造的字段或参数「", k, "」缺少值，「:」后应有表达式"}); }
inline constexpr sv 结构体字段不写类型 = "结构体字段只写字段名，不写类型；需要类型标注请使用类的属性";
// Begins with a semicolon because it is a fragment, not a whole message. The same words also stand
// inside 结构体字段类型名 below, so an edit to one should be made in both.
inline constexpr sv 花括号提示 = "；花括号形式应写「{ x, y }」";
inline constexpr sv 结构体字段类型名 =
    "结构体字段只写字段名，不写类型；花括号形式应写「{ x, y }」，需要类型标注请使用类的属性";
inline std::string 接口重复(sv n) { return 接({"接口「", n, "」重复定义"}); }
inline std::string 父接口未声明(sv n) { return 接({"父接口「", n, "」须先声明"}); }
inline constexpr sv 接口继承过深 = "接口继承层级过深(超过 128 层,请改用组合)";
inline constexpr sv 接口名后应缩进 = "接口名后应换行并缩进开始接口体";
inline std::string 接口名后应缩进发现(sv d) { return 接({"接口名后应换行并缩进开始接口体(发现「", d, "」)"}); }
inline constexpr sv 接口体注解 = "接口体内只支持注解「@私有」";
inline constexpr sv 接口体成员 = "接口体只能包含方法签名「名字(参数)」";
inline constexpr sv 接口方法无体 = "接口方法只写签名,不能有函数体";
inline std::string 接口方法重复(sv n) { return 接({"接口方法「", n, "」重复"}); }
inline std::string 接口至少一方法(sv n) { return 接({"接口「", n, "」至少需要 1 个方法"}); }

// ---- top level
inline constexpr sv C文件路径为空 = "C 文件路径不能为空";
inline constexpr sv 导出重复 = "同一函数只能有一个 @导出";
// First in the order of 检查注解规则, so it wins when another rule is broken too: @导出 together with @外部
// on a function gives this text.
inline constexpr sv 规则导出 = "「@导出」只能修饰普通顶层函数,不能与 @外部/@类方法/@私有/装饰器 同用";
inline constexpr sv 规则外部 = "「@外部」只能修饰顶层的函数声明";
inline constexpr sv 规则类方法 = "「@类方法」只能修饰顶层的函数声明";
inline constexpr sv 规则私有 = "「@私有」只能修饰函数、结构体、类或接口声明";
inline constexpr sv 规则公私 = "「@公共」与「@私有」不能同时使用";
inline constexpr sv 规则公共 = "「@公共」只能修饰函数、结构体、类或接口声明";
inline constexpr sv 规则装饰器位置 = "装饰器只能修饰顶层的函数声明";
inline constexpr sv 规则装饰器组合 = "装饰器不能与 @外部/@类方法/@装饰器 同用";
inline constexpr sv 规则装饰器定义 = "「@装饰器」只能修饰普通顶层函数";
// Reported for an import keyword that was reached without "@" before it; 注解循环 records whether the
// "@" was seen.
inline constexpr sv 引入须at = "「引入」已改名:请写「@引入」";
inline constexpr sv 引入路径为空 = "「引入」的路径不能为空";
inline constexpr sv 引入目标 = "「引入」的文件路径应为字符串或标准库模块名";
inline constexpr sv 引入为只 = "「引入」的「为」与「只」只能二选一";
inline std::string 重载装饰器(sv n) { return 接({"同名函数重载暂不支持装饰器「", n, "」"}); }
inline std::string 装饰内部名占用(sv n) { return 接({"装饰器内部名「", n, "」已被占用"}); }
inline constexpr sv 类方法勿写类名 = "「@类方法」后直接写函数名,不要再写「类名:」";
inline std::string 装饰器名重名(sv n) { return 接({"装饰器名「", n, "」与内置 @ 指令重名,请换名"}); }
inline constexpr sv 外部组合 = "「@外部」不能与 @私有/@类方法 同用";
inline constexpr sv 外部无体 = "外部 C 函数不能有函数体";
inline constexpr sv 外部无返回类型 = "外部 C 函数不能声明返回值类型";
inline constexpr sv 导出不修饰类方法 = "「@导出」不能修饰类方法";
inline constexpr sv 初始化是构造 = "「初始化」是构造方法,请写在类体内(顶层 @类方法/类名: 写法不支持)";
// Shared by both ways of writing a method outside its class. Under @类方法(模块.类) the check is
// skipped, because a class of another module is not looked up in 类表_.
inline std::string 类须先声明(sv c) { return 接({"类「", c, "」须先声明"}); }
inline std::string 结构体字段重复(sv s, sv f) { return 接({"结构体「", s, "」的字段「", f, "」重复"}); }
inline std::string 结构体至少一字段(sv s) { return 接({"结构体「", s, "」至少需要 1 个字段"}); }
// The struct field block has the same pair as 选择: this one for a missing newline, the next for a
// newline without an indent.
inline constexpr sv 字段块 = "此处应换行并缩进开始字段块";
inline std::string 字段块发现(sv d) { return 接({"此处应换行并缩进开始字段块(发现「", d, "」)"}); }
inline constexpr sv 可见性写注解 = "可见性请写成注解「@私有」,放在声明上一行";

}  // namespace 语法消息
