#include "pkg/helper.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "driver/driver.h"
#include "modules/parse_cache.h"
#include "support/embedded.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/host.h"

namespace 包程序 {

std::string_view 源文本() {
  const 嵌入文本* t = 找嵌入文本("src/pkg/包管理.tk");
  return t ? t->内容 : std::string_view();
}

std::string 缓存文件名() { return "pkg-" + std::string(解析缓存_构建标签()) + ".bin"; }

bool 可信程序(const std::string& 路径) {
  const 文件信息 信 = 取文件信息(路径);
  // Windows keeps no execute bit.
  return 信.种 == 文件信息::普通 && 信.属主 == 取有效用户() && !(信.模式 & 022) &&
         (宿主::是Windows || (信.模式 & 0100));
}

void 构建(const std::string& 输出, void (*编译)(const 编译请求&)) {
  const std::string 目录 = 原生驱动::会话目录加固();
  const std::string 源 = 目录 + "/包程序.tk";
  std::string 临 = 输出 + ".tmp-";
  for (const unsigned char c : 安全随机32().substr(0, 8)) 临 += 原生驱动::十六进制两位(c);
  auto 清理 = [&] {
    删除文件(临);
    原生驱动::清理会话(目录, {源});
  };
  try {
    if (!写文件(源, 源文本())) throw std::runtime_error("无法写入「" + 源 + "」");
    // The program always carries the TLS client, whatever this compile's setting.
    宿主::设环境变量("TKC_MINIMAL_HTTP", "");
    编译请求 请求;
    请求.源路径 = 源;
    请求.输出路径 = 临;
    请求.三元组 = 目标表::宿主();
    编译(请求);
    设置权限(临, 0700);
    if (!重命名(临, 输出)) throw std::runtime_error("无法放置「" + 输出 + "」");
  } catch (...) {
    清理();
    throw;
  }
  清理();
}

int 运行(const std::string& 程序, const std::vector<std::string>& 参数) {
  宿主::设环境变量("TKC_THREADS", "1");
  const std::optional<int64_t> 码 = 宿主::启动并等待(程序, 参数);
  if (!码) throw std::runtime_error("无法启动包管理程序「" + 程序 + "」(" + 错误原因(errno) + ")");
  return static_cast<int>(*码);
}

}  // namespace 包程序
