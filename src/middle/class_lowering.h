// Class lowering, shared by both back ends: the parser's class artefacts are
// removed from every module (准备), then every class record is completed
// (完善): its merged field list with one default per field, the type of every
// field, the initialiser in effect and the synthesised functions
// "#字段默认:C:i", "#初始化:C", "#初始化默认:C:i" and "#构造:C".
// 构造参数 maps the arguments of a construction onto the fields or the
// initialiser's parameters.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "frontend/ast.h"
#include "modules/loader.h"

namespace 类绑定 {

// Takes the parser-made constructors and initialiser installations out of
// the module's functions, function table and top-level statements.
void 准备(载入模块& 模块);

// Completes the class (its parent first); nothing for a plain struct or a
// completed class.  模块表 is the loader's.
void 完善(const 有序表<载入模块*>& 模块表, 结构体记录& 类);

// The loader hooks: overload grouping and both lowering steps.
载入钩子 钩子();

// ---- builders of the synthesised functions and nodes
// A function named 名 of 模块, its line the class's; registered in the
// module's functions and table.  A name taken already is refused.
函数记录& 新函数(载入模块& 模块, std::string_view 名, 列<文本> 参数, 列<节点*> 体, const 结构体记录& 类);
字面节点* 标识(节点池& 池, int 行, 文本 名);
布尔节点* 假(节点池& 池, int 行);
内部调用节点* 内部调用(节点池& 池, 文本 模块, 文本 名, 列<节点*> 参数, int 行);
// Registers a parameterless function 名 returning 表达式, and gives the
// internal call of it.
内部调用节点* 默认调用(载入模块& 模块, const 结构体记录& 类, std::string_view 名, 节点* 表达式);

// The argument expressions of a construction of 类, one per field (初始化
// false) or per initialiser parameter: named arguments placed by name,
// positional ones copied, missing trailing ones filled from the defaults.
// A named variadic argument becomes a SPREAD of itself (or of an empty
// array literal).  New nodes come from 池.
std::vector<节点*> 构造参数(节点池& 池, const 结构体记录& 类, const 调用节点& 调用, bool 初始化);
std::vector<节点*> 构造参数(节点池& 池, const 结构体记录& 类, std::span<节点* const> 参数, int 行, bool 初始化);

}  // namespace 类绑定
