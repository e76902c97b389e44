// Image addresses of the AArch64 outputs and the final back-patching pass.
#include "backend/a64/encoder.h"
#include "backend/a64/messages.h"
#include "support/abi.h"
#include "backend/chunked.h"
#include "backend/gen/backpatch.tpp"
#include "support/compile_error.h"

namespace {

// The imm16 fields (bits 5-20) of the MOVZ and three MOVK at 位 receive the
// four halfwords of v; register, shift and opcode stay as emitted.
void 填四字(字节缓冲& 码, int64_t 位, int64_t v) {
  码.检查位置(位, 16);
  for (int i = 0; i < 4; ++i) {
    int64_t p = 位 + 4 * i;
    uint32_t c = static_cast<uint32_t>((v >> (16 * i)) & 0xffff);
    码.补32(p, (码.读32(p) & 0xffe0001fu) | c << 5);
  }
}

}  // namespace

a64::回填地址 a64编码器::可执行回填地址() const {
  if (共享库) throw 编译错误(std::string(a64消息::共享库须给布局));
  return 生成::ELF可执行地址<a64::回填地址>(头长, 码.缓长());
}

a64::回填地址 a64编码器::共享库回填地址(int64_t 数据起, int64_t 全局) {
  return 生成::ELF共享库地址<a64::回填地址>(数据起, 全局);
}

int64_t a64编码器::解标(标签 L) const { return 生成::解标签(标, L); }

void a64编码器::回填(const a64::回填地址& 地址) {
  using a64::补类;
  // Every fixup fills fields of its own, so a long list is filled in pieces at once.
  分段::逐项(待补.size(), 分段::并行门槛, [&](size_t i) {
    const a64::待补项& f = 待补[i];
    switch (f.类) {
      case 补类::b26:
      case 补类::b19: {
        const bool 长 = f.类 == 补类::b26;
        const int64_t 距 = 解标(f.标) - f.位;
        if (距 & 3) throw 编译错误(a64消息::标签未对齐(标.名(f.标)));
        const int64_t 字距 = 距 >> 2, 界 = int64_t(1) << (长 ? 25 : 18);
        if (字距 < -界 || 字距 >= 界) {
          // Conditional branches are kept short by the generators; a call or
          // jump out of reach means the code itself is too big.
          if (长) throw 编译错误(a64消息::代码过大(码.缓长()));
          throw 编译错误(a64消息::分支超范围("B.cond", 标.名(f.标)));
        }
        const uint32_t w = 码.读32(f.位);
        if (长) 码.补32(f.位, (w & 0xfc000000u) | (static_cast<uint32_t>(字距) & 0x3ffffffu));
        else 码.补32(f.位, (w & 0xfff0001fu) | (static_cast<uint32_t>(字距) & 0x7ffffu) << 5);
        break;
      }
      case 补类::abs64:
      case 补类::abs64code:
      case 补类::globalpic: {
        const int64_t T = f.类 == 补类::abs64       ? 地址.数据基 + f.偏
                          : f.类 == 补类::globalpic ? 地址.全局基 + f.偏
                                                     : 地址.代码基 + 解标(f.标);
        if (!共享库) {
          // Executables load the global area at a fixed address, never through a fixup.
          if (f.类 == 补类::globalpic) throw 编译错误(std::string(a64消息::可执行无globalpic));
          填四字(码, f.位, T);
          break;
        }
        // ADRP Xd, page; ADD Xd, Xd, #low12; NOP; NOP on the MOVZ's register.
        const int64_t 页距 = (T >> 12) - ((地址.代码基 + f.位) >> 12);
        if (页距 < -0x100000 || 页距 > 0xfffff) throw 编译错误(std::string(a64消息::ADRP超范围));
        码.检查位置(f.位, 16);
        const uint32_t r = 码.读32(f.位) & 0x1f;
        const uint32_t p = static_cast<uint32_t>(页距) & 0x1fffff;
        码.补32(f.位, 0x90000000u | (p & 3) << 29 | (p >> 2) << 5 | r);
        码.补32(f.位 + 4, 0x91000000u | static_cast<uint32_t>(T & 0xfff) << 10 | r << 5 | r);
        码.补32(f.位 + 8, 0xd503201f);
        码.补32(f.位 + 12, 0xd503201f);
        break;
      }
      case 补类::帧64: 填四字(码, f.位, f.值); break;
    }
  });
}
