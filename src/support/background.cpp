/*
 * Runs one callable on its own thread, at once on the caller's, or lazily when it is waited for.
 * Each route goes through the same entry function, which stores an exception rather than letting
 * it escape. Waiting joins first, so the stored exception is complete before it is rethrown on the
 * waiting thread.
 */
#include "support/background.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "support/compile_error.h"
#include "support/fs.h"
#include "support/host.h"

namespace {

// Reserved only, committed as it is touched: twice the compile thread's, so
// that the work here never runs out of stack before the compile thread would.
constexpr size_t 栈长 = size_t{4} << 30;

bool 空白(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int 编译并行数() {
  const std::string v = 环境值("TKC_COMPILE_JOBS");
  if (v.empty()) return 4;
  size_t i = 0, j = v.size();
  while (i < j && 空白(v[i])) ++i;
  while (j > i && 空白(v[j - 1])) --j;
  int64_t n = 0;
  const char* 尾 = v.data() + j;
  auto r = std::from_chars(v.data() + i, 尾, n);
  // Parsing must end exactly at the trimmed end: " 12 " gives 12, later clamped to 8, while "12x"
  // stops early and throws.
  if (i == j || r.ec != std::errc() || r.ptr != 尾) throw 编译错误("无法将「" + v + "」转换为整数");
  return n < 1 ? 1 : n > 8 ? 8 : static_cast<int>(n);
}

bool 编译可并行() {
  if (环境值("TKC_PAR_SERIAL") == "1" || !环境值("TKC_PROFILE").empty()) return false;
  try {
    return 编译并行数() > 1;
  } catch (const 编译错误&) {
    return false;
  }
}

后台任务::后台任务(std::function<void()> 工作, bool 并行, bool 可延后) : 工作_(std::move(工作)) {
  if (并行) 有线程_ = 宿主::线程启动(线程_, 栈长, 入口, this);
  if (有线程_) return;
  if (可延后) 待跑_ = true;
  else 入口(this);
}

后台任务::~后台任务() { 汇合(); }

void* 后台任务::入口(void* 自身) {
  auto* 任 = static_cast<后台任务*>(自身);
  try {
    任->工作_();
  } catch (...) {
    任->错_ = std::current_exception();
  }
  return nullptr;
}

void 后台任务::汇合() {
  // The flag is cleared before the work runs, so the destructor's join after 等待 does not run it
  // again.
  if (std::exchange(待跑_, false)) 入口(this);
  if (!有线程_) return;
  宿主::线程汇合(线程_, 栈长);
  有线程_ = false;
}

void 后台任务::等待() {
  汇合();
  if (错_) std::rethrow_exception(std::exchange(错_, nullptr));
}
