// The options of one x86-64 compile, as the compile entry reads them from
// the driver's request.
#pragma once
#include <optional>
#include <string>

#include "backend/request.h"

namespace x86 {

struct 编译参数 {
  std::string 源路径;
  std::string 输出路径;
  std::string 三元组;
  bool 调试 = false;
  bool 共享库 = false;
  bool 符号 = false;
  bool 调试信息 = false;
  std::optional<静态检查选项> 检查 = std::nullopt;  // absent: lint off
  资源记录 资源 = {};  // PE targets: icon and version information
};

// Compiles the file and writes the image, or throws 编译错误.
void 编译(const 编译参数& 参数);

}  // namespace x86
