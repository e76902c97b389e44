// Parallel generation's bookkeeping that both encoders share: dealing a
// list of functions into shards, and folding a worker encoder's code, data,
// labels and fixups into the main encoder.  Each encoder's 合并分片 supplies
// which of its fixup kinds point into the data buffer and its error text.
#pragma once
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/parallel_log.h"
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

// The worker's labels in the main table, made on first use by name.  A
// local label of the worker (its name begins with the worker's own prefix,
// 局部前缀) is new to the main table: it is made there without a lookup.
class 标映射 {
 public:
  标映射(标签表& 主, const 标签表& 片, std::string_view 局部前缀 = {})
      : 主_(主), 片_(片), 映_(片.个数(), 无标签), 前缀_(局部前缀) {}
  标签 operator()(标签 L) {
    const uint32_t i = static_cast<uint32_t>(L);
    if (i >= 映_.size()) return L;  // 无标签
    if (映_[i] == 无标签) {
      const std::string_view 名 = 片_.名(L);
      映_[i] = !前缀_.empty() && 名.starts_with(前缀_) ? 主_.新(名) : 主_.取(名);
    }
    return 映_[i];
  }

 private:
  标签表& 主_;
  const 标签表& 片_;
  std::vector<标签> 映_;
  std::string 前缀_;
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

// One unit of a worker (a function it generated) appended to the main
// encoder: its code, the labels it bound, its fixups (调补 moves the offsets
// that point into the data or global area).  Returns how far its code moved.
template <class 编码器, class 调补F>
int64_t 合并单元(编码器& 主, const 编码器& 片, const 并行::单元& u, std::span<const uint32_t> 留标, 标映射& 映,
                 std::string_view 错前缀, 调补F&& 调补) {
  const int64_t 移 = 主.码.缓长() - u.码起;
  主.码.添数组(std::span<const uint8_t>(片.码.data() + u.码起, static_cast<size_t>(u.码止 - u.码起)));
  for (size_t k = u.落起; k < u.落止; ++k) {
    const 标签 L{留标[k]};
    const 标签 M = 映(L);
    if (主.标.位置(M) >= 0) throw 编译错误(std::string(错前缀).append(片.标.名(L)).append("」"));
    主.标.落(M, 片.标.位置(L) + 移);
  }
  for (size_t k = u.补起; k < u.补止; ++k) {
    auto F = 片.待补[k];
    F.位 += 移;
    F.标 = 映(F.标);
    调补(F);
    主.待补.push_back(F);
  }
  return 移;
}

// In a worker after a unit whose code begins at 码起: a field of 列 (from
// 起 on) whose target is a local label of the worker (its name begins with
// the worker's prefix) bound in the unit is filled now when 填 can (it
// returns true), and leaves the list; the local labels that fields left in
// the list refer to go to 仍引.
template <class 编码器>
bool 是局部标(const 编码器& e, 标签 L) {
  return L != 无标签 && e.标.名(L).starts_with(e.标前缀);
}

template <class 编码器, class 项, class 填F>
void 填局部(编码器& e, std::vector<项>& 列, size_t 起, int64_t 码起, std::vector<uint32_t>& 仍引, 填F&& 填) {
  size_t j = 起;
  for (size_t k = 起; k < 列.size(); ++k) {
    const 项 r = 列[k];
    if (是局部标(e, r.标)) {
      const int64_t p = e.标.位置(r.标);
      if (p >= 码起 && 填(r, p)) continue;
      仍引.push_back(static_cast<uint32_t>(r.标));
    }
    列[j++] = r;
  }
  列.resize(j);
}

// The labels that unit u bound (from 落起 on in bind order) and the merge
// needs, into 留标: all but the local ones no field refers to any more.
template <class 编码器>
void 留标签(const 编码器& e, 并行::单元& u, size_t 落起, std::vector<uint32_t>& 仍引, std::vector<uint32_t>& 留标) {
  std::sort(仍引.begin(), 仍引.end());
  u.落起 = 留标.size();
  const std::span<const 标签> 落 = e.标.落序();
  for (size_t k = 落起; k < 落.size(); ++k) {
    const uint32_t i = static_cast<uint32_t>(落[k]);
    if (!是局部标(e, 落[k]) || std::binary_search(仍引.begin(), 仍引.end(), i)) 留标.push_back(i);
  }
  u.落止 = 留标.size();
}

// A worker's code, data, labels, fixups and placeholders emptied between
// waves (the encoder empties its own string table and lists besides).
template <class 编码器>
void 清缓冲(编码器& e) {
  e.码 = 字节缓冲(65536);
  e.数据 = 字节缓冲(65536);
  e.标 = 标签表();
  e.待补.clear();
  e.虚补.clear();
  e.虚缓存.clear();
}

// A worker's string record and inline-cache placeholders in the main
// encoder's numbering.
template <class 编码器>
int64_t 移数据偏(编码器& 主, const 编码器& 片, int64_t 偏) {
  const auto 在 = 片.串表().所在(偏);
  if (!在) throw 编译错误("原生后端内部错误:并行编译数据偏移 " + std::to_string(偏));
  return 主.加串(在->first) + (偏 - 在->second);
}

}  // namespace 分片
