#include "image/output.h"

#include "image/texts.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/host.h"

namespace 映像 {

namespace {
[[noreturn]] void 写失败(const std::string& 路径, int 错误号) {
  std::string m(文案::写文件失败前);
  m += 路径;
  m += 文案::写文件失败中;
  m += 错误原因(错误号);
  m += 文案::写文件失败后;
  throw 编译错误(std::move(m));
}
}  // namespace

void 写文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行, bool 须能运行) {
  if (路径.find('\0') != std::string::npos) throw 编译错误(std::string(文案::路径含NUL));
  if (const int e = 宿主::写出文件(路径, 字节, 可执行, 须能运行)) 写失败(路径, e);
}

}  // namespace 映像
