// Process entry of the compiler.
//
// The compile runs on a thread with a large reserved stack (support/host.h):
// the tree walks recurse once per level of the syntax tree, and a left-nested
// run of operators (each bracket level holding up to 4096 operands) builds
// trees far deeper than the nesting guard's 3000 levels.  Should even that
// stack run out, the overflow is reported as an error instead of a crash.
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/host.h"

namespace {

constexpr char 栈耗尽[] = "tovik: 源程序嵌套过深,编译器栈空间耗尽(请拆分表达式或改用中间变量)\n";

int 跑(void* p) {
  原生驱动::控制台 端;
  return 原生驱动::启动(*static_cast<const std::vector<std::string>*>(p), 端);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> 参数 = 宿主::命令行参数(argc, argv);
  return 宿主::大栈运行(跑, &参数, {栈耗尽, sizeof 栈耗尽 - 1});
}
