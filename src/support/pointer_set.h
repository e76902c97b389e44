// Open-addressing tables keyed by object address, for walks that visit
// millions of nodes: a set (insert says whether the address was new) and a
// map to a pointer.  Null is not a key.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class V>
class 址表 {
 public:
  // Room for about n keys without growing.
  void reserve(size_t n) {
    size_t c = 16;
    while (c < n * 2) c *= 2;
    if (c > 键_.size()) 重排(c);
  }
  // The value slot of the key, made with V{} when new; 新 says which.
  V& 取(const void* k, bool& 新) {
    if ((数_ + 1) * 2 > 键_.size()) 重排(键_.empty() ? 16 : 键_.size() * 2);
    size_t i = 位(k);
    while (键_[i] && 键_[i] != k) i = (i + 1) & (键_.size() - 1);
    新 = !键_[i];
    if (新) {
      键_[i] = k;
      值_[i] = V{};
      ++数_;
    }
    return 值_[i];
  }
  const V* 找(const void* k) const {
    if (键_.empty()) return nullptr;
    size_t i = 位(k);
    while (键_[i]) {
      if (键_[i] == k) return &值_[i];
      i = (i + 1) & (键_.size() - 1);
    }
    return nullptr;
  }
  size_t size() const { return 数_; }

 private:
  size_t 位(const void* k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<size_t>(h) & (键_.size() - 1);
  }
  void 重排(size_t c) {
    std::vector<const void*> 旧键(c, nullptr);
    std::vector<V> 旧值(c);
    旧键.swap(键_);
    旧值.swap(值_);
    for (size_t j = 0; j < 旧键.size(); ++j)
      if (旧键[j]) {
        size_t i = 位(旧键[j]);
        while (键_[i]) i = (i + 1) & (c - 1);
        键_[i] = 旧键[j];
        值_[i] = std::move(旧值[j]);
      }
  }
  std::vector<const void*> 键_;
  std::vector<V> 值_;
  size_t 数_ = 0;
};

// The set: insert(k) is true when k was not in it.
class 址集 {
 public:
  void reserve(size_t n) { 表_.reserve(n); }
  bool insert(const void* k) {
    bool 新 = false;
    表_.取(k, 新);
    return 新;
  }
  bool count(const void* k) const { return 表_.找(k) != nullptr; }
  size_t size() const { return 表_.size(); }

 private:
  struct 空 {};
  址表<空> 表_;
};
