// Parallel generation's bookkeeping that both encoders share: dealing a
// list of functions into shards, and folding a worker encoder's code, data,
// labels and fixups into the main encoder.  Each encoder's 合并分片 supplies
// which of its fixup kinds point into the data buffer and its error text.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/string_pool.h"
#include "image/labels.h"
#include "support/compile_error.h"

namespace 分片 {

// Shard i of n holds the items i, i + n, i + 2n, … in list order; a shard
// past the end of the list is empty.  n = 0 gives no shard.
template <class T>
std::vector<std::vector<T>> 分组(std::span<const T> 列, size_t n) {
  std::vector<std::vector<T>> 组(n);
  for (size_t j = 0; j < 列.size() && n > 0; ++j) 组[j % n].push_back(列[j]);
  return 组;
}

// The worker's labels in the main table, made on first use by name.
class 标映射 {
 public:
  标映射(标签表& 主, const 标签表& 片) : 主_(主), 片_(片), 映_(片.个数(), 无标签) {}
  标签 operator()(标签 L) {
    const uint32_t i = static_cast<uint32_t>(L);
    if (i >= 映_.size()) return L;  // 无标签
    if (映_[i] == 无标签) 映_[i] = 主_.取(片_.名(L));
    return 映_[i];
  }

 private:
  标签表& 主_;
  const 标签表& 片_;
  std::vector<标签> 映_;
};

// The code base is the main code length before the worker's code; the data
// base the main data length after it is filled with zero bytes up to a
// multiple of 8.  A worker label that the main encoder has already bound
// stops the merge there (错前缀 + name + "」"): the code, the data and the
// labels before it stay merged, no fixup is taken over.  移数据(F) says
// whether the fixup F holds a data offset.  Returns the label mapping, for
// the encoder's own lists.
template <class 编码器, class 移数据F>
标映射 合并(编码器& 主, 编码器& 片, std::string_view 错前缀, 移数据F&& 移数据, int64_t& 码基) {
  码基 = 主.码.缓长();
  主.码.合并(片.码);
  数据对齐(主.数据);
  const int64_t 数据基 = 主.数据.缓长();
  主.数据.合并(片.数据);
  标映射 映(主.标, 片.标);
  for (标签 L : 片.标.落序()) {
    const 标签 M = 映(L);
    if (主.标.位置(M) >= 0) throw 编译错误(std::string(错前缀).append(片.标.名(L)).append("」"));
    主.标.落(M, 码基 + 片.标.位置(L));
  }
  主.待补.reserve(主.待补.size() + 片.待补.size());
  for (auto F : 片.待补) {
    if (移数据(F)) F.偏 += 数据基;
    F.位 += 码基;
    F.标 = 映(F.标);
    主.待补.push_back(F);
  }
  return 映;
}

}  // namespace 分片
