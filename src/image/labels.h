// Code labels: integer ids with a name map.  A label is bound to a code
// offset once its place is reached; it may be referenced before that.
// Function labels are "fn:" + module + ":" + function on every target.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class 标签 : uint32_t {};
inline constexpr 标签 无标签{UINT32_MAX};

class 标签表 {
 public:
  // The label of this name, made unbound on first use.
  标签 取(std::string_view 名);
  // A new unbound label whose name ends in "#" and a number that no label
  // has yet (the encoders' numbered labels).  Such names enter the name map
  // only when a name of that form is looked up, so making one costs no hashing.
  标签 新(std::string_view 名);
  // The same for the name 前缀 + 提示 + "#" + 号, built in place.
  标签 新(std::string_view 前缀, std::string_view 提示, int64_t 号);
  // The label of this name if one was made, else 无标签.
  标签 查(std::string_view 名) const;

  // Binds the label at the offset; binding again replaces the offset.
  void 落(标签 L, int64_t 位置);
  // The bound offset, or -1 while unbound (and for 无标签).
  int64_t 位置(标签 L) const {
    uint32_t i = static_cast<uint32_t>(L);
    return i < 位_.size() ? 位_[i] : -1;
  }
  // The offset of the bound label of this name.
  std::optional<int64_t> 位置(std::string_view 名) const;
  // The label's name; the empty text for 无标签.
  std::string_view 名(标签 L) const;

  // The labels in the order they were first bound.
  std::span<const 标签> 落序() const { return 落序_; }
  size_t 个数() const { return 位_.size(); }

 private:
  struct 哈希 {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  void 补索引() const;
  // Room for n more name bytes in the current block of 字区_.
  char* 留字(size_t n);
  // A new label for the n bytes just written at p (from 留字).
  标签 收名(char* p, size_t n);
  标签 记名(std::string_view 名);
  // The names' bytes, in blocks that never move (the map's keys view them).
  std::vector<std::unique_ptr<char[]>> 字区_;
  char* 字游标_ = nullptr;
  size_t 字余_ = 0;
  std::vector<std::string_view> 名_;
  // Recent 取 by where the asked name lies (mostly a literal of the
  // caller); a hit counts only when the label's name equals the asked one.
  struct 近项 {
    const char* 址 = nullptr;
    标签 L{};
  };
  std::array<近项, 64> 近_{};
  std::vector<int64_t> 位_;
  std::vector<标签> 落序_;
  mutable std::unordered_map<std::string_view, 标签, 哈希, std::equal_to<>> 索引_;
  mutable std::vector<标签> 未索引_;  // made by 新, not yet in 索引_
};

// "fn:" + module + ":" + function: the label of a compiled function.
std::string 函数标签(std::string_view 模块, std::string_view 函数);
// The label of a function of the runtime module "#原生运行时".
std::string 运行时标(std::string_view 函数);
