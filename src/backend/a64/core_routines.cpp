// The core routines of every AArch64 image, written as A64 words under fixed
// rt… labels: console output, truth values, the value printer, allocation
// with its lock sequences, the error routines and the throw.
//
// Conventions: entry by BL and exit by RET (or a tail B to another core
// routine); a value travels as tag in x0 and payload in x1; the routines
// write only x0-x17, the flags and d0-d1, and leave sp as they found it.
// 调用跟踪行 is 0 while they are emitted, so no call stores a source line.
#include "backend/a64/backend.h"
#include "support/abi.h"
#include "backend/runtime_texts.h"

namespace a64 {

using namespace 生成abi;

namespace {

constexpr int64_t 调用_写 = 64, 调用_退出组 = 94, 调用_映射 = 222;
constexpr int64_t 读写保护 = 3;     // PROT_READ | PROT_WRITE
constexpr int64_t 私有匿名 = 0x22;  // MAP_PRIVATE | MAP_ANONYMOUS
constexpr int64_t 全局_输出值返回 = 0x48;  // rt输出值 keeps its return address here

void 写串体(原生a64后端& e, int64_t 文件) {
  e.出内存(2, 1, 串_字节数);
  e.加立即(1, 1, 串_字节);
  e.移64(0, 文件);
  e.移64(8, 调用_写);
  e.系统调用();
  e.返回指令();
}

void 生成写串(原生a64后端& e) {
  e.落标("rt写串");
  写串体(e, 1);
  e.落标("rt错误写串");
  写串体(e, 2);
  e.落标("rt空格");
  e.移数据绝对(1, e.加串(运行时文本::空格));
  e.跳("rt写串");
  e.落标("rt换行");
  e.移数据绝对(1, e.加串(运行时文本::换行));
  e.跳("rt写串");
}

void 生成布尔(原生a64后端& e) {
  e.落标("rt布尔");
  标签 假 = e.新标号("布尔假");
  e.测试(1);
  e.条件跳(EQ, 假);
  e.移数据绝对(1, e.加串(运行时文本::真));
  e.跳("rt写串");
  e.落标(假);
  e.移数据绝对(1, e.加串(运行时文本::假));
  e.跳("rt写串");
}

// Signed decimal, built backwards in a 48-byte stack area from offset 40 and
// written with one system call.  The most negative integer needs no special
// case: its negation is itself, which the unsigned division reads as 2^63.
void 生成整数(原生a64后端& e) {
  e.落标("rt整数");
  标签 正 = e.新标号("整数正");
  标签 环 = e.新标号("整数环");
  标签 无号 = e.新标号("整数无号");
  e.减栈(48);
  e.加立即(14, 31, 0);
  e.加立即(12, 14, 40);
  e.移寄存器(9, 1);
  e.移64(13, 0);
  e.测试(9);
  e.条件跳(GE, 正);
  e.移64(13, 1);
  e.负(9, 9);
  e.落标(正);
  e.移64(10, 10);
  e.落标(环);
  e.余(16, 9, 10, 15);  // x15 = x9 / 10, x16 = the last digit
  e.加立即(16, 16, '0');
  e.减立即(12, 12, 1);
  e.发32(0x39000190);  // STRB w16, [x12]
  e.移寄存器(9, 15);
  e.测试(9);
  e.条件跳(NE, 环);
  e.测试(13);
  e.条件跳(EQ, 无号);
  e.减立即(12, 12, 1);
  e.移64(16, '-');
  e.发32(0x39000190);  // STRB w16, [x12]
  e.落标(无号);
  e.加立即(2, 14, 40);
  e.减(2, 2, 12);
  e.移寄存器(1, 12);
  e.移64(0, 1);
  e.移64(8, 调用_写);
  e.系统调用();
  e.加栈(48);
  e.返回指令();
}

// 1 or 0 in x0; x1 is kept.  nil, 0, false, "", an empty array, a dictionary
// without entries and prototype, ±0.0 and NaN are false.
void 生成真值(原生a64后端& e) {
  e.落标("rt真值");
  标签 空 = e.新标号("真值空");
  标签 数 = e.新标号("真值数");
  标签 串 = e.新标号("真值串");
  标签 组 = e.新标号("真值组");
  标签 典 = e.新标号("真值典");
  标签 典一 = e.新标号("真值典一");
  标签 浮 = e.新标号("真值浮");
  const std::pair<int64_t, 标签> 分派[] = {{标_空, 空},   {标_整数, 数}, {标_布尔, 数}, {标_串, 串},
                                           {标_数组, 组}, {标_字典, 典}, {标_浮点, 浮}};
  for (auto [t, L] : 分派) {
    e.比较立即(0, t);
    e.条件跳(EQ, L);
  }
  e.移64(0, 1);  // every other tag
  e.返回指令();
  e.落标(空);
  e.移64(0, 0);
  e.返回指令();
  e.落标(数);
  e.测试(1);
  e.条件设(0, NE);
  e.返回指令();
  for (标签 L : {串, 组}) {  // a rope's first word is non-zero too
    e.落标(L);
    e.出内存(2, 1, 0);
    e.测试(2);
    e.条件设(0, NE);
    e.返回指令();
  }
  e.落标(典);
  e.出内存(2, 1, 字典_条目数);
  e.测试(2);
  e.条件跳(NE, 典一);
  e.出内存(2, 1, 字典_原型指针);
  e.落标(典一);
  e.测试(2);
  e.条件设(0, NE);
  e.返回指令();
  e.落标(浮);
  e.浮点入(0, 1);
  e.浮点零(1);
  e.浮点比较(0, 1);
  e.条件设(0, NE);
  e.条件设(2, VC);  // an unordered compare (a NaN) is false
  e.位与(0, 0, 2);
  e.返回指令();
}

void 生成输出值(原生a64后端& e) {
  e.落标("rt输出值");
  e.移全局基(10, 0);
  e.入内存(30, 10, 全局_输出值返回);
  标签 整 = e.新标号("输出整");
  标签 布 = e.新标号("输出布");
  标签 串 = e.新标号("输出串");
  标签 通用 = e.新标号("输出通用");
  e.比较立即(0, 标_整数);
  e.条件跳(EQ, 整);
  e.比较立即(0, 标_布尔);
  e.条件跳(EQ, 布);
  e.比较立即(0, 标_串);
  e.条件跳(EQ, 串);
  for (int64_t t = 标_数组; t <= 标_空; ++t) {
    e.比较立即(0, t);
    e.条件跳(EQ, 通用);
  }
  e.跳("rt类型错");
  e.落标(整);
  e.跳("rt整数");
  e.落标(布);
  e.跳("rt布尔");
  e.落标(串);
  e.跳("rt写串");
  // Any other kind: its text from 原生_值转串(value, 0).
  e.落标(通用);
  e.减栈(32);
  e.入栈槽(0, 0);
  e.入栈槽(8, 1);
  e.移64(9, 1);
  e.入栈槽(16, 9);
  e.移64(9, 0);
  e.入栈槽(24, 9);
  e.调用(运行时标("原生_值转串"));
  e.加栈(32);
  e.移全局基(10, 0);
  e.出内存(30, 10, 全局_输出值返回);
  e.跳("rt写串");
}

// mmap(0, length, read and write, private anonymous, -1, 0) into x0; the
// first chunk loads its length here, a growth chunk has it in x1 already.
// x1 survives the call.
void 映射(原生a64后端& e, int64_t 首块长 = 0) {
  e.移64(0, 0);
  if (首块长) e.移64(1, 首块长);
  e.移64(2, 读写保护);
  e.移64(3, 私有匿名);
  e.移64(4, -1);
  e.移64(5, 0);
  e.移64(8, 调用_映射);
  e.系统调用();
}

// rt分配: x0 bytes rounded up to 16, under the allocation lock; from the
// collector's free lists, else from the bump heap; registered after the
// release.  Out: x0 = 1, x1 = the zero-filled block, x13 = its size.
void 生成分配(原生a64后端& e) {
  e.落标("rt分配");
  标签 过大 = e.新标号("分配过大");
  标签 锁环 = e.新标号("a64锁环");
  标签 锁就绪 = e.新标号("a64锁就绪");
  标签 空闲跳 = e.新标号("空闲跳");
  标签 登记 = e.新标号("a64登记");
  标签 堆有 = e.新标号("堆有");
  标签 堆扩 = e.新标号("堆扩");
  标签 扩大小 = e.新标号("A64堆扩大小");
  标签 堆错 = e.新标号("堆错");
  // A count with bit 63 set (a negative integer) can be neither served nor
  // mapped, and would wrap the rounding and the fit test below.
  e.测试(0);
  e.条件跳(LT, 过大);
  e.加立即(0, 0, 15);
  e.移64(9, -16);
  e.位与(0, 0, 9);
  e.移寄存器(13, 0);

  // The lock; a requested collection is joined first, and the lock taken again.
  e.落标(锁环);
  e.分配锁获取码();
  e.移全局基(9, 全局_GC请求);
  e.出内存(10, 9, 0);
  e.测试(10);
  e.条件跳(EQ, 锁就绪);
  e.分配锁释放码();
  e.减栈(48);
  e.入栈槽(16, 13);
  e.入栈槽(32, 30);
  e.调用(运行时标("原生_安全点"));
  e.出栈槽(13, 16);
  e.出栈槽(30, 32);
  e.加栈(48);
  e.跳(锁环);

  // Every request counts its rounded size, served from the free lists or not.
  e.落标(锁就绪);
  e.移全局基(9, 0);
  e.出内存(14, 9, 全局_累计分配字节);
  e.加(14, 14, 13);
  e.入内存(14, 9, 全局_累计分配字节);

  // The free lists, once the collector's table exists and holds a block.
  e.出内存(10, 9, 全局_表基);
  e.测试(10);
  e.条件跳(EQ, 空闲跳);
  e.出内存(11, 10, 表_空闲块数);
  e.测试(11);
  e.条件跳(EQ, 空闲跳);
  e.减栈(64);
  e.移64(0, 1);
  e.入栈槽(0, 0);
  e.入栈槽(8, 13);
  e.入栈槽(32, 30);
  e.入栈槽(40, 13);
  e.调用(运行时标("原生_取空闲"));
  e.出栈槽(13, 40);
  e.出栈槽(30, 32);
  e.加栈(64);
  e.测试(1);
  e.条件跳(EQ, 空闲跳);
  e.移全局基(9, 全局_复用块大小);  // a large block may exceed the request
  e.出内存(13, 9, 0);
  e.分配锁释放码();
  e.跳(登记);

  // The bump heap: map the first chunk on first use, then cut blocks.
  e.落标(空闲跳);
  e.移全局基(9, 全局_堆顶);
  e.出内存(10, 9, 0);
  e.测试(10);
  e.条件跳(NE, 堆有);
  映射(e, 堆_首块长);
  e.测试(0);
  e.条件跳(LT, 堆错);
  e.库登记映射(1);
  e.移全局基(9, 全局_堆顶);
  e.入内存(0, 9, 0);
  e.移64(10, 堆_首块长);
  e.加(10, 0, 10);
  e.入内存(10, 9, 全局_映射末端);
  e.库跳过堆头(全局_堆顶);

  // Fit test: cursor + size at most the limit, unsigned.
  e.落标(堆有);
  e.移全局基(9, 全局_堆顶);
  e.出内存(10, 9, 0);
  e.出内存(11, 9, 全局_映射末端);
  e.加(12, 10, 13);
  e.比较(12, 11);
  e.条件跳(HI, 堆扩);
  e.入内存(12, 9, 0);
  e.移寄存器(1, 10);
  e.分配锁释放码();

  // Registration after the release: it may join or start a collection.
  e.落标(登记);
  e.减栈(48);
  e.移64(0, 1);
  e.入栈槽(0, 0);
  e.入栈槽(8, 1);
  e.移64(0, 1);
  e.入栈槽(16, 0);
  e.入栈槽(24, 13);
  e.入栈槽(32, 30);
  e.调用(运行时标("原生_登记"));
  e.出栈槽(30, 32);
  e.出栈槽(1, 8);  // the callee keeps its parameter words
  e.加栈(48);
  e.移64(0, 1);
  e.返回指令();

  // Heap growth: a chunk of max(size, 256 MiB), then the fit test again with
  // the lock still held.
  e.落标(堆扩);
  e.移64(1, 堆_扩块长);
  e.比较(13, 1);
  e.条件跳(LS, 扩大小);
  e.移寄存器(1, 13);
  e.落标(扩大小);
  if (e.共享库) e.加立即(1, 1, 堆_块头长);  // room for the chunk header
  映射(e);
  e.测试(0);
  e.条件跳(LT, 堆错);
  e.库登记映射(1);
  e.移全局基(9, 全局_堆顶);
  e.入内存(0, 9, 0);
  e.加(10, 0, 1);
  e.入内存(10, 9, 全局_映射末端);
  e.库跳过堆头(全局_堆顶);
  e.跳(堆有);

  // Out of memory: release the lock, throw "内存不足".
  e.落标(堆错);
  e.分配锁释放码();
  e.落标(过大);  // reached without the lock
  e.移64(0, 标_串);
  e.移数据绝对(1, e.加串(运行时文本::内存不足));
  e.跳("rt抛出");
}

void 生成错误例程(原生a64后端& e) {
  // rt错误值: a string value is thrown unchanged, any other value is a type error.
  e.落标("rt错误值");
  e.比较立即(0, 标_串);
  e.条件跳(NE, "rt类型错");
  e.跳("rt抛出");
  const std::pair<std::string_view, std::string_view> 固定[] = {
      {"rt除零", 运行时文本::除以零},
      {"rt模零", 运行时文本::取模为零},
      {"rt溢出", 运行时文本::整数溢出},
      {"rt类型错", 运行时文本::类型不支持},
  };
  for (auto [名, 文本] : 固定) {
    e.落标(名);
    e.移64(0, 标_串);
    e.移数据绝对(1, e.加串(文本));
    e.跳("rt抛出");
  }
}

// rt抛出: x0:x1 becomes the pending exception; control goes to the innermost
// handler with its x29 and sp, or the value is reported as uncaught and the
// process ends with status 1.
void 生成抛出例程(原生a64后端& e) {
  e.落标("rt抛出");
  e.减栈(32);
  e.移寄存器(9, 0);
  e.入栈槽(8, 9);
  e.入栈槽(24, 1);
  e.移64(0, 标_整数);
  e.入栈槽(0, 0);
  e.入栈槽(16, 0);
  e.调用(运行时标("原生_异常值设"));
  e.加栈(32);
  e.调用(运行时标("原生_异常头取"));
  e.移寄存器(10, 1);
  e.测试(10);
  标签 无处理 = e.新标号("无处理");
  e.条件跳(EQ, 无处理);
  e.减栈(16);
  e.入栈槽(0, 10);
  e.调用(运行时标("原生_捕获记"));  // while x29 is still the raiser's
  e.出栈槽(10, 0);
  e.加栈(16);
  e.出内存(29, 10, 处理_rbp);
  e.出内存(11, 10, 处理_rsp);
  e.加立即(31, 11, 0);
  e.出内存(11, 10, 处理_恢复);
  e.间接跳(11);
  e.落标(无处理);
  // A library ends only the host's current call (lib:abort).
  if (e.共享库) return e.库未捕获();
  e.调用(运行时标("原生_未捕获打印"));
  e.移64(0, 1);
  e.移64(8, 调用_退出组);
  e.系统调用();
}

}  // namespace

// The allocation lock through the runtime's lock functions; the acquisition
// keeps x13 and x30, the release x1, x13 and x30.
void 原生a64后端::分配锁获取码() {
  减栈(48);
  入栈槽(16, 13);
  入栈槽(24, 30);
  调用(运行时标("原生_分配锁获取"));
  出栈槽(13, 16);
  出栈槽(30, 24);
  加栈(48);
}

void 原生a64后端::分配锁释放码() {
  减栈(48);
  入栈槽(16, 1);
  入栈槽(24, 13);
  入栈槽(32, 30);
  调用(运行时标("原生_分配锁释放"));
  出栈槽(1, 16);
  出栈槽(13, 24);
  出栈槽(30, 32);
  加栈(48);
}

void 原生a64后端::生成运行时完整() {
  生成写串(*this);
  生成布尔(*this);
  生成整数(*this);
  生成真值(*this);
  if (需要输出值) 生成输出值(*this);
  生成分配(*this);
  生成错误例程(*this);
  生成抛出例程(*this);
}

}  // namespace a64
