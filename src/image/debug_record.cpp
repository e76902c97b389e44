/*
 * Keeps debug records in step with code emission by stamping each with the current code length, so
 * calls must come in the order the code is emitted. Opening a record sets a current pointer that
 * later calls write through; closing stores the end offset and clears it, and closing again does
 * nothing.
 */
#include "image/debug_record.h"

#include <string>

#include "middle/frame_text.h"

namespace ELF调试 {

void 开函数(记录器& 记, std::string_view 名, std::string_view 模块, int64_t 行, 载入模块& 当前模块) {
  调试函数记录& r = 记.调试函数.emplace_back();
  r.名 = 名;
  r.模块 = 模块;
  r.行 = 行 == 0 ? 1 : 行;
  r.起 = 记.码长();
  if (记.调试信息) r.路径 = 帧文本::模块源路径(当前模块);
  记.当前调试函数 = &r;
}

void 完函数(记录器& 记) {
  if (!记.当前调试函数) return;
  记.当前调试函数->止 = 记.码长();
  记.当前调试函数 = nullptr;
}

void 开原语(记录器& 记, std::string_view 标) {
  完原语(记);
  if (!记.调试符号 && !记.调试信息) return;
  调试原语记录& r = 记.调试原语.emplace_back();
  r.标 = 标;
  r.起 = 记.码长();
  记.当前调试原语 = &r;
}

void 完原语(记录器& 记) {
  if (!记.当前调试原语) return;
  记.当前调试原语->止 = 记.码长();
  记.当前调试原语 = nullptr;
}

void 记语句(记录器& 记, int64_t 行) {
  if (!记.当前调试函数 || 行 <= 0) return;
  auto& 表 = 记.当前调试函数->行表;
  const int64_t 偏 = 记.码长();
  if (!表.empty() && 表.back().偏 == 偏) 表.back().行 = 行;
  else 表.push_back({偏, 行});
}

void 记展开(记录器& 记, std::span<const uint8_t> 指令) {
  if (!记.调试信息) return;
  std::vector<展开行>* 表 = 记.当前调试函数   ? &记.当前调试函数->展开
                           : 记.当前调试原语 ? &记.当前调试原语->展开
                                            : nullptr;
  if (表) 表->push_back({记.码长(), {指令.begin(), 指令.end()}});
}

void 记尾声(记录器& 记) {
  if (记.调试信息 && 记.当前调试函数) 记.当前调试函数->尾 = 记.码长();
}

}  // namespace ELF调试
