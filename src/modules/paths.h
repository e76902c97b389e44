// Path texts and module names as module loading handles them: "/" and "\"
// both separate components, nothing is normalised, and a path beginning "#"
// names a module the compiler makes itself.
#pragma once
#include <string>
#include <string_view>

enum class 后端目标 { x86, a64 };

namespace 骨架 {

// The prefix through the last "/" or "\", or "" when there is none.
std::string_view 路径目录(std::string_view 路径);
// The prefix through the last "/" only (the x86-64 runtime search splits
// at "/" alone), or "".
std::string_view 目录部分(std::string_view 路径);
// The last component less one final ".tk" (only when longer than ".tk").
std::string_view 模块名自(std::string_view 路径);
// A leading "/" or "\", or ":" as the second character.
bool 是绝对路径(std::string_view 路径);
// The path itself when absolute or the directory is empty, else the two
// joined with one "/" unless the directory already ends with a separator.
std::string 拼接路径(std::string_view 目录, std::string_view 路径);
// Not empty, no leading ASCII digit, none of "/", "\", ".", ":".
bool 是模块名(std::string_view 名);
// With "\" read as "/": begins "包/" or contains "/包/".
bool 是包模块(std::string_view 路径);
// The first existing runtime source file beside the compiler or under
// 自举/, or "" (the two back ends take the program's directory differently).
std::string 找运行时(后端目标 目标);

// "fn:" + module + ":" + function.
std::string 函数标签(std::string_view 模块, std::string_view 函数);
std::string 运行时标(std::string_view 函数);

// Every "\" turned into "/".
std::string 正斜杠(std::string_view 路径);

}  // namespace 骨架
