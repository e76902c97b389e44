// The package sub-command ("get" / "安装"): finds or builds the package
// program and runs it with the program name, the install root and the whole
// argument list.
#include <stdexcept>

#include "driver/driver.h"
#include "modules/install_layout.h"
#include "modules/parse_cache.h"
#include "pkg/helper.h"
#include "support/compile_error.h"

namespace 原生驱动 {

int 包子命令(const std::vector<std::string>& 参数, 环境& 环境) {
  const std::optional<目标记录> 宿主 = 目标表::解析(目标表::宿主());
  auto 编译 = 宿主 && 宿主->后端 == 2 ? 环境.后端.arm : 环境.后端.x86;
  std::vector<std::string> 实参 = {"", 环境.程序名, 安装布局::根()};
  实参.insert(实参.end(), 参数.begin(), 参数.end());
  try {
    const std::string 缓存 = 解析缓存_目录();
    if (!缓存.empty()) {
      const std::string 程序 = 缓存 + "/" + 包程序::缓存文件名();
      if (!包程序::可信程序(程序)) 包程序::构建(程序, 编译);
      实参[0] = 程序;
      return 包程序::运行(程序, 实参);
    }
    // No cache: a private directory for this one run.
    const std::string 目录 = 会话目录加固();
    const std::string 程序 = 目录 + "/包管理.bin";
    int 码 = 1;
    try {
      包程序::构建(程序, 编译);
      实参[0] = 程序;
      码 = 包程序::运行(程序, 实参);
    } catch (...) {
      清理会话(目录, {程序});
      throw;
    }
    清理会话(目录, {程序});
    return 码;
  } catch (const 编译错误& e) {
    环境.端.打印错误("get:包管理程序无法构建:" + e.文本());
  } catch (const std::exception& e) {
    const std::string 文(e.what());
    环境.端.打印错误(文.starts_with("无法启动") ? "get:" + 文 : "get:包管理程序无法构建:" + 文);
  }
  return 1;
}

}  // namespace 原生驱动
