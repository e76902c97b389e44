// Image addresses of the x86-64 outputs and the final back-patching pass.
#include "support/abi.h"
#include "backend/chunked.h"
#include "backend/gen/backpatch.tpp"
#include "backend/x86/encoder.h"
#include "backend/x86/messages.h"
#include "support/compile_error.h"

int64_t x86编码器::代码绝对基() const {
  return 是PE_ ? 生成abi::PE映像基 + 生成abi::PE代码RVA : 生成::ELF可执行地址<回填地址>(头长, 0).代码基;
}

int64_t x86编码器::数据绝对基(int64_t 码长) const {
  if (是PE_) return 生成abi::PE映像基 + PE数据RVA(码长) + 生成abi::PE数据偏;
  return 生成::ELF可执行地址<回填地址>(头长, 码长).数据基;
}

int64_t x86编码器::PE数据RVA(int64_t 码长) { return 生成abi::对齐4k(生成abi::PE代码RVA + 码长); }

// A PE image puts the global area behind its data, so its address follows
// from the final code and data lengths; generated code reaches it through
// global64 fixups and never needs the number while it is generated.
int64_t x86编码器::全局基() const { return 是PE_ ? 标准回填地址().全局基 : 生成abi::ELF全局基; }

回填地址 x86编码器::标准回填地址() const {
  int64_t n = 码.缓长();
  switch (种类()) {
    case 输出种类::PE: {
      int64_t 只读 = PE数据RVA(n);
      return {生成abi::PE映像基 + 生成abi::PE代码RVA, 生成abi::PE映像基 + 只读 + 生成abi::PE数据偏,
              生成abi::PE映像基 + 生成abi::对齐4k(只读 + 生成abi::PE数据偏 + 数据.缓长()),
              生成abi::PE映像基 + 只读 + 生成abi::PE导入表偏};
    }
    case 输出种类::ELF可执行:
      return 生成::ELF可执行地址<回填地址>(头长, n);
    case 输出种类::ELF共享库:
      break;
  }
  throw 编译错误(std::string(x86消息::共享库须给布局));
}

回填地址 x86编码器::共享库回填地址(int64_t 数据起, int64_t 全局) {
  return 生成::ELF共享库地址<回填地址>(数据起, 全局);
}

int64_t x86编码器::解标(标签 L) const { return 生成::解标签(标, L); }

const std::vector<int64_t>& x86编码器::回填(const 回填地址& 地址) {
  PE重定位.clear();
  const 输出种类 种 = 种类();

  // Jumps and calls: both ends lie in the code, so no base enters.  Each
  // fills a field of its own, so a long list is filled in pieces at once.
  分段::逐项(相对回填.size(), 分段::并行门槛, [this](size_t i) {
    const 相对项& r = 相对回填[i];
    int64_t d = 解标(r.标) - (r.位 + 4);
    if (d < INT32_MIN || d > INT32_MAX) throw 编译错误(x86消息::相对距离超范围(标.名(r.标)));
    码.补32(r.位, d);
  });

  for (const 待补项& f : 待补) {
    const bool 绝对 = f.类 != 补类::datarel32 && f.类 != 补类::globalrel32 && f.类 != 补类::coderel32;
    if (种 == 输出种类::ELF共享库 && 绝对) throw 编译错误(std::string(x86消息::共享库绝对地址));
    if (种 == 输出种类::PE) {
      if (f.类 == 补类::abs32 || f.类 == 补类::codeabs32) throw 编译错误(std::string(x86消息::PE无32位绝对));
      if (绝对) PE重定位.push_back(f.位);
    }
    switch (f.类) {
      case 补类::datarel32:
      case 补类::globalrel32:
      case 补类::coderel32: {
        int64_t T = f.类 == 补类::datarel32     ? 地址.数据基 + f.偏
                    : f.类 == 补类::globalrel32 ? 地址.全局基 + f.偏
                                                : 地址.代码基 + 解标(f.标);
        int64_t d = T - (地址.代码基 + f.位 + 4);
        if (d < INT32_MIN || d > INT32_MAX) throw 编译错误(std::string(x86消息::RIP超范围));
        码.补32(f.位, d);
        break;
      }
      case 补类::abs64: 码.补64(f.位, 地址.数据基 + f.偏); break;
      case 补类::codeabs64: 码.补64(f.位, 地址.代码基 + 解标(f.标)); break;
      case 补类::iat64: 码.补64(f.位, 地址.导入表基 + 8 * f.槽); break;
      case 补类::global64: 码.补64(f.位, 地址.全局基 + f.偏); break;
      case 补类::abs32:
      case 补类::codeabs32: {
        int64_t v = f.类 == 补类::abs32 ? 地址.数据基 + f.偏 : 地址.代码基 + 解标(f.标);
        if (v < 0 || v > UINT32_MAX) throw 编译错误(std::string(x86消息::绝对32超范围));
        码.补32(f.位, v);
        break;
      }
    }
  }
  return PE重定位;
}
