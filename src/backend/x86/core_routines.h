// The x86-64 core routines that Linux and Windows output share, written
// once over a small platform layer.
//
// The platform (platform.h; core_linux.cpp, core_windows.cpp) supplies the
// steps that differ by operating system: writing text, ending the process,
// the allocator's mapping and the order of the routines.  The shared
// routines below ask it for those steps and emit everything else themselves.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "backend/x86/platform.h"
#include "backend/x86/runtime_routines.h"

namespace x86核心 {

using 平台 = x86::x86平台;

// rt写串 rt错误写串 rt空格 rt换行
void 生成写串(x86编码器& e, const 平台& p);
void 生成输出值(x86编码器& e, const 平台& p);
void 生成布尔(x86编码器& e, const 平台& p);
void 生成整数(x86编码器& e, const 平台& p);
void 生成真值(x86编码器& e);
void 生成抛出(x86编码器& e, const 平台& p, x86运行时挂钩& 挂钩);
// rt错误值, then the fixed-text routines.
void 生成错误例程(x86编码器& e, const 平台& p);

// The common steps of rt分配, whose size register 尺寸 (the request
// rounded up to 16) the platform chooses.  The entry places rt分配, rounds
// rdi into 尺寸 and takes the allocation lock; it returns the label of a
// request too large to serve, reached without the lock.
标签 生成分配入口(x86编码器& e, int 尺寸);
// The free lists, once the collector's table exists and holds a block: a
// block goes to 登记 with its size in 尺寸 after the release, else on to 空闲跳.
void 生成取空闲块(x86编码器& e, int 尺寸, 标签 空闲跳, 标签 登记);
// Registration of the block in rdx after the release (it may join or start
// a collection), then the result eax = 1, rdx = the block.
void 生成登记块(x86编码器& e, int 尺寸);
// Out of memory: 堆错 releases the lock, 过大 throws "内存不足".
void 生成内存不足(x86编码器& e, 标签 堆错, 标签 过大);

// Encoding helpers of the routine files.
void 发(x86编码器& e, std::initializer_list<uint8_t> 字节);
inline void 返回(x86编码器& e) { e.发字节(0xC3); }
inline void 调用运行时(x86编码器& e, std::string_view 函数) { e.指令_调用(运行时标(函数)); }
inline void 载串(x86编码器& e, int r, std::string_view 文本) { e.指令_绝对(r, e.加串(文本)); }

}  // namespace x86核心
