// Work over independent entries split into contiguous pieces that run side
// by side: back-patching, where every entry fills a field of its own.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "support/background.h"

namespace 分段 {

// Entries from this count on are worth threads of their own.
inline constexpr size_t 并行门槛 = size_t{1} << 15;

// Calls 项(i) for every i below n.  When n reaches 门槛 and the compile may
// run in parallel, the range is cut into 编译并行数() pieces that run at
// once.  Whatever fails, the caller sees what the serial loop would show:
// the entry with the smallest index that throws is run again here, after
// every piece has ended, and its error passes on.
template <class F>
void 逐项(size_t n, size_t 门槛, F&& 项) {
  const size_t k = n >= 门槛 && 编译可并行() ? static_cast<size_t>(编译并行数()) : 1;
  if (k <= 1) {
    for (size_t i = 0; i < n; ++i) 项(i);
    return;
  }
  std::vector<size_t> 错(k, n);
  auto 段 = [&](size_t c) {
    const size_t 止 = n * (c + 1) / k;
    for (size_t i = n * c / k; i < 止; ++i) {
      try {
        项(i);
      } catch (...) {
        错[c] = i;
        return;
      }
    }
  };
  {
    std::vector<std::unique_ptr<后台任务>> 旁;
    for (size_t c = 1; c < k; ++c) 旁.push_back(std::make_unique<后台任务>([&段, c] { 段(c); }, true));
    段(0);
    for (auto& t : 旁) t->等待();
  }
  const size_t 首 = *std::min_element(错.begin(), 错.end());
  if (首 < n) 项(首);
}

}  // namespace 分段
