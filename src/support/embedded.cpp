/*
 * Looks up an embedded text by linear search for its path.
 */
#include "support/embedded.h"

const 嵌入文本* 找嵌入文本(std::string_view 路径) {
  for (const auto& t : 嵌入文本列表())
    if (t.路径 == 路径) return &t;
  return nullptr;
}
