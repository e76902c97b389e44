// Texts of the frame record that both back ends write into every compiled
// function: the descriptor ("f(定义于第 N 行) [path:") and the source path
// that call-stack traces show for a module.
#pragma once
#include <string>
#include <string_view>

#include "modules/loader.h"

namespace 帧文本 {

// The module's source path as traces show it: the canonical absolute path
// with "/" separators, below TKC_SOURCE_ROOT as "./…", an embedded module as
// "#内嵌/名.tk"; computed once and kept in the module record.
std::string 模块源路径(载入模块& m);

// The descriptor of a function with this display name declared on 行.
std::string 帧说明(载入模块& m, std::string_view 显示名, int 行);

}  // namespace 帧文本
