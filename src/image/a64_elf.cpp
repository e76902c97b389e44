/*
 * Lays out AArch64 ELF files by computing offsets and sizes first, then appending headers, code
 * and data in file order so the bytes land where the headers say. The dynamic writer also places
 * link tables and a dynamic section behind the data. Both copy the code as it stands, so its
 * fixups must already be resolved.
 */
#include "image/a64_elf.h"

#include <iterator>

#include "image/elf.h"
#include "image/layout.h"

namespace 映像 {

namespace {
constexpr int64_t 读执行 = 5, 读写 = 6, 只读 = 4;

int64_t 段对齐(int64_t n) { return (n + a64段对齐 - 1) & -a64段对齐; }
}  // namespace

字节组 组装a64静态ELF(const 映像输入& 输入) {
  const int64_t 码长 = static_cast<int64_t>(输入.码.size());
  const int64_t 对齐码长 = 对齐16(码长);
  const int64_t 文件长 = 静态头长 + 对齐码长 + static_cast<int64_t>(输入.数据.size());
  const int64_t 入口 = ELF装载基 + 静态头长 + 输入.入口.value_or(0);
  const int64_t 全局区长 = 全局固定区长 + 对齐4k(8 * 输入.缓存数);
  检查ELF段长(段对齐(文件长));
  字节缓冲 像(文件长);
  写ELF头(像, EM_AARCH64, 入口, 2, 0x40);
  写程序头(像, PT_LOAD, 读执行, 0, ELF装载基, 文件长, 文件长, a64段对齐);
  写程序头(像, PT_LOAD, 读写, 0, ELF全局基, 0, 全局区长, a64段对齐);
  像.添数组(输入.码);
  像.补零到(静态头长 + 对齐码长);
  像.添数组(输入.数据);
  return std::move(像).取出();
}

字节组 组装a64动态ELF(const 映像输入& 输入) {
  constexpr int64_t 导入数 = std::size(动态导入名);
  const int64_t H = 输入.头长;
  const int64_t A = 对齐16(static_cast<int64_t>(输入.码.size()));
  // The data copied and padded to 8, the link tables and dynamic section behind it.
  字节缓冲 数据(static_cast<int64_t>(输入.数据.size()) + 512);
  数据.添数组(输入.数据);
  数据.补零到((数据.缓长() + 7) & ~int64_t{7});
  const int64_t D = 数据.缓长();
  const int64_t T = ELF装载基 + H + A + D;
  链接表 表 = 建链接表(R_AARCH64_JUMP_SLOT);
  const int64_t Q = 表.动态节偏移;
  追加动态节(表, T);
  const int64_t L = 表.块.缓长() - Q;
  数据.合并(表.块);
  const int64_t P = 段对齐(H + A + 数据.缓长());
  检查ELF段长(P);
  const int64_t 入口 = ELF装载基 + H + 输入.入口.value_or(0);
  const int64_t F = H + A + D + Q;
  int64_t M = 全局固定区长 + 对齐4k(8 * 输入.缓存数);
  const int64_t 导入末 = 动态导入槽偏移 + 8 * 导入数 + 16;
  // The import slots sit at a fixed offset, so with few cache words the writable segment must grow
  // to cover them.
  if (导入末 > M) M = 导入末;
  const int64_t 路径长 = static_cast<int64_t>(a64解释器路径.size()) + 1;

  字节缓冲 像(P);
  写ELF头(像, EM_AARCH64, 入口, 4, 0);
  写程序头(像, PT_LOAD, 读执行, 0, ELF装载基, P, P, a64段对齐);
  写程序头(像, PT_LOAD, 读写, P, ELF全局基, 0, M, a64段对齐);
  // The headers end at 64 + 4 * 56 = 288 = 0x120, which is where the path appended below lands.
  写程序头(像, PT_INTERP, 只读, 0x120, ELF装载基 + 0x120, 路径长, 路径长, 1);
  写程序头(像, PT_DYNAMIC, 只读, F, ELF装载基 + F, L, L, 8);
  像.添串(a64解释器路径);
  发(像, 0);
  像.补零到(H);
  像.添数组(输入.码);
  像.补零到(H + A);
  像.合并(数据);
  像.补零到(P);
  return std::move(像).取出();
}

}  // namespace 映像
