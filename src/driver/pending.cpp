// Sub-commands whose subsystems are not in this build yet: each reports
// that and ends with exit code 2.
#include "driver/driver.h"
#include "driver/messages.h"

namespace 原生驱动 {

int 包子命令(const std::vector<std::string>& 参数, 环境& 环境) {
  环境.端.打印错误(消息::子命令不可用(环境.程序名, 参数.front()));
  return 2;
}

}  // namespace 原生驱动
