// Where an imported module is found: beside the importing file, in a
// 标准库 folder, under the standard-library roots on disk, in the texts built
// into the compiler, or in an installed package.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace 骨架 {

// The root named by TKC_STDLIB without trailing separators, or "" (unset,
// empty, "内嵌" or "0").
std::string _标准库根();
// The disk paths at which a standard-library module may lie, in probing
// order; empty when TKC_STDLIB is "内嵌" or "0".
std::vector<std::string> _标准库候选(std::string_view 导入路径);
// The text of the first existing candidate file of the module, else its
// built-in text, else "".  A read error of the chosen file is thrown.
std::string _标准库源(std::string_view 模块名);

// A package reference "包名/模块路径": {package, module file (.tk added)},
// or empty.  The text must use "/" only.
std::vector<std::string> _包引用(std::string_view 文本);
// Candidate files of a package module, from the importing file's directory
// up two levels, the working directory and the install root
// (安装布局::根).
std::vector<std::string> _包模块候选(std::string_view 导入方路径, std::string_view 包名,
                                    std::string_view 模块文件);
std::vector<std::string> _包候选(std::string_view 导入方路径, std::string_view 包名);

struct 引入解析 {
  std::string 路径;   // the candidate read from (the relative candidate when embedded or not found)
  std::string 键;     // the module key: real path, or "#内嵌/标准库/" + name + ".tk"
  bool 找到 = false;
  std::string_view 内嵌;  // the built-in text when the module comes from it
  bool 标准库 = false;
  std::string 模块名;  // "#包/..." for a package module found on disk, else ""
};

// Resolves one import path text written in the module at 导入方路径.  A
// module that cannot be found comes back with 找到 false.
引入解析 _解析引入(std::string_view 导入方路径, std::string_view 文本);

}  // namespace 骨架
