// @嵌入目录: a dictionary literal filled at compile time with the files below
// a directory, each relative path mapped to the file's bytes.
#include <algorithm>
#include <cerrno>
#include <vector>

#include "frontend/lexer.h"
#include "modules/messages.h"
#include "modules/paths.h"
#include "modules/reader.h"
#include "support/host.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/utf8.h"

namespace 消息 = 载入消息;

namespace 骨架 {

namespace {

constexpr int 最深 = 32;
constexpr int64_t 最多文件 = 4096;
constexpr int64_t 单文件上限 = 16777216;
constexpr int64_t 合计上限 = 67108864;

// One instance is passed by reference through the whole recursion, so the limits apply to the
// complete tree and not to each directory.
struct 嵌入计数 {
  int64_t 文件 = 0;
  int64_t 字节 = 0;
};

std::vector<std::string> 列目录(const std::string& 目录) {
  std::optional<std::vector<std::string>> 名 = 宿主::列目录(目录);
  if (!名) throw 编译错误(消息::无法读取目录(目录, 错误原因(errno)));
  return std::move(*名);
}

void 嵌入子目录(节点池& 池, const std::string& 目录, const std::string& 前缀, int 行, int 深度,
                std::vector<节点*>& 对, 嵌入计数& 计) {
  // The embedded directory itself is depth 0, so 32 levels below it are accepted and the 33rd
  // throws.
  if (深度 > 最深) throw 编译错误(消息::目录过深(目录));
  std::vector<std::string> 名 = 列目录(目录);
  // Fixes the order of the dictionary entries, whatever order the host lists names in.
  std::sort(名.begin(), 名.end());  // by unsigned bytes
  for (const std::string& n : 名) {
    if (n.find('\\') != std::string::npos) throw 编译错误(消息::文件名含反斜杠(n));
    const std::string 全 = 目录 + "/" + n;
    const std::string 相对 = 前缀 + n;
    const 文件信息 信 = 取文件信息(全);
    if (信.种 == 文件信息::目录) {
      嵌入子目录(池, 全, 相对 + "/", 行, 深度 + 1, 对, 计);
      continue;
    }
    if (信.种 != 文件信息::普通) throw 编译错误(消息::资源种类不符(全));
    ++计.文件;
    // Tests the reported size before reading, so an oversized file is refused without loading it.
    if (计.文件 > 最多文件 || 信.大小 > 单文件上限 || 计.字节 + 信.大小 > 合计上限)
      throw 编译错误(消息::资源超限(全));
    const std::string 内容 = 读文件(全);
    const int64_t 长 = static_cast<int64_t>(内容.size());
    // The file may have changed since its size was taken, so the limits are tested again on the
    // bytes read, and these are what the total counts.
    if (长 > 单文件上限 || 计.字节 + 长 > 合计上限) throw 编译错误(消息::资源内容超限(全));
    计.字节 += 长;
    auto* 键 = 池.新<字面节点>(节点种::STR, 行);
    键->值 = 池.存(相对);
    auto* 值 = 池.新<字面节点>(节点种::STR, 行);
    值->值 = 池.存(内容);
    // Keys and values alternate in one flat list: two files give key, value, key, value.
    对.push_back(键);
    对.push_back(值);
  }
}

// The pair list of one embedded directory.
std::vector<节点*> 嵌入目录(节点池& 池, const std::string& 路径, int 行) {
  if (取文件信息(路径).种 != 文件信息::目录) throw 编译错误(消息::非普通目录(路径));
  std::vector<节点*> 对;
  嵌入计数 计;
  嵌入子目录(池, 路径, "", 行, 0, 对, 计);
  return 对;
}

bool 是绝对资源路径(std::string_view p) {
  if (p.starts_with("/")) return true;
  // A drive path: any character, ":" and "/" as the first three characters.
  size_t 二 = 码点偏移(p, 1);
  // "C:/x" is absolute here, while "C:x" is not and gets joined to the module's directory.
  return 二 + 1 < p.size() && p[二] == ':' && p[二 + 1] == '/';
}

}  // namespace

void 填充(模块记录& 模块, std::string_view 路径, std::string_view 源码) {
  for (嵌入目录记录& r : 模块.资源) {
    try {
      std::string p = 正斜杠(r.路径);
      if (p.find('\0') != std::string::npos) throw 编译错误(std::string(消息::目录含NUL));
      // 路径目录 keeps its trailing slash, so plain concatenation works: module "库/甲.tk" with "图"
      // gives "库/图".
      if (!是绝对资源路径(p)) p = std::string(路径目录(正斜杠(路径))) + p;
      std::vector<节点*> 对 = 嵌入目录(*模块.池, p, r.节点->行);
      r.节点->参数 = 模块.池->列自(对);
    } catch (const 编译错误& e) {
      // Errors from the steps above are rethrown with the module path and the source position of
      // the directive.
      throw 编译错误(std::string(路径) + ":" +
                     词法器::渲染(源码, r.位, std::string(消息::嵌入目录失败) + e.文本()));
    }
  }
}

}  // namespace 骨架
