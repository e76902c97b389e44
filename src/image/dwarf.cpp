// DWARF v4: the abbreviation table, one compilation unit, range list and
// line-number program per source module, and the call-frame section.
#include <string>
#include <unordered_set>

#include "image/debug_info.h"
#include "image/debug_texts.h"

namespace ELF调试 {

字节缓冲 缩略表() {
  static constexpr uint8_t 表[] = {
      // 1: the compilation unit, with children
      0x01, 0x11, 0x01, 0x03, 0x08, 0x1B, 0x08, 0x25, 0x08, 0x13, 0x05, 0x10, 0x17, 0x55, 0x17, 0x00, 0x00,
      // 2: a function, without children; then the end of the table
      0x02, 0x2E, 0x00, 0x03, 0x08, 0x6E, 0x08, 0x3A, 0x0B, 0x3B, 0x0F, 0x11, 0x01, 0x12, 0x07, 0x40, 0x18,
      0x00, 0x00, 0x00};
  字节缓冲 b(65536);
  b.添数组(表);
  return b;
}

int64_t 写范围(字节缓冲& b, const 模块项& 模块, int64_t 代码址) {
  const int64_t 起 = b.缓长();
  for (const 调试函数记录* f : 模块.函数) {
    b.添64(代码址 + f->起);
    b.添64(代码址 + f->止);
  }
  b.添64(0);
  b.添64(0);
  return 起;
}

void 写单元(字节缓冲& b, const 模块项& 模块, int64_t 代码址, int64_t 行偏, int64_t 范围偏, std::string_view 目录) {
  const int64_t 起 = b.缓长();
  b.添32(0);
  添16(b, 4);
  b.添32(0);
  b.添字节(8);
  ULEB(b, 1);
  C串(b, 模块.路径);
  C串(b, 目录);
  C串(b, 文案::生产者);
  添16(b, 0x8000);  // DW_LANG_lo_user
  b.添32(行偏);
  b.添32(范围偏);
  std::string 全名;
  for (const 调试函数记录* f : 模块.函数) {
    ULEB(b, 2);
    C串(b, f->名);
    全名.assign(f->模块).append(".").append(f->名);
    C串(b, 全名);
    b.添字节(1);
    ULEB(b, f->行);
    b.添64(代码址 + f->起);
    b.添64(f->止 - f->起);
    b.添字节(1);
    b.添字节(0x9C);  // DW_OP_call_frame_cfa
  }
  b.添字节(0);
  b.补32(起, b.缓长() - 起 - 4);
}

void 行前进(字节缓冲& b, int64_t 差) {
  if (差 <= 0) return;
  b.添字节(0x02);
  ULEB(b, 差);
}

void 行改变(字节缓冲& b, int64_t 差) {
  if (差 == 0) return;
  b.添字节(0x03);
  SLEB(b, 差);
}

int64_t 写行表(字节缓冲& b, const 模块项& 模块, int64_t 代码址) {
  constexpr uint8_t 复制 = 0x01, 反语句 = 0x06, 序言末 = 0x0A, 尾声始 = 0x0B;
  const int64_t 起 = b.缓长();
  b.添32(0);
  添16(b, 4);
  b.添32(0);
  const int64_t 头起 = b.缓长();
  static constexpr uint8_t 头[] = {1, 1, 1, 0xFB, 14, 13, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1};
  b.添数组(头);
  b.添字节(0);  // no include directories
  C串(b, 模块.路径);
  static constexpr uint8_t 文件尾[] = {0, 0, 0, 0};
  b.添数组(文件尾);
  b.补32(起 + 6, b.缓长() - 头起);

  for (const 调试函数记录* f : 模块.函数) {
    b.添字节(0x00);  // DW_LNE_set_address
    b.添字节(0x09);
    b.添字节(0x02);
    b.添64(代码址 + f->起);
    b.添字节(反语句);
    int64_t 行 = f->行 < 1 ? 1 : f->行;
    行改变(b, 行 - 1);
    b.添字节(复制);
    int64_t 偏 = f->起;
    bool 首句 = true;
    for (const 行号行& r : f->行表) {
      行前进(b, r.偏 - 偏);
      行改变(b, r.行 - 行);
      if (首句) {
        b.添字节(反语句);
        b.添字节(序言末);
        首句 = false;
      }
      b.添字节(复制);
      偏 = r.偏;
      行 = r.行;
    }
    if (f->尾 > 偏) {
      行前进(b, f->尾 - 偏);
      if (!首句) b.添字节(反语句);
      b.添字节(尾声始);
      b.添字节(复制);
      偏 = f->尾;
    }
    行前进(b, f->止 - 偏);
    b.添字节(0x00);  // DW_LNE_end_sequence
    b.添字节(0x01);
    b.添字节(0x01);
  }
  b.补32(起, b.缓长() - 起 - 4);
  return 起;
}

void 展开前进(字节缓冲& b, int64_t 差) {
  if (差 <= 0) return;
  if (差 < 64) {
    b.添字节(0x40 | 差);
  } else {
    b.添字节(0x04);  // DW_CFA_advance_loc4
    b.添32(差);
  }
}

void 写FDE(字节缓冲& b, int64_t 代码址, int64_t 起, int64_t 止, std::span<const 展开行> 行) {
  if (止 <= 起) return;
  const int64_t 项起 = b.缓长();
  b.添32(0);
  b.添32(0);  // the common entry at offset 0
  b.添64(代码址 + 起);
  b.添64(止 - 起);
  int64_t 偏 = 起;
  for (const 展开行& r : 行) {
    展开前进(b, r.偏 - 偏);
    b.添数组(r.指令);
    偏 = r.偏;
  }
  b.补零到(对齐(b.缓长(), 8));
  b.补32(项起, b.缓长() - 项起 - 4);
}

字节缓冲 写展开(const 记录器& 记, int64_t 代码址, int64_t 机器号, std::span<const 原语项> 原语) {
  const bool a64 = 机器号 == 183;
  const int64_t 返回列 = a64 ? 30 : 16;
  字节缓冲 b(65536);
  b.添32(0);
  b.添32(0xFFFFFFFF);
  static constexpr uint8_t 版本等[] = {4, 0, 8, 0};
  b.添数组(版本等);
  ULEB(b, 1);
  SLEB(b, -8);
  ULEB(b, 返回列);
  // On entry: x86-64 CFA = rsp + 8 with the return address below it;
  // AArch64 CFA = sp with the return address still in x30.
  static constexpr uint8_t x86初[] = {0x0C, 0x07, 0x08, 0x90, 0x01, 0x08, 0x06};
  static constexpr uint8_t a64初[] = {0x0C, 0x1F, 0x00, 0x08, 0x1D, 0x08, 0x1E};
  b.添数组(a64 ? std::span<const uint8_t>(a64初) : std::span<const uint8_t>(x86初));
  b.补零到(对齐(b.缓长(), 8));
  b.补32(0, b.缓长() - 4);

  for (const 调试函数记录& f : 记.调试函数) 写FDE(b, 代码址, f.起, f.止, f.展开);
  std::unordered_set<int64_t> 已写;
  for (const 调试原语记录& r : 记.调试原语) {
    写FDE(b, 代码址, r.起, r.止, r.展开);
    已写.insert(r.起);
  }
  // Where every stack begins: the return address is undefined there, so an
  // unwinder stops.
  for (const 原语项& p : 原语) {
    if (p.标 != "rt调用协程" && p.标 != "rt协程入口" && p.标 != "rt程序入口" && p.标 != "_start") continue;
    if (已写.count(p.起)) continue;
    const 展开行 行[] = {{p.起, {0x07, static_cast<uint8_t>(返回列)}}};  // DW_CFA_undefined
    写FDE(b, 代码址, p.起, p.止, 行);
  }
  return b;
}

}  // namespace ELF调试
