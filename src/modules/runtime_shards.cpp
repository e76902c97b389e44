/*
 * Parses the runtime text, either whole or cut at marker lines into segments that threads parse
 * side by side. 切分 makes the segments, 收集类名 gathers class names from all of them for every
 * segment's parser, and 合并入 joins the records in text order. Any segment failure discards the
 * partial results and parses the whole text again. 预备 wraps this in a background task that tries
 * the parse cache first.
 */
#include "modules/runtime_shards.h"

#include <exception>
#include <memory>
#include <thread>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/parse_cache.h"
#include "modules/stdlib_index.h"
#include "support/background.h"
#include "support/compile_error.h"
#include "support/fs.h"

namespace 运行时分片 {

namespace {

bool 空白(char c) { return c == ' ' || c == '\t'; }

// Keeps the node pools of every segment, and the segment texts, alive
// behind one pool pointer.
struct 池组 {
  std::vector<std::shared_ptr<节点池>> 池;
  std::vector<std::string> 文本;
};

模块记录 整体解析(std::string_view 源) {
  词元表 词 = 词法器::词法(源);
  return 语法器::解析(词, 源);
}

}  // namespace

bool 有标记(std::string_view 行) { return 行.starts_with(标记); }

std::optional<std::vector<段>> 切分(std::string_view 源) {
  std::vector<段> 段表;
  bool 有 = false;
  size_t 起 = 0;       // byte offset of the current segment's first line
  int64_t 起行 = 1;    // its line number
  int64_t 行号 = 1;
  size_t 位 = 0;
  for (;;) {
    size_t 尾 = 源.find('\n', 位);
    const bool 末 = 尾 == std::string_view::npos;
    if (末) 尾 = 源.size();
    if (有标记(源.substr(位, 尾 - 位))) {
      有 = true;
      // Skips empty segments, as when the text opens with a marker or two markers adjoin. The
      // length leaves out the newline before the marker: in "a", marker, "b" the segments are {1,
      // "a"} and {3, "b"}.
      if (位 > 起) 段表.push_back({起行, 源.substr(起, 位 - 1 - 起)});
      起 = 尾 + 1;
      起行 = 行号 + 1;
    }
    if (末) break;
    位 = 尾 + 1;
    ++行号;
  }
  // Whatever follows the last marker line is a segment, even one empty line.
  if (起 <= 源.size() && 行号 >= 起行) 段表.push_back({起行, 源.substr(std::min(起, 源.size()))});
  if (!有) return std::nullopt;
  return 段表;
}

std::vector<std::string> 收集类名(const std::vector<段>& 段表) {
  constexpr std::string_view 类 = "类";
  std::vector<std::string> 名;
  for (const 段& s : 段表) {
    std::string_view t = s.文本;
    while (!t.empty()) {
      size_t n = t.find('\n');
      std::string_view 行 = t.substr(0, n);
      t = n == std::string_view::npos ? std::string_view() : t.substr(n + 1);
      if (!行.starts_with(类) || 行.size() <= 类.size() || !空白(行[类.size()])) continue;
      std::string_view 余 = 行.substr(类.size() + 1);
      size_t i = 0;
      while (i < 余.size() && 空白(余[i])) ++i;
      size_t j = i;
      // The name ends at a blank, "(" or the declaration's ":".
      while (j < 余.size() && !空白(余[j]) && 余[j] != '(' && 余[j] != ':') ++j;
      if (j > i) 名.emplace_back(余.substr(i, j - i));
    }
  }
  return 名;
}

namespace {

模块记录 合并入(std::vector<模块记录> 结果, std::vector<std::string> 文本) {
  模块记录 程序;
  auto 组 = std::make_shared<池组>();
  组->文本 = std::move(文本);
  for (模块记录& r : 结果) {
    for (函数记录& f : r.函数) 程序.函数.push_back(std::move(f));
    for (结构体记录& s : r.结构体) 程序.结构体.push_back(std::move(s));
    程序.语句.insert(程序.语句.end(), r.语句.begin(), r.语句.end());
    for (引入记录& i : r.引入) 程序.引入.push_back(std::move(i));
    for (C块记录& c : r.C块) 程序.C块.push_back(std::move(c));
    for (auto& [名, 接口] : r.接口) 程序.接口.置(名, std::move(接口));
    for (auto& [名, 值] : r.取址名) 程序.取址名.置(名, true);
    组->池.push_back(std::move(r.池));
  }
  if (组->池.empty()) 组->池.push_back(std::make_shared<节点池>());
  // Nodes made after loading go to the first segment's pool.
  节点池* 首 = 组->池.front().get();
  // The pointer addresses the first pool but shares ownership of the whole group, so all pools and
  // texts live as long as the record's pool pointer does.
  程序.池 = std::shared_ptr<节点池>(std::move(组), 首);
  return 程序;
}

}  // namespace

模块记录 合并(std::vector<模块记录> 结果) { return 合并入(std::move(结果), {}); }

int 并行数() { return 编译并行数(); }

bool 分片开() { return 环境值("TKC_PAR_RT") == "1" && 环境值("TKC_PAR_SERIAL") != "1"; }

模块记录 解析(std::string_view 源) { return 分片开() ? 解析(源, 并行数()) : 整体解析(源); }

模块记录 解析(std::string_view 源, int 并行) {
  std::optional<std::vector<段>> 段表 = 切分(源);
  if (!段表) return 整体解析(源);
  const int 段数 = static_cast<int>(段表->size());
  int n = 并行 < 1 ? 1 : 并行;
  if (n > 段数) n = 段数;
  if (段数 <= 1 || n <= 1) return 整体解析(源);
  const std::vector<std::string> 预声明 = 收集类名(*段表);
  std::vector<std::string> 文本(段表->size());
  for (size_t i = 0; i < 段表->size(); ++i) {
    const 段& s = (*段表)[i];
    文本[i].reserve(static_cast<size_t>(s.起行 - 1) + s.文本.size());
    // A segment whose first line is 3 gets two newlines in front, so the lexer counts that line as
    // 3.
    文本[i].assign(static_cast<size_t>(s.起行 - 1), '\n');
    文本[i].append(s.文本);
  }
  std::vector<模块记录> 结果(段表->size());
  // Bytes and not vector<bool>, whose packed bits would make workers writing neighbouring flags
  // race.
  std::vector<char> 失败(段表->size(), 0);
  // Worker k parses segments k, k + n, k + 2n, …; it stops at its first failure.
  auto 工作 = [&](int k) {
    for (int i = k; i < 段数; i += n) {
      try {
        词元表 词 = 词法器::词法(文本[i]);
        结果[i] = 语法器::解析预声明(词, 文本[i], 预声明);
      } catch (...) {
        失败[i] = 1;
        return;
      }
    }
  };
  {
    std::vector<std::jthread> 线程;
    线程.reserve(static_cast<size_t>(n - 1));
    for (int k = 1; k < n; ++k) 线程.emplace_back(工作, k);
    工作(0);
  }
  for (char f : 失败)
    if (f) return 整体解析(源);
  return 合并入(std::move(结果), std::move(文本));
}

std::unique_ptr<预备> 预备::开始(int64_t 主文件长) {
  // Below this the main file parses faster than a thread starts.
  constexpr int64_t 门槛 = 64 * 1024;
  if (主文件长 < 门槛 || !编译可并行()) return nullptr;
  return std::make_unique<预备>(true);
}

// 任务_ is declared last in the class, so the members its lambda writes exist before it can start.
// The lambda holds this, so the object must stay at its address.
预备::预备(bool 并行)
    : 文本_(原生运行时文本()),
      任务_(
          [this] {
            记录_ = 解析缓存_取(文本_, true);
            来自缓存_ = 记录_ != nullptr;
            if (!记录_) 记录_ = std::make_shared<模块记录>(解析(文本_));
          },
          并行) {}

std::shared_ptr<模块记录> 预备::取(bool& 来自缓存) {
  任务_.等待();
  来自缓存 = 来自缓存_;
  // Moves the record out, so a second call returns null.
  return std::move(记录_);
}

}  // namespace 运行时分片
