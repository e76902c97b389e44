// The data section's string records, shared by both encoders: one record per
// distinct text, laid out as a flat string so its address is a payload.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/bytebuf.h"

// Pads the buffer with zeros to a multiple of 8.
inline void 数据对齐(字节缓冲& 数据) {
  int64_t n = 数据.缓长();
  if (n & 7) 数据.补零到((n + 7) & ~int64_t(7));
}

class 串池 {
 public:
  // [byte count][code points][UTF-8 bytes][NUL], 8-byte aligned; the offset
  // of the text's record, appended to 数据 on first use.
  int64_t 加串(字节缓冲& 数据, std::string_view 文本) {
    auto it = 表_.find(文本);
    if (it != 表_.end()) return it->second;
    数据对齐(数据);
    int64_t p = 数据.缓长();
    序_.emplace_back(p, 表_.emplace(std::string(文本), p).first->first);
    数据.添64(static_cast<int64_t>(文本.size()));
    数据.添64(static_cast<int64_t>(码点数(文本)));
    数据.添串(文本);
    数据.添字节(0);
    return p;
  }

  // The record that holds data offset 偏: its text and its offset; none
  // when 偏 lies before the first record.
  std::optional<std::pair<std::string_view, int64_t>> 所在(int64_t 偏) const {
    auto it = std::upper_bound(序_.begin(), 序_.end(), 偏, [](int64_t v, const auto& e) { return v < e.first; });
    if (it == 序_.begin()) return std::nullopt;
    --it;
    return std::pair<std::string_view, int64_t>(it->second, it->first);
  }

 private:
  struct 哈希 {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int64_t, 哈希, std::equal_to<>> 表_;
  std::vector<std::pair<int64_t, std::string_view>> 序_;  // records in data order
};
