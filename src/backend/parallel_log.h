// What a parallel worker records while it generates: one unit per function
// it generated (a function of its shard or a lambda it brought up), with the
// ranges of its code, labels, fixups and side effects, and the reachability
// work it asked for.  The main instance replays it in one-worker order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct 函数记录;

namespace 并行 {

// Inline-cache words handed out by a worker are placeholders from here on:
// the merge gives each its real word, in one-worker order.
inline constexpr int64_t 虚缓存基 = int64_t(1) << 42;

// A worker reached something only the main instance can generate in order
// (a shared routine placed on first need, a word of the global area).
struct 需主生成 {};

// A code field that holds a placeholder global offset: x86 the 8-byte
// immediate of a movabs, AArch64 a MOVZ and three MOVK; it loads the word's
// address, or with 原值 the offset itself (an argument of a runtime call).
struct 虚补项 {
  int64_t 位;
  int64_t 偏;
  bool 原值 = false;
};

// An encoder's state as a worker: the placeholder words it handed out and
// the code fields that hold them.
struct 占位态 {
  bool 工作者 = false;
  std::vector<虚补项> 虚补;
  std::vector<int64_t> 虚缓存;  // in the order handed out, this wave
  int64_t 虚缓存数 = 0;         // across waves, so each is new
  // A new inline-cache placeholder (two words).
  int64_t 新虚缓存() {
    const int64_t v = 虚缓存基 + 16 * 虚缓存数++;
    虚缓存.push_back(v);
    return v;
  }
};

// One reachability step, replayed on the main instance.
struct 裁剪项 {
  enum class 种 : uint8_t { 排任务, 记录方法, 名引用 };
  裁剪项(种 k, 函数记录* f, std::string 名_ = {}) : 类(k), 函数(f), 名(std::move(名_)) {}
  种 类;
  函数记录* 函数 = nullptr;              // 排任务
  std::string 名;                       // 记录方法, 名引用
  // 名引用 of a runtime function: the builtin call it serves, if any
  // (the fields of 裁剪::内置来源)
  bool 有来源 = false;
  const 函数记录* 来源函数 = nullptr;
  int64_t 来源行 = 0;
  std::string_view 来源名;
};

struct 单元 {
  函数记录* 函数 = nullptr;
  int64_t 码起 = 0, 码止 = 0;
  size_t 落起 = 0, 落止 = 0;    // the labels it bound that the merge carries (工作记录::留标)
  size_t 补起 = 0, 补止 = 0;    // fixups
  size_t 相起 = 0, 相止 = 0;    // x86 rel32 fields
  size_t 虚起 = 0, 虚止 = 0;    // placeholder global fields
  size_t 缓起 = 0, 缓止 = 0;    // inline-cache placeholders, in the order handed out
  size_t 裁起 = 0, 裁止 = 0;    // reachability steps
  size_t 子起 = 0, 子止 = 0;    // the lambdas it queued: positions in the worker's 待生成
  bool 失败 = false;            // it, or a lambda below it, could not be generated here
  bool 需要调度 = false, 需要输出值 = false, 要原系统例程 = false;
};

struct 工作记录 {
  std::vector<单元> 单元们;
  std::vector<裁剪项> 裁剪;
  size_t 待起 = 0;  // the worker's 待生成 length when the wave began
  // Labels bound by the units that the main instance needs: every label
  // but the worker's own local ones, whose jumps are filled in the worker.
  std::vector<uint32_t> 留标;
  // References of the unit being generated already recorded, by label:
  // 1 without the builtin call they serve, 2 with it.
  std::vector<uint8_t> 已引;
  std::vector<uint32_t> 引列;
};

}  // namespace 并行
