// What the driver hands to the back ends: one compile request, two entries.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "middle/lint_options.h"

// Resources of a Windows (PE) output: icon and version information.  Absent
// and empty are different: an empty 产品名 is written as empty.
struct 资源记录 {
  std::optional<std::string> 图标;
  std::optional<std::string> 产品名;
  std::optional<std::string> 说明;
  std::optional<std::string> 公司;
  std::optional<std::string> 版权;
  std::optional<std::string> 版本;
};

struct 编译请求 {
  std::string 源路径;
  std::string 输出路径;
  std::string 三元组;  // the x86-64 entry tells PE from ELF by it
  bool 调试 = false;
  bool 共享库 = false;
  bool 符号 = false;
  bool 调试信息 = false;
  std::optional<静态检查选项> 检查;  // absent: lint off
  资源记录 资源;                      // read by the x86-64 entry only
};

// Each entry compiles the request and writes the image to 输出路径, or throws
// 编译错误 carrying the exact message.
namespace 原生x86后端 {
void 编译x86检查(const 编译请求& 请求);
}
namespace 原生a64后端 {
// Always compiles for aarch64-linux-gnu; 三元组 and 资源 are not read.
void 编译arm检查(const 编译请求& 请求);
}
