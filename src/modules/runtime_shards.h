// The runtime text parsed in shards: the text is cut at its marker lines,
// the segments are lexed and parsed on threads of their own, and their
// records are merged in text order into one runtime program.  Every segment
// text starts with one newline per line before it, so tokens, nodes and
// error messages keep the line numbers of the whole text.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"
#include "support/background.h"

namespace 运行时分片 {

// "/*#tkrt-shard-boundary#*/" at the first character of a line.
inline constexpr std::string_view 标记 = "/*#tkrt-shard-boundary#*/";

// One segment: the number of its first line in the whole text (from 1) and
// its lines joined by "\n", without the marker lines around it.
struct 段 {
  int64_t 起行 = 1;
  std::string_view 文本;
};

// Whether the line begins with the marker.
bool 有标记(std::string_view 行);
// The segments of the text in order, or none when no line is a marker line.
std::optional<std::vector<段>> 切分(std::string_view 源);
// The names of the classes declared at the first column of the segments, in
// text order (duplicates kept): "类", a blank, then the name up to a blank,
// "(" or ":".
std::vector<std::string> 收集类名(const std::vector<段>& 段表);
// The segment records merged in segment order.  The merged record owns the
// node pools of all of them.
模块记录 合并(std::vector<模块记录> 结果);

// The compiler's parallel job count (编译并行数 of support/background.h).
int 并行数();
// Whether the runtime text is parsed in shards: TKC_PAR_RT is "1" and
// TKC_PAR_SERIAL is not "1".
bool 分片开();

// The runtime text as one module record: a text with marker lines and
// more than one segment in segments on up to 并行 threads (when 并行 > 1),
// any other by one whole-text parse.  A lexical or syntax
// error in a segment is reported by the whole-text parse, so its text is
// the one a whole parse gives.
模块记录 解析(std::string_view 源, int 并行);
// The same with sharding decided by 分片开() and 并行数() (read only when
// sharding is on).
模块记录 解析(std::string_view 源);

// The embedded runtime text's record, made on a thread of its own while the
// compile entry reads and parses the main file: the parse cache is read, or
// the text parsed, there; 取 waits for it.  A record that was parsed is
// stored in the cache by the caller, as the loader would have.
class 预备 {
 public:
  // Starts the work when a main file of 主文件长 bytes pays for a thread;
  // none when it does not, or when the compile may not run in parallel.
  static std::unique_ptr<预备> 开始(int64_t 主文件长);
  explicit 预备(bool 并行);

  // The text the record is of.
  std::string_view 文本() const { return 文本_; }
  // Waits; throws what the work threw.  来自缓存 tells whether the record
  // came from the parse cache.
  std::shared_ptr<模块记录> 取(bool& 来自缓存);

 private:
  std::string_view 文本_;
  std::shared_ptr<模块记录> 记录_;
  bool 来自缓存_ = false;
  后台任务 任务_;
};

}  // namespace 运行时分片
