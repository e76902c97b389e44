// Services of neighbouring subsystems that the driver calls, kept here until
// those subsystems take them over.
#pragma once
#include <string>
#include <string_view>

namespace 包管理 {
// The version text of the compiler.
std::string 编译器版本();
}  // namespace 包管理
