// Placeholder until the lexer lands.
#include "frontend/lexer.h"

#include "support/compile_error.h"

namespace 词法器 {
词元表 词法(std::string_view) { throw 编译错误("lexer not built"); }
std::string 渲染(std::string_view, long long, std::string_view 消息) { return std::string(消息); }
void 报错(std::string_view 字节, long long 位置, std::string_view 消息) {
  throw 编译错误(渲染(字节, 位置, 消息));
}
std::string 描述(const 词元& t) { return t.值; }
}  // namespace 词法器
