// The package sub-command runs as a tovik program: the embedded text
// src/pkg/包管理.tk, compiled by this compiler for its own host and kept in
// the private cache directory under a name keyed by the build identity, so
// that the network part uses the runtime's own HTTPS client.
#pragma once
#include <string>
#include <vector>

#include "backend/request.h"

namespace 包程序 {

// The embedded source of the package program.
std::string_view 源文本();
// The cached program's file name for this build: "pkg-" + build tag + ".bin".
std::string 缓存文件名();
// A regular file owned by the effective user, writable by nobody else and
// executable by its owner.
bool 可信程序(const std::string& 路径);
// Compiles the package program to 输出 (through a temporary name beside it
// and a rename), with the compile entry 编译; throws 编译错误 or
// std::runtime_error.
void 构建(const std::string& 输出, void (*编译)(const 编译请求&));
// Starts the program with the arguments (argv[0] is the program path),
// standard streams inherited and one scheduler worker (TKC_THREADS=1, as
// the compiler itself has), and waits; its exit code (1 when it was ended by
// a signal).  Throws std::runtime_error when it cannot be started.
int 运行(const std::string& 程序, const std::vector<std::string>& 参数);

}  // namespace 包程序
