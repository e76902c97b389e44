// Host target, default output path and the extension test.
#include "driver/driver.h"
#include "support/utf8.h"

namespace 原生驱动 {

std::string 宿主目标() { return 目标表::宿主(); }

std::string 默认输出(std::string_view 源, const 目标记录& 目标) {
  const std::size_t 分 = 源.find_last_of("/\\");
  const std::size_t 名起 = 分 == std::string_view::npos ? 0 : 分 + 1;
  std::string_view 名 = 源.substr(名起);
  // Only a name with at least one character before ".tk" loses it.
  if (码点数(名) > 3 && 名.ends_with(".tk")) 名.remove_suffix(3);
  std::string 出(源.substr(0, 名起));
  出 += 名;
  出 += 目标.扩展;
  return 出;
}

bool 有扩展(std::string_view 路径) {
  for (std::size_t i = 路径.size(); i-- > 0;) {
    if (路径[i] == '/' || 路径[i] == '\\') return false;
    if (路径[i] == '.') return true;
  }
  return false;
}

}  // namespace 原生驱动
