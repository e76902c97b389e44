/*
 * Turns target names given by the user or the environment into records, and renders the target
 * listing. 全部 builds the table anew on each call, and the lookup, the candidate text and the
 * default listing all read it, so a record added there reaches all three. An empty name passed to
 * 解析或宿主 goes through 默认, where the environment comes before the built-in host, and the chosen name
 * is then looked up like any other.
 */
#include "driver/targets.h"

#include <cstdlib>

#include "support/host.h"
#include "support/utf8.h"

namespace 目标表 {
namespace {
// An unset variable and an empty one look the same to callers; the null test is needed because a
// std::string must not be built from a null pointer.
std::string 环境值(const char* 名) {
  const char* v = std::getenv(名);
  return v ? std::string(v) : std::string();
}

// Leaves the capability flags at their defaults, which are all true.
目标记录 造(std::string 三元组, std::string 系统, std::string 架构, std::string 格式,
           int 后端, std::string 扩展, std::vector<std::string> 别名) {
  目标记录 r;
  r.三元组 = std::move(三元组);
  r.系统 = std::move(系统);
  r.架构 = std::move(架构);
  r.格式 = std::move(格式);
  r.后端 = 后端;
  r.扩展 = std::move(扩展);
  r.别名 = std::move(别名);
  return r;
}
}  // namespace

std::vector<目标记录> 全部() {
  std::vector<目标记录> 表;
  表.push_back(造("x86_64-linux-gnu", "linux", "amd64", "ELF64", 1, "",
                  {"linux/amd64", "x86_64", "amd64"}));
  表.push_back(造("x86_64-windows-gnu", "windows", "amd64", "PE32+", 1, ".exe",
                  {"windows/amd64", "windows", "win64", "mingw"}));
  表.push_back(造("aarch64-linux-gnu", "linux", "arm64", "ELF64", 2, "",
                  {"linux/arm64", "aarch64", "arm64"}));
  return 表;
}

std::optional<目标记录> 解析(std::string_view 名) {
  const std::string 小 = 转小写(名);
  for (目标记录& r : 全部()) {
    // Moving out of r is fine because the table is a temporary of this call, kept alive by the
    // loop and dropped on return.
    if (转小写(r.三元组) == 小) return std::move(r);
    for (const std::string& a : r.别名)
      if (转小写(a) == 小) return std::move(r);
  }
  return std::nullopt;
}

std::string 环境目标() {
  std::string t = 环境值("TKC_TARGET");
  if (!t.empty()) return t;
  const std::string os = 环境值("TKC_GOOS");
  const std::string arch = 环境值("TKC_GOARCH");
  // One variable alone is ignored: TKC_GOOS=windows without TKC_GOARCH falls through to the host.
  if (!os.empty() && !arch.empty()) return os + "/" + arch;
  return "";
}

std::string 宿主() { return ::宿主::目标名; }

std::string 默认() {
  std::string e = 环境目标();
  return e.empty() ? 宿主() : e;
}

// An unknown name from the environment gives an empty optional; it does not fall back to the host.
std::optional<目标记录> 解析或宿主(std::string_view 名) {
  return 名.empty() ? 解析(默认()) : 解析(名);
}

std::string 候选文本() {
  std::string t;
  for (const 目标记录& r : 全部()) {
    if (!t.empty()) t += " / ";
    t += r.系统 + "/" + r.架构;
  }
  return t;
}

std::string 列表文本() { return 列表文本(全部()); }

std::string 列表文本(std::span<const 目标记录> 记录) {
  std::string t = "支持的目标(--target 系统/架构):\n";
  for (const 目标记录& r : 记录) {
    t += "  " + r.系统 + "/" + r.架构 + "   " + r.格式;
    if (!r.扩展.empty()) t += "(产物后缀 " + r.扩展 + ")";
    t += "\n      能力: ";
    // Listing order: 协程 (shown as 并发) comes before 网络.
    const std::pair<bool, const char*> 能力[] = {
        {r.文件IO, "文件IO "}, {r.正则, "正则 "}, {r.模块, "模块 "}, {r.类, "类 "},
        {r.闭包, "闭包 "},     {r.浮点, "浮点 "}, {r.异常, "异常 "}, {r.JSON, "JSON "},
        {r.协程, "并发 "},     {r.网络, "网络 "}, {r.TLS, "TLS "},   {r.调试, "调试 "},
    };
    for (const auto& [有, 词] : 能力)
      if (有) t += 词;
    t += "\n";
  }
  t += "兼容旧三元组与短名。\n环境变量: TKC_TARGET 或 TKC_GOOS+TKC_GOARCH(如 TKC_GOOS=windows "
       "TKC_GOARCH=amd64)";
  return t;
}
}  // namespace 目标表
