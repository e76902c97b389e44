// The target table: the three platforms the compiler writes programs for.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One target; each lookup hands out its own copy, which the caller may change.
struct 目标记录 {
  std::string 三元组;  // canonical name, tried first by 解析
  std::string 系统;
  std::string 架构;
  std::string 格式;  // image format, read by the listing only
  int 后端 = 1;        // 2: the AArch64 back end; anything else: x86-64
  std::string 扩展;  // suffix of output files, empty for none
  std::vector<std::string> 别名;  // further accepted names, in lookup order
  // Capability flags, read by the listing only.
  bool 文件IO = true, 正则 = true, 模块 = true, 类 = true, 闭包 = true, 浮点 = true,
       异常 = true, JSON = true, 网络 = true, 协程 = true, TLS = true, 调试 = true;
};

namespace 目标表 {
// The three records in table order, freshly built.
std::vector<目标记录> 全部();
// The first record whose triple or alias equals the name, ASCII case ignored.
std::optional<目标记录> 解析(std::string_view 名);
// TKC_TARGET when set and not empty, else TKC_GOOS "/" TKC_GOARCH when both
// are not empty, else empty.  Returned unchanged, not validated.
std::string 环境目标();
// The triple this compiler was built for.
std::string 宿主();
// 环境目标 when not empty, else 宿主.
std::string 默认();
// 解析 of the name, or of 默认 when the name is empty.
std::optional<目标记录> 解析或宿主(std::string_view 名);
// "linux/amd64 / windows/amd64 / linux/arm64".
std::string 候选文本();
// The text of the target listing, without a final line feed.
std::string 列表文本();
// The same listing for the given records.
std::string 列表文本(std::span<const 目标记录> 记录);
}  // namespace 目标表
