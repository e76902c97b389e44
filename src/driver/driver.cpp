#include "driver/driver.h"

#include <cstdio>

namespace 原生驱动 {
int 运行(const std::vector<std::string>& 参数) {
  std::fprintf(stderr, "tovik: not built yet\n");
  return 2;
}
}  // namespace 原生驱动
