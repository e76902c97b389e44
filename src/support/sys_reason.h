// Reason texts for system error numbers, as the runtime words them in its
// file errors ("无法写入文件「…」(文件或目录不存在)").
#pragma once
#include <string>

// Linux errno.
std::string 系统错误原因(int 错误号);
