// Services of neighbouring subsystems that the driver calls, kept here until
// those subsystems take them over.
#pragma once
#include <string>
#include <string_view>

// Checks a lint-ignore option value: the empty string when every
// comma-separated entry is a known category, else the message.
std::string 验证忽略(std::string_view 值);

namespace 包管理 {
// The version text of the compiler.
std::string 编译器版本();
}  // namespace 包管理
