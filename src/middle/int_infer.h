// Per-function integer inference (which local names only ever hold
// integers), and the in-place folding of constant integer subtrees.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/ast.h"
#include "support/pointer_set.h"
#include "middle/int_rules.h"
#include "modules/loader.h"

namespace 整推 {

using 名集 = std::unordered_set<std::string>;
// Whether a VAR or FOR node declares a module global rather than a local.
using 全局判定 = std::function<bool(const 节点*)>;

// The body's candidate declarations (local VAR and FOR nodes), its
// assignments to plain names, and the names never to treat as integers.
void 收集(std::span<节点* const> 体, std::vector<const 节点*>& 变量表, std::vector<const 节点*>& 赋值表,
          名集& 排除, const 全局判定& 是全局);
// Every name and text inside the subtree goes to 排除.
void 收字符串(const 节点* 子树, 名集& 排除);

struct 推断记录 {
  std::vector<const 节点*> 变量表;
  std::vector<const 节点*> 赋值表;
  名集 排除;
  std::vector<std::string> 候选;  // in order, each once
};

// The inference record of a function; 捕获 are the names a closure body
// captures from its creator.
推断记录 准备(const 函数记录& f, std::span<const std::string_view> 捕获, const 全局判定& 是全局);

// name -> the names whose integer-ness relies on it
using 依赖表 = std::unordered_map<std::string, std::vector<std::string>>;
// Edges from each name the static integer test examines in 式 to 定义名.
void 记整依赖(const 节点* 式, std::string_view 定义名, 依赖表& 表);

// The candidates consistent with all their declarations and assignments.
整规则::整名表 求解(const 推断记录& 记);

// Whether n's value is always a float (or its evaluation raises): a float
// literal, a name of 浮名, a negated float, a quotient, or + - * over a
// float and a float or an integer (整名 the integer names).
bool 静浮(const 节点* n, const 整规则::整名表& 浮名, const 整规则::整名表& 整名);
// The declared local names (not in 整名) that only ever hold floats: every
// declaration and assignment gives a float, given the others.
整规则::整名表 求浮(const 推断记录& 记, const 整规则::整名表& 整名);

// ---- folding

// Rewrites the node held in *槽 into an INT literal when it is a BIN, NEG or
// BNOT over INT literals whose value cannot fail at run time; true then.
// The literal is made in 池 and takes the node's line.
bool 折叠节点(节点*& 槽, 节点池& 池);

// A compile's record of walked nodes and of the literals folded nodes
// became, so that a node reachable from several parents folds once and all
// its parents see the literal.
struct 折叠已见 {
  址集 已入;
  址表<节点*> 已折;
};

// Folds every BIN, NEG and BNOT below the root (operands first); the number
// of nodes folded.
int 折叠字面树去重(节点*& 根, 折叠已见& 已见, 节点池& 池);
int 折叠字面树(节点*& 根, 节点池& 池);
int 折叠列(std::span<节点*> 列, 折叠已见& 已见, 节点池& 池);
// A module's declarations: its top-level statements (class-method
// installations aside), parameter defaults and field and initialiser defaults.
int 折叠模块声明(载入模块& m, 折叠已见& 已见, 节点池& 池);

// The double a FLT literal's text denotes, as the runtime's text-to-float
// conversion gives it; none when the text is not of the literal's form.
std::optional<double> 浮点字面值(std::string_view 文);

}  // namespace 整推
