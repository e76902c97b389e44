#include "driver/neighbours.h"

namespace 包管理 {
std::string 编译器版本() { return "2.66"; }
}  // namespace 包管理
