#include "image/labels.h"

#include <charconv>
#include <cstring>

namespace {
// "…#" followed by one digit or more: the form of the names that 新 makes.
bool 带号(std::string_view 名) {
  const size_t p = 名.rfind('#');
  if (p == std::string_view::npos || p + 1 == 名.size()) return false;
  for (size_t i = p + 1; i < 名.size(); ++i)
    if (名[i] < '0' || 名[i] > '9') return false;
  return true;
}
}  // namespace

void 标签表::补索引() const {
  for (标签 L : 未索引_) 索引_.emplace(名_[static_cast<uint32_t>(L)], L);
  未索引_.clear();
}

char* 标签表::留字(size_t n) {
  if (n > 字余_) {
    const size_t 块长 = n > 65536 ? n : 65536;
    字区_.push_back(std::make_unique<char[]>(块长));
    字游标_ = 字区_.back().get();
    字余_ = 块长;
  }
  return 字游标_;
}

标签 标签表::收名(char* p, size_t n) {
  字游标_ += n;
  字余_ -= n;
  标签 L{static_cast<uint32_t>(位_.size())};
  名_.emplace_back(p, n);
  位_.push_back(-1);
  return L;
}

标签 标签表::记名(std::string_view 名) {
  char* p = 留字(名.size());
  if (!名.empty()) std::memcpy(p, 名.data(), 名.size());
  return 收名(p, 名.size());
}

标签 标签表::新(std::string_view 名) {
  标签 L = 记名(名);
  未索引_.push_back(L);
  return L;
}

标签 标签表::新(std::string_view 前缀, std::string_view 提示, int64_t 号) {
  char 数[24];
  const auto [末, 错] = std::to_chars(数, 数 + sizeof 数, 号);
  const size_t 数长 = static_cast<size_t>(末 - 数);
  const size_t n = 前缀.size() + 提示.size() + 1 + 数长;
  char* p = 留字(n);
  std::memcpy(p, 前缀.data(), 前缀.size());
  std::memcpy(p + 前缀.size(), 提示.data(), 提示.size());
  p[前缀.size() + 提示.size()] = '#';
  std::memcpy(p + n - 数长, 数, 数长);
  标签 L = 收名(p, n);
  未索引_.push_back(L);
  return L;
}

标签 标签表::取(std::string_view 名) {
  近项& 近 = 近_[(reinterpret_cast<uintptr_t>(名.data()) >> 3 ^ 名.size()) & (近_.size() - 1)];
  if (近.址 && 近.址 == 名.data() && 名_[static_cast<uint32_t>(近.L)] == 名) return 近.L;
  if (!未索引_.empty() && 带号(名)) 补索引();
  auto it = 索引_.find(名);
  标签 L;
  if (it != 索引_.end()) {
    L = it->second;
  } else {
    L = 记名(名);
    索引_.emplace(名_.back(), L);
  }
  近 = {名.data(), L};
  return L;
}

标签 标签表::查(std::string_view 名) const {
  if (!未索引_.empty() && 带号(名)) 补索引();
  auto it = 索引_.find(名);
  return it == 索引_.end() ? 无标签 : it->second;
}

std::string_view 标签表::名(标签 L) const {
  uint32_t i = static_cast<uint32_t>(L);
  return i < 名_.size() ? 名_[i] : std::string_view();
}

void 标签表::落(标签 L, int64_t 位置) {
  int64_t& p = 位_[static_cast<uint32_t>(L)];
  if (p < 0) 落序_.push_back(L);
  p = 位置;
}

std::optional<int64_t> 标签表::位置(std::string_view 名) const {
  标签 L = 查(名);
  if (L == 无标签 || 位置(L) < 0) return std::nullopt;
  return 位置(L);
}

std::string 函数标签(std::string_view 模块, std::string_view 函数) {
  std::string s;
  s.reserve(4 + 模块.size() + 函数.size());
  s.append("fn:").append(模块).append(":").append(函数);
  return s;
}

std::string 运行时标(std::string_view 函数) { return 函数标签("#原生运行时", 函数); }
