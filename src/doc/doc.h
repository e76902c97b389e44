// The documentation generator: doc comments of tovik sources read as plain
// text lines and turned into one self-contained HTML page.
#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/html.h"

namespace 文档生成 {

// ---- records ----
struct 参数记录 {
  std::string 名;
  std::string 说明;
};

// The content of one doc block.  Absent texts are empty strings.
struct 文档记录 {
  std::vector<std::string> 说明;
  std::string 作者;
  std::string 时间;
  std::vector<参数记录> 参数;
  std::string 返回;
  bool 有返回 = false;
  std::vector<std::string> 示例;
  bool 有示例 = false;
  std::string 弃用;
};

// One collected doc block: its cleaned lines and the index of its last line.
struct 块记录 {
  std::vector<std::string> 行们;
  std::size_t 尾 = 0;
};

// Where the declaration after a doc block stands (-1: none) and whether a
// private annotation was passed on the way.
struct 声明结果 {
  long long 行 = -1;
  bool 私有 = false;
};

struct 符号记录 {
  std::string 种类;  // "函数", "方法", "初始化", "类", "结构体" or "接口"
  std::string 名;
  std::string 签名;
  long long 行 = 0;  // 1-based line of the declaration
  bool 私有 = false;
  std::string 类名;  // the owning class of a method or initialiser
  std::optional<文档记录> 文档;
  bool 有文档 = false;
  std::string 标识;  // anchor id, set by the command
};

struct 文件记录 {
  std::string 路径;
  std::string 名;
  std::optional<文档记录> 模块文档;
  std::vector<符号记录> 符号们;
};

// ---- line helpers and doc blocks ----
// Without trailing space, tab, carriage return and line feed.
std::string 右去空白(std::string_view s);
// Indentation width in columns: a space adds 1, a tab goes to the next
// multiple of 8.
long long 缩进宽(std::string_view 行);
// Code-point index of the first space or tab, or -1.
long long 首个空白(std::string_view s);
// The text before the first space, tab, "(", "[", "{", ":" or carriage return.
std::string 截名(std::string_view s);
// True when the trimmed line begins with "/**".
bool 是文档头(std::string_view 行);
// One comment line without its leading blanks, one star and one space after
// it, and trailing blanks.
std::string 清文档行(std::string_view 行);
// The block that opens on line 起 (for which 是文档头 holds).
块记录 收集文档(const std::vector<std::string>& 行们, std::size_t 起);
// The tag text of a trimmed line for the first matching tag word, or nothing.
std::optional<std::string> 取标签(std::string_view 行, std::initializer_list<std::string_view> 标签词);

// ---- doc records ----
文档记录 解析文档(const std::vector<std::string>& 行们);
bool 文档非空(const std::optional<文档记录>& 文档);

// ---- declarations ----
// Looks from 起 for the line a doc block documents; may rewrite a line that
// carries a private or public annotation in front of its text.
声明结果 找声明(std::vector<std::string>& 行们, std::size_t 起);
// The declaration kind of a trimmed line ("" when it is none).
std::string 声明种类(std::string_view 行, long long 缩进, std::string_view 类名);
std::string 函数名(std::string_view 行);
std::string 声明名(std::string_view 行, std::string_view 种类);

// ---- source paths ----
// The last component (after the last slash or backslash).
std::string 文件名(std::string_view 路径);
// A relative path as is; an absolute one relative to "PWD" when below it,
// else its last component.
std::string 显示路径(std::string_view 路径);
std::string 显示路径(std::string_view 路径, const std::optional<std::string>& 工作目录);

// ---- source scan ----
符号记录 造符号(std::string_view 声明行, long long 行号, std::optional<文档记录> 文档, bool 私有,
                std::string_view 当前类, std::string_view 种类);
// The file record of the text of the source at 路径.
文件记录 扫描文本(const std::string& 路径, std::string_view 文本);
// Reads and scans the file; the read error passes through.
文件记录 解析文件(const std::string& 路径);

// ---- page fragments ----
std::string 种类类名(std::string_view 种类);
std::vector<网页::节点> 文档头节点(const 文档记录& d);
std::vector<网页::节点> 说明节点(const 文档记录& d);
std::vector<网页::节点> 参数节点(const 文档记录& d);
std::vector<网页::节点> 返回节点(const 文档记录& d);
std::vector<网页::节点> 示例节点(const 文档记录& d);
std::vector<网页::节点> 文档内容节点(const 文档记录& d);
网页::节点 符号卡(const 符号记录& s);
网页::节点 主区节点(const std::vector<文件记录>& 文件们);
网页::节点 侧栏节点(const std::vector<文件记录>& 文件们);
// The html element; 生成时间 is the footer's time text.
网页::节点 页面节点(const std::vector<文件记录>& 文件们, std::string_view 布局, long long 符号数,
                    std::string_view 生成时间);
const std::string& 样式文本();
const std::string& 脚本文本();

// ---- the command ----
// What a run talks to: the two output streams and the clock (seconds since
// 1970 UTC) for the page's generation time.
struct 文档环境 {
  std::function<void(std::string_view)> 写出;  // standard output
  std::function<void(std::string_view)> 写错;  // standard error
  std::function<double()> 时钟;
};
// The documentation command with the words after the sub-command word;
// returns 0, 1 or 2.  Read and write errors pass through as 编译错误.
int 运行(const std::vector<std::string>& 词们, std::string_view 命令名, const 文档环境& 端);
void 用法(std::string_view 命令名, const 文档环境& 端);

}  // namespace 文档生成
