// Whether the current module takes the address of a name with "&" somewhere
// (the other static-check hooks are shared).
#include "backend/static_checks.h"

#include "backend/x86/backend.h"

namespace x86 {

bool 原生x86后端::模块取址(std::string_view 名) { return 生成检查::模块取址(*当前模块, 名); }

}  // namespace x86
