// Signature texts: the normalised parameter and result types of a function
// that a function value carries for interface tests.  Both back ends intern
// the text and store its address in the value's record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/ast.h"
#include "middle/type_check.h"

namespace 签名 {

// The type text of one annotation as module 模块 sees it: empty for none or
// 任意, the builtin name, "类:M.T" or "接口:M.I".  An unknown name throws the
// type checker's "未知类型名" error at 行.
std::string 类型文本(类型检查::检查环境& e, std::string_view 注, std::string_view 模块, int64_t 行);

// The count less 略 (a leading receiver), "V:" or "F:", one field per
// counted parameter ("len:text"), then "R" and the result's field.
std::string 签名文本(类型检查::检查环境& e, size_t 总数, const 列<文本>& 类型们, size_t 略, bool 变参,
                     std::string_view 元素类型, std::string_view 返回类型, std::string_view 模块, int64_t 行);

// The text of a function record; a first parameter named 本 is left out.
std::string 函数文本(类型检查::检查环境& e, const 函数记录& f);

}  // namespace 签名
