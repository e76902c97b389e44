#include "middle/signature.h"

namespace 签名 {

namespace {
void 加字段(std::string& s, std::string_view t) {
  size_t 字数 = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) ++字数;
  s += std::to_string(字数);
  s += ':';
  s += t;
}
}  // namespace

std::string 类型文本(类型检查::检查环境& e, std::string_view 注, std::string_view 模块, int64_t 行) {
  类型检查::类型 t = 类型检查::按注(e, 注, 模块, 行);
  if (!t) return {};
  if (t->种 == 类型检查::类型种::类) return "类:" + std::string(t->结构->模块) + "." + std::string(t->结构->名);
  if (t->种 == 类型检查::类型种::接口) return "接口:" + std::string(t->接口->模块) + "." + std::string(t->接口->名);
  return std::string(类型检查::种名(t->种));
}

std::string 签名文本(类型检查::检查环境& e, size_t 总数, const 列<文本>& 类型们, size_t 略, bool 变参,
                     std::string_view 元素类型, std::string_view 返回类型, std::string_view 模块, int64_t 行) {
  std::string s = std::to_string(总数 - 略);
  s += 变参 ? ":V:" : ":F:";
  for (size_t i = 略; i < 总数; ++i) {
    std::string_view 注 = i < 类型们.size() ? 类型们[i] : std::string_view();
    if (变参 && i + 1 == 总数) 注 = 元素类型;
    加字段(s, 类型文本(e, 注, 模块, 行));
  }
  s += 'R';
  加字段(s, 类型文本(e, 返回类型, 模块, 行));
  return s;
}

std::string 函数文本(类型检查::检查环境& e, const 函数记录& f) {
  const size_t 略 = !f.参数.empty() && f.参数[0] == "本" ? 1 : 0;
  const std::string_view 模块 = f.模块.empty() ? e.当前模块名() : f.模块;
  return 签名文本(e, f.参数.size(), f.参数类型, 略, f.变参, f.变参元素类型, f.返回类型, 模块, f.行 ? f.行 : 1);
}

}  // namespace 签名
