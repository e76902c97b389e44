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

// A shared library is written like a program (mode 0755) but need not run by
// itself: an ELF shared object, or a PE image marked as a DLL.
bool 是共享库(std::span<const uint8_t> b) {
  auto 读 = [&](size_t i, int n) {
    uint64_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | b[i + static_cast<size_t>(k)];
    return v;
  };
  if (b.size() >= 18 && b[0] == 0x7F && b[1] == 'E' && b[2] == 'L' && b[3] == 'F') return 读(16, 2) == 3;  // ET_DYN
  if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') return false;
  const uint64_t 特征 = 读(0x3C, 4) + 22;  // the COFF header's Characteristics
  return 特征 + 2 <= b.size() && (读(特征, 2) & 0x2000);  // IMAGE_FILE_DLL
}
}  // namespace

void 写文件(const std::string& 路径, std::span<const uint8_t> 字节, bool 可执行) {
  if (路径.find('\0') != std::string::npos) throw 编译错误(std::string(文案::路径含NUL));
  // A program written in place must be able to run: the execute bits it
  // lacks are added, or it is refused.
  if (const int e = 宿主::写出文件(路径, 字节, 可执行, 可执行 && !是共享库(字节))) 写失败(路径, e);
}

}  // namespace 映像
