// The "--版本信息" option text: key=value items separated by ";".
#include <algorithm>
#include <iterator>

#include "driver/driver.h"
#include "driver/messages.h"
#include "support/utf8.h"

namespace 原生驱动 {

// Returns "" on success, else the message for the first bad item; fields set by earlier items keep
// their values. A repeated key overwrites the earlier value.
std::string 解析版本信息(std::string_view 文本, 资源记录& 记录) {
  using 字段 = std::optional<std::string> 资源记录::*;
  static constexpr std::pair<std::string_view, 字段> 名表[] = {
      {"产品名", &资源记录::产品名}, {"product", &资源记录::产品名},
      {"说明", &资源记录::说明},     {"description", &资源记录::说明},
      {"公司", &资源记录::公司},     {"company", &资源记录::公司},
      {"版权", &资源记录::版权},     {"copyright", &资源记录::版权},
      {"版本", &资源记录::版本},     {"version", &资源记录::版本},
  };
  for (;;) {
    const std::size_t 分 = 文本.find(';');
    const std::string_view 项 = 文本.substr(0, 分);
    // Blank items are skipped, so "product=A;" and ";;" are accepted.
    if (!去空白(项).empty()) {
      const std::size_t 等 = 项.find('=');
      if (等 == std::string_view::npos || 等 == 0) return 消息::版本项格式(项);
      const std::string_view 键 = 去空白(项.substr(0, 等));
      const auto* 行 = std::find_if(std::begin(名表), std::end(名表),
                                    [&](const auto& e) { return e.first == 键; });
      if (行 == std::end(名表)) return 消息::版本未知键(键);
      // The split is at the first "=", so the value may contain more of them. "product=" stores an
      // empty string, which differs from a field left unset.
      记录.*(行->second) = std::string(去空白(项.substr(等 + 1)));
    }
    if (分 == std::string_view::npos) return "";
    文本.remove_prefix(分 + 1);
  }
}

}  // namespace 原生驱动
