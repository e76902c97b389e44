// Doc tags: one block's cleaned lines read into a doc record.
#include "doc/doc.h"
#include "support/utf8.h"

namespace 文档生成 {
namespace {
enum class 段 { 说明, 示例, 无 };

参数记录 参数自(std::string_view 文本) {
  const long long i = 首个空白(文本);
  if (i < 0) return {std::string(文本), ""};
  const std::size_t 位 = 码点偏移(文本, static_cast<std::size_t>(i));
  return {std::string(文本.substr(0, 位)), std::string(去空白(文本.substr(位 + 1)))};
}
}  // namespace

文档记录 解析文档(const std::vector<std::string>& 行们) {
  文档记录 d;
  段 开 = 段::说明;
  for (const std::string& 行 : 行们) {
    const std::string_view t = 去空白(行);
    if (t.empty()) {
      if (开 == 段::示例)
        d.示例.emplace_back();
      else if (开 == 段::说明)
        d.说明.emplace_back();
      continue;
    }
    if (auto v = 取标签(t, {"@作者", "@author"})) {
      d.作者 = std::move(*v);
      开 = 段::无;
    } else if (auto v = 取标签(t, {"@时间", "@date"})) {
      d.时间 = std::move(*v);
      开 = 段::无;
    } else if (auto v = 取标签(t, {"@弃用", "@deprecated"})) {
      d.弃用 = std::move(*v);
      开 = 段::无;
    } else if (auto v = 取标签(t, {"@说明", "@description", "@desc", "@简介"})) {
      if (!v->empty()) d.说明.push_back(std::move(*v));
      开 = 段::说明;
    } else if (auto v = 取标签(t, {"@参数", "@param"})) {
      d.参数.push_back(参数自(*v));
      开 = 段::无;
    } else if (auto v = 取标签(t, {"@返回", "@return", "@returns"})) {
      d.返回 = std::move(*v);
      d.有返回 = true;
      开 = 段::无;
    } else if (auto v = 取标签(t, {"@示例", "@example"})) {
      d.有示例 = true;
      if (!v->empty()) d.示例.push_back(std::move(*v));
      开 = 段::示例;
    } else if (开 == 段::示例) {
      d.示例.push_back(行);
    } else {
      d.说明.emplace_back(t);
    }
  }
  return d;
}

bool 文档非空(const std::optional<文档记录>& 文档) {
  if (!文档) return false;
  const 文档记录& d = *文档;
  return !d.说明.empty() || !d.参数.empty() || !d.示例.empty() || !d.作者.empty() ||
         !d.时间.empty() || !d.返回.empty() || !d.弃用.empty();
}

}  // namespace 文档生成
