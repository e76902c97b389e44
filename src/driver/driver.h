// The compiler driver: command line, compile request, error rendering.
#pragma once
#include <string>
#include <vector>

namespace 原生驱动 {
// Runs the compiler with the full argument vector (argv[0] first); returns the exit code.
int 运行(const std::vector<std::string>& 参数);
}  // namespace 原生驱动
