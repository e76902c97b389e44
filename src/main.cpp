// Process entry of the compiler.
#include <string>
#include <vector>

#include "driver/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> 参数(argv, argv + argc);
  原生驱动::控制台 端;
  return 原生驱动::启动(参数, 端);
}
