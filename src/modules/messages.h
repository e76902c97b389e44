// Message texts of module loading, the parse cache, import cycles and name
// lookup.  Both back ends raise these; the texts are exact.
#pragma once
#include <string>
#include <string_view>

namespace 载入消息 {

using sv = std::string_view;
// Joins three pieces and adds no brackets of its own; the callers put them in 左 and 右. 函数重复定义("甲")
// yields 函数「甲」重复定义.
inline std::string 括(sv 左, sv 名, sv 右) {
  std::string s(左);
  s += 名;
  s += 右;
  return s;
}

// ---- function, struct and interface tables
inline std::string 函数重复定义(sv 名) { return 括("函数「", 名, "」重复定义"); }
inline std::string 内置不可重定义(sv 名) { return 括("内置函数「", 名, "」不可重定义"); }
// The 64 is part of the literal and follows no constant, so a changed limit has to be changed here
// as well.
inline std::string 参数过多(sv 名) { return 括("函数「", 名, "」参数过多(最多 64 个)"); }
// 括 takes one name, so a second one is appended. It is converted to std::string first because a
// string and a string_view do not join with +.
inline std::string 参数重复(sv 函数, sv 参数) {
  return 括("函数「", 函数, "」的参数「") + std::string(参数) + "」重复";
}
inline std::string 结构体重复定义(sv 名) { return 括("结构体「", 名, "」重复定义"); }
inline std::string 接口重复定义(sv 名) { return 括("接口「", 名, "」重复定义"); }

// ---- import processing
inline std::string 无法打开引入(sv 路径) { return 括("无法打开引入的文件「", 路径, "」"); }
inline std::string 模块名非法(sv 名) {
  return 括("模块名「", 名, "」不是合法标识符(文件名须形如「标识符.tk」)");
}
// 已有 and 新 tell the two files apart: 处理引入 passes the path of the loaded module and the key of the
// new one.
inline std::string 模块名重复(sv 名, sv 已有, sv 新) {
  return 括("模块名「", 名, "」重复(") + std::string(已有) + " 与 " + std::string(新) + ")";
}
inline std::string 别名重复(sv 名) { return 括("引入别名「", 名, "」重复"); }
inline std::string 无可引入(sv 模块, sv 名) {
  return 括("模块「", 模块, "」中没有可引入的「") + std::string(名) + "」(函数、结构体或接口)";
}
// Leaves the bracket open: 限定名("甲", "乙") is 「甲.乙, and each message built on it must begin its own
// text with the closing 」.
inline std::string 限定名(sv 模块, sv 名) { return 括("「", 模块, ".") + std::string(名); }
inline std::string 私有函数不能选择(sv 模块, sv 名) { return 限定名(模块, 名) + "」是私有函数,不能选择性引入"; }
inline std::string 私有结构体不能选择(sv 模块, sv 名) {
  return 限定名(模块, 名) + "」是私有结构体,不能选择性引入";
}
inline std::string 私有接口不能选择(sv 模块, sv 名) { return 限定名(模块, 名) + "」是私有接口,不能选择性引入"; }
inline std::string 选择冲突(sv 名) { return 括("选择性引入的「", 名, "」与本模块的同名声明冲突"); }
inline std::string 未标注公共(sv 模块, sv 名) { return 限定名(模块, 名) + "」未标注 @公共，仅当前文件可访问"; }

// ---- reading module texts
inline std::string 模块前缀(sv 路径) { return 括("模块「", 路径, "」"); }
// Ends in a colon, open for a reason to follow.
inline std::string 无法读取(sv 路径) { return 括("模块「", 路径, "」无法读取:"); }
inline std::string 使用了C(sv 名) { return 括("原生后端:模块「", 名, "」使用了 @C;原生后端暂不支持 C 混合"); }
inline std::string 使用了外部(sv 名) {
  return 括("原生后端:模块「", 名, "」使用了 @外部;原生后端暂不支持 C 混合");
}

// ---- runtime, TLS and implicit modules
inline constexpr sv 运行时不允许引入 = "原生后端:原生运行时.tk 不允许 引入";
inline constexpr sv 运行时只允许函数 = "原生后端:原生运行时.tk 只允许函数与类方法";
// Handed to 写警告 and not thrown; the compile goes on with the embedded text.
inline std::string 运行时源不一致(sv 路径) {
  return 括("警告:运行时源「", 路径, "」与编译器内嵌版本不一致,已改用内嵌版本(请重新构建编译器)");
}
inline constexpr sv TLS不允许引入 = "原生后端:标准库/TLS.tk 不允许 引入";
inline constexpr sv TLS只能函数 = "原生后端:标准库/TLS.tk 只能包含函数定义";
// Raised only when no candidate file exists on disk and the embedded text is empty too.
inline constexpr sv 找不到TLS = "原生后端:找不到 标准库/TLS.tk(纯 tovik HTTPS 需要它)";
inline std::string 缺少隐式模块(sv 名) { return 括("原生后端:内嵌标准库缺少模块「", 名, "」"); }

// ---- import cycles and top-level code
inline std::string 循环文本(sv 成员) { return 括("循环导入:「", 成员, "」互相依赖"); }
// This text and the next open with punctuation, so they read as endings for a message and not as
// messages of their own.
inline constexpr sv 循环含初始化 = "；含顶层初始化的模块不能循环引入，请把共享声明拆到独立模块";
inline constexpr sv 循环严格 = "(请拆分模块或改用延迟引入)";
// 循环 is a whole sentence, not a module name, so it gets no brackets here.
inline std::string 循环警告(sv 循环) {
  return 括("警告:", 循环, "(声明环已继续;设 TKC_STRICT_IMPORT_CYCLE=1 改为报错)");
}
inline constexpr sv 顶层返回 = "模块顶层不能返回；请在函数内使用「返回」";

// ---- entry function
inline constexpr sv 入口重复 = "入口函数「main」与「主函数」只能定义其一";
inline std::string 入口有参数(sv 名) { return 括("入口函数「", 名, "」不能有参数"); }

// ---- classes
inline constexpr sv 跨模块类方法 = "只有 @公共 类 才能从其他模块添加 @类函数/@类方法";
inline std::string 父类未声明(sv 父) {
  return 括("父类「", 父, "」须先声明,或用「模块.类」/@公共 的选择性引入");
}
inline std::string 模块无类(sv 模块, sv 类) { return 括("模块「", 模块, "」中没有类「") + std::string(类) + "」"; }
inline std::string 跨模块父类(sv 模块, sv 父) { return 括("跨模块父类「", 模块, ".") + std::string(父) + "」须标注 @公共"; }
// The depth 128 is spelled out in the text and must agree with the limit that is enforced.
inline constexpr sv 继承过深 = "类继承层级过深(超过 128 层,请改用组合或接口)";
// The class appears twice: 私有成员("甲", "乙") names 甲.乙 as the member and then 甲 as the only class
// that may reach it.
inline std::string 私有成员(sv 类, sv 成员) {
  return 括("成员「", 类, ".") + std::string(成员) + "」是 @私有，仅类「" + std::string(类) + "」内部可访问";
}
inline std::string 成员未公共(sv 类, sv 成员) {
  return 括("成员「", 类, ".") + std::string(成员) + "」未标注 @公共，仅定义文件可访问";
}

// ---- name lookup
inline std::string 未定义函数(sv 名) { return 括("未定义的函数「", 名, "」"); }
// 查限定函数 raises this for the a64 target only. For the other target an unknown module ends in 模块无函数.
inline std::string 未定义模块(sv 名) { return 括("未定义的模块「", 名, "」"); }
inline std::string 模块无函数(sv 模块, sv 名) { return 括("模块「", 模块, "」中没有函数「") + std::string(名) + "」"; }
// 引用 is the reference as the source wrote it, possibly an alias, so the text matches what the user
// sees and not the module's registered name.
inline std::string 私有函数调用(sv 引用, sv 名) { return 限定名(引用, 名) + "」是私有函数,只能在定义它的模块内调用"; }
inline std::string 私有结构体使用(sv 引用, sv 名) {
  return 限定名(引用, 名) + "」是私有结构体,只能在定义它的模块内使用";
}
inline std::string 私有接口使用(sv 引用, sv 名) { return 限定名(引用, 名) + "」是私有接口,只能在定义它的模块内使用"; }

// ---- resource directories
inline constexpr sv 目录含NUL = "目录路径不能含 NUL";
inline std::string 非普通目录(sv 路径) { return 括("「", 路径, "」不是存在的普通目录(不跟随符号链接)"); }
inline std::string 目录过深(sv 目录) { return 括("目录层级超过 32 层:「", 目录, "」"); }
inline std::string 文件名含反斜杠(sv 名) { return 括("资源文件名不能含反斜杠:「", 名, "」"); }
// All three limits are fixed in the text. Four files of the largest size already reach the total,
// 4 × 16 = 64 MiB.
inline std::string 资源超限(sv 路径) { return 括("资源超过限制(4096 文件、单文件 16 MiB、合计 64 MiB):「", 路径, "」"); }
inline std::string 资源内容超限(sv 路径) { return 括("资源内容超过大小限制:「", 路径, "」"); }
inline std::string 资源种类不符(sv 路径) { return 括("资源只接受普通文件和目录(不跟随符号链接):「", 路径, "」"); }
inline constexpr sv 嵌入目录失败 = "嵌入目录失败:";
inline std::string 无法读取目录(sv 路径, sv 原因) { return 括("无法读取目录「", 路径, "」(") + std::string(原因) + ")"; }

// ---- parse-cache codec
inline constexpr sv 载荷截断 = "解析缓存:载荷截断";
// When one of these codec errors is thrown while an entry is being decoded, the decoders in
// parse_cache.cpp catch it and return null, so a damaged entry costs a fresh parse and not a
// failed compile.
inline constexpr sv 变长溢出 = "解析缓存:变长整数溢出";
inline constexpr sv 变长非规范 = "解析缓存:变长整数非规范编码";
inline constexpr sv 串越界 = "解析缓存:串越界";
inline constexpr sv 载荷过大 = "解析缓存:载荷过大或嵌套过深";
inline constexpr sv 嵌套过深 = "解析缓存:载荷嵌套过深";
inline constexpr sv 数组长度异常 = "解析缓存:数组长度异常";
inline constexpr sv 字典长度异常 = "解析缓存:字典长度异常";
// The parameter is an int so that the tag prints as a decimal number and not as a character.
inline std::string 未知标记(int 标记) { return "解析缓存:未知标记 " + std::to_string(标记); }
inline std::string 无法序列化(sv 类型) { return 括("原生后端:解析缓存无法序列化类型「", 类型, "」"); }
inline std::string 无法转浮点(sv 文本) { return 括("无法将「", 文本, "」转换为浮点"); }

}  // namespace 载入消息
