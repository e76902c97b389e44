// Appending the symbol table, the DWARF sections, the build-id note and a
// new section header table to a finished ELF64 image.
#include <cerrno>
#include <string>

#include "image/debug_info.h"
#include "image/debug_texts.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"

namespace ELF调试 {

// Fills the line and range buffers before the unit of the same module, because the unit must carry
// the offsets its two tables received.
void 写DWARF(const 调试输入& 入, 字节缓冲& 像, std::vector<节记录>& 表, int64_t 代码址, int64_t 机器号,
             std::span<const 原语项> 原语) {
  字节缓冲 信息(65536), 行(65536), 范围(65536);
  errno = 0;
  // The working directory is resolved even when TKC_SOURCE_ROOT makes the root ".", so a failure
  // here ends the build either way.
  auto 当前 = 真实路径(".");
  if (!当前) throw 编译错误("无法解析路径「.」(" + 错误原因(errno) + ")");
  const std::string 根 = 环境值("TKC_SOURCE_ROOT").empty() ? *当前 : std::string(".");
  for (const 模块项& m : 源模块们(入.记)) {
    const int64_t 行偏 = 写行表(行, m, 代码址);
    const int64_t 范围偏 = 写范围(范围, m, 代码址);
    写单元(信息, m, 代码址, 行偏, 范围偏, m.路径.starts_with("#") ? std::string_view() : std::string_view(根));
  }
  添内容(像, 表, ".debug_abbrev", 1, 缩略表(), 1, 0);
  添内容(像, 表, ".debug_info", 1, 信息, 1, 0);
  添内容(像, 表, ".debug_line", 1, 行, 1, 0);
  添内容(像, 表, ".debug_ranges", 1, 范围, 8, 0);
  添内容(像, 表, ".debug_frame", 1, 写展开(入.记, 代码址, 机器号, 原语), 8, 0);
}

std::vector<uint8_t> 附加(const 调试输入& 入, std::vector<uint8_t> 原像) {
  if (!入.记.调试符号 && !入.记.调试信息) return 原像;
  字节缓冲 像(65536);
  像.添数组(原像);
  // Bytes 18 and 19 are e_machine, low byte first: 62 is x86-64, 183 is AArch64. Images under 20
  // bytes give -1 and are refused below.
  const int64_t 机器号 = 像.缓长() >= 20 ? 像[18] | 像[19] << 8 : -1;
  if (像.缓长() < 0x40 || 像.读32(0) != 0x464C457F || (机器号 != 62 && 机器号 != 183))
    throw 编译错误(std::string(文案::仅限ELF));
  auto [表, 名表号] = 读节们(入, 像);
  const int64_t 代码址 = 入.共享库 ? 入.头长 : 0x400000 + 入.头长;
  const std::vector<原语项> 原语 = 原语们(入);
  写符号(入, 像, 表, 代码址, 原语);
  if (入.记.调试信息) 写DWARF(入, 像, 表, 代码址, 机器号, 原语);
  // The digest covers everything appended so far, before the note's padding.
  添内容(像, 表, ".note.gnu.build-id", 7, 构建标识(像), 4, 0);
  // The name table needs its record before the names are collected, so that its own name is among
  // them.
  if (名表号 < 0) {
    名表号 = static_cast<int64_t>(表.size());
    表.push_back(节(".shstrtab", 3, 0, 0, 0, 0, 0, 0, 1, 0));
  }
  字节缓冲 名(65536);
  名.添字节(0);
  std::vector<int64_t> 名偏;
  名偏.reserve(表.size());
  for (const 节记录& s : 表) 名偏.push_back(s.名.empty() ? 0 : C串(名, s.名));
  // Offset and size are known only now; a name table the image already had is redirected to the
  // new copy.
  表[static_cast<size_t>(名表号)].偏 = 像.缓长();
  表[static_cast<size_t>(名表号)].大小 = 名.缓长();
  像.合并(名);
  像.补零到(对齐(像.缓长(), 8));
  const int64_t 节头偏 = 像.缓长();
  for (size_t i = 0; i < 表.size(); ++i) 添节头(像, 名偏[i], 表[i]);
  if (表.size() >= 0xFF00) throw 编译错误(std::string(文案::节表项数超限));
  // Patches e_shoff, e_shentsize, e_shnum and e_shstrndx in the ELF header; the build-id digest
  // was taken before these stores.
  像.补64(0x28, 节头偏);
  补16(像, 0x3A, 64);
  补16(像, 0x3C, static_cast<int64_t>(表.size()));
  补16(像, 0x3E, 名表号);
  return std::move(像).取出();
}

}  // namespace ELF调试
