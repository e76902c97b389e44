// The documentation sub-command: the words after it go to the generator.
#include "doc/doc.h"
#include "driver/driver.h"
#include "support/clock.h"

namespace 原生驱动 {

int 文档子命令(const std::vector<std::string>& 参数, 环境& 环境) {
  const std::vector<std::string> 词们(参数.begin() + 1, 参数.end());
  控制台& 端 = 环境.端;
  const 文档生成::文档环境 输出{[&](std::string_view t) { 端.写出(t); },
                               [&](std::string_view t) { 端.写错(t); }, 当前时间};
  return 文档生成::运行(词们, 环境.程序名, 输出);
}

}  // namespace 原生驱动
