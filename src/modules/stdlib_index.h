// The texts the compiler carries (the runtime text, the standard-library
// modules, the root-certificate bundle) and the index of the 46
// standard-library modules with their categories.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The runtime text: the files runtime/*.tk in name order, joined with the
// shard marker line between consecutive files.  Built once.
const std::string& 原生运行时文本();

// The source text of the module with exactly this bare name, or "".
std::string_view 标准库文本(std::string_view 名);

struct 标准库清单项 {
  std::string 名;
  std::string 路径;  // "标准库/" + category + "/" + name + ".tk"
  bool 隐式 = false;
};
// The 46 modules in text order.
std::vector<标准库清单项> 标准库清单();

// The root-certificate bundle ("" while the tree holds none).
std::string_view 原生内置CA文本();

// The bare module name for one of its four accepted written forms (name.tk,
// category/name.tk, 标准库/category/name.tk, 标准库/name.tk), else "".
std::string_view 标准库名(std::string_view 文本);
// category/name.tk for a module name, else "".
std::string_view 标准库路径(std::string_view 名);

// The marker line between the runtime files.
inline constexpr std::string_view 运行时分片标记 = "/*#tkrt-shard-boundary#*/";
