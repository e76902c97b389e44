// The base relocation section of a PE image: one block per 4 KiB page that
// holds absolute addresses, each address a DIR64 entry.
#include <algorithm>
#include <vector>

#include "image/pe.h"

namespace 映像 {

字节组 重定位节(std::span<const int64_t> 位置, int64_t 基) {
  constexpr int64_t DIR64 = 0xA000;
  std::vector<int64_t> 址;
  址.reserve(位置.size());
  for (int64_t p : 位置) 址.push_back(基 + p);
  std::sort(址.begin(), 址.end());
  字节缓冲 出(static_cast<int64_t>(16 + 10 * 址.size()));  // at most a block per address
  for (size_t i = 0; i < 址.size();) {
    const int64_t 页 = 址[i] & ~int64_t(0xFFF);
    const int64_t 起 = 出.缓长();
    出32(出, 页);
    出32(出, 0);  // the block size, once its entries are in
    for (; i < 址.size() && (址[i] & ~int64_t(0xFFF)) == 页; ++i) 出16(出, DIR64 | (址[i] & 0xFFF));
    if ((出.缓长() - 起) % 4) 出16(出, 0);
    写下32(出, 起 + 4, 出.缓长() - 起);
  }
  if (址.empty()) {  // one block without entries
    出32(出, 基);
    出32(出, 8);
  }
  return std::move(出).取出();
}

}  // namespace 映像
