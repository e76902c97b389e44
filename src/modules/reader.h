// Reading one module text: the file, the parse cache for standard-library
// texts, lexing and parsing, resource directories, and the refusal of C
// mixing, which the native back ends cannot compile.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "frontend/ast.h"

namespace 骨架 {

// The parsed record of a module text under its path (the path names the
// module in errors and decides whether the parse cache applies).  Lexical
// and syntax errors come back as "模块「path」" + the error.
std::unique_ptr<模块记录> _读模块文本(std::string_view 文本, const std::string& 路径);
// The same for a file; an unreadable file gives "模块「path」无法读取:" + reason.
std::unique_ptr<模块记录> 读模块(const std::string& 路径);
// Throws when the module has a C block or an @外部 function.
void 检查C混写(const 模块记录& 模块, std::string_view 名);

// Fills every @嵌入目录 dictionary of the record from the files below its
// directory (relative to the module's own directory).
void 填充(模块记录& 模块, std::string_view 路径, std::string_view 源码);

}  // namespace 骨架
