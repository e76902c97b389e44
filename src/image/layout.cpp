#include "image/layout.h"

#include <chrono>
#include <iterator>
#include <string>

#include "image/elf.h"
#include "image/texts.h"
#include "support/compile_error.h"

namespace 映像 {

double 现在() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double 剖记(const 剖记函数& 记, std::string_view 阶段, double 起始) { return 记 ? 记(阶段, 起始) : 现在(); }

int64_t PE数据RVA(int64_t 码长) { return 对齐4k(PE代码RVA + 码长); }

int64_t 地址基::代码绝对基() const { return 是PE ? PE映像基 + PE代码RVA : ELF装载基 + 头长; }

int64_t 地址基::数据绝对基() const {
  return 是PE ? PE映像基 + PE数据RVA(码长) + PE导入区长 : ELF装载基 + 头长 + 对齐16(码长);
}

int64_t 地址基::全局基() const {
  return 是PE ? PE映像基 + 对齐4k(PE数据RVA(码长) + PE导入区长 + 数据长) : ELF全局基;
}

int64_t 地址基::导入槽地址(int64_t 槽) const {
  return 是PE ? PE映像基 + PE数据RVA(码长) + PE地址表偏移 + 8 * 槽 : ELF全局基 + 动态导入槽偏移 + 8 * 槽;
}

void 检查ELF段长(int64_t 段长) {
  if (段长 > ELF段上限)
    throw 编译错误(std::string(文案::ELF映像过大前) + std::to_string(段长) + std::string(文案::ELF映像过大后));
}

int64_t ELF段长(int64_t 头长, int64_t 码长, int64_t 数据长, bool 动态链接, int64_t 页) {
  int64_t n = 头长 + 对齐16(码长);
  if (动态链接) {
    const 链接表 表 = 建链接表();
    n += ((数据长 + 7) & ~int64_t{7}) + 表.动态节偏移 + 16 * 动态节项数;
  } else {
    n += 数据长;
  }
  return (n + 页 - 1) & -页;
}

void 检查PE前段(int64_t 码长, int64_t 数据长, int64_t 缓存数) {
  const int64_t 长 = PE布局::开始(码长, 数据长, 缓存数, {}, false).导出RVA;
  if (长 > PE映像上限)
    throw 编译错误(std::string(文案::PE映像过大前) + std::to_string(长) + std::string(文案::PE映像过大后));
}

静态ELF布局 静态ELF布局::计算(int64_t 码长, int64_t 数据长, std::optional<int64_t> 入口, int64_t 缓存数) {
  静态ELF布局 l;
  l.码长 = 码长;
  l.对齐码长 = 对齐16(码长);
  l.数据长 = 数据长;
  l.内容长 = 静态头长 + l.对齐码长 + 数据长;
  l.文件长 = 对齐4k(l.内容长);
  检查ELF段长(l.文件长);
  l.入口地址 = ELF装载基 + 静态头长 + 入口.value_or(0);
  l.全局区长 = 全局固定区长 + 对齐4k(8 * 缓存数);
  return l;
}

namespace {
void 补到8(字节缓冲& b) { b.补零到((b.缓长() + 7) & ~int64_t{7}); }
}  // namespace

链接表 建链接表(int64_t 重定位类型) {
  constexpr int64_t n = std::size(动态导入名);
  链接表 t;
  字节缓冲& b = t.块;

  // String table: a zero byte, the names, the library.
  int64_t 名偏移[n];
  发(b, 0);
  for (int64_t i = 0; i < n; ++i) {
    名偏移[i] = b.缓长();
    b.添串(动态导入名[i]);
    发(b, 0);
  }
  t.库名偏移 = b.缓长();
  b.添串(动态库名);
  发(b, 0);
  t.串表长 = b.缓长();
  补到8(b);

  // Symbol table: the null symbol, then one global undefined function per import.
  t.符号表偏移 = b.缓长();
  补零(b, 24);
  for (int64_t i = 0; i < n; ++i) {
    出32(b, 名偏移[i]);
    发(b, 0x12);
    发(b, 0);
    出16(b, 0);
    出64(b, 0);
    出64(b, 0);
  }
  补到8(b);

  // Hash table: 8 buckets; each new symbol becomes its bucket's head.
  t.哈希表偏移 = b.缓长();
  constexpr int64_t 桶数 = 8;
  uint32_t 桶[桶数] = {};
  uint32_t 链[n + 1] = {};
  for (int64_t i = 0; i < n; ++i) {
    uint32_t h = 系统库哈希(动态导入名[i]) % 桶数;
    链[i + 1] = 桶[h];
    桶[h] = static_cast<uint32_t>(i + 1);
  }
  出32(b, 桶数);
  出32(b, n + 1);
  for (uint32_t v : 桶) 出32(b, v);
  for (uint32_t v : 链) 出32(b, v);
  补到8(b);

  // Relocations: symbol i into import slot i - 1, a jump-slot relocation.
  t.重定位表偏移 = b.缓长();
  for (int64_t i = 1; i <= n; ++i) {
    出64(b, ELF全局基 + 动态导入槽偏移 + (i - 1) * 8);
    出64(b, (i << 32) | 重定位类型);
    出64(b, 0);
  }
  t.重定位表长 = n * 24;
  补到8(b);
  t.动态节偏移 = b.缓长();
  return t;
}

动态ELF布局 动态ELF布局::计算(int64_t 头长, int64_t 码长, int64_t 数据长, std::optional<int64_t> 入口,
                              int64_t 缓存数) {
  constexpr int64_t 导入数 = std::size(动态导入名);
  if (8 * 缓存数 > 动态导入槽偏移 - 全局固定区长) throw 编译错误(std::string(文案::缓存越过导入槽));
  动态ELF布局 l;
  l.头长 = 头长;
  l.码长 = 码长;
  l.对齐码长 = 对齐16(码长);
  l.补齐数据长 = (数据长 + 7) & ~int64_t{7};
  l.链接表地址 = ELF装载基 + 头长 + l.对齐码长 + l.补齐数据长;
  l.表 = 建链接表();
  l.动态节长 = 16 * 动态节项数;
  const int64_t 链接表长 = l.表.动态节偏移 + l.动态节长;
  l.文件长 = 对齐4k(头长 + l.对齐码长 + l.补齐数据长 + 链接表长);
  检查ELF段长(l.文件长);
  l.入口地址 = ELF装载基 + 头长 + 入口.value_or(0);
  l.动态节文件偏移 = 头长 + l.对齐码长 + l.补齐数据长 + l.表.动态节偏移;
  l.全局区长 = 全局固定区长 + 对齐4k(8 * 缓存数);
  const int64_t 导入槽末 = 动态导入槽偏移 + 8 * 导入数 + 0x10;
  if (导入槽末 > l.全局区长) l.全局区长 = 导入槽末;
  return l;
}

PE布局 PE布局::开始(int64_t 码长, int64_t 数据长, int64_t 缓存数, std::optional<int64_t> 入口, bool 共享库) {
  PE布局 l;
  l.共享库 = 共享库;
  l.代码长 = 码长;
  l.代码文件长 = 对齐512(码长);
  l.只读长 = PE导入区长 + 数据长;
  l.只读文件长 = 对齐512(l.只读长);
  l.只读RVA = PE数据RVA(码长);
  l.数据区RVA = 对齐4k(l.只读RVA + l.只读长);
  l.数据区长 = 全局固定区长 + 对齐4k(8 * 缓存数);
  l.导出RVA = 对齐4k(l.数据区RVA + l.数据区长);
  l.入口RVA = PE代码RVA + 入口.value_or(0);
  l.只读文件偏移 = PE头区长 + l.代码文件长;
  l.导出文件偏移 = l.只读文件偏移 + l.只读文件长;
  return l;
}

void PE布局::定导出(int64_t 长) {
  导出长 = 长;
  导出文件长 = 对齐512(长);
  资源RVA = 导出RVA + 对齐4k(长);
  资源文件偏移 = 导出文件偏移 + 导出文件长;
}

void PE布局::定资源(int64_t 长) {
  资源长 = 长;
  资源文件长 = 对齐512(长);
  重定位RVA = 对齐4k(资源RVA + 长);
  重定位文件偏移 = 资源文件偏移 + 资源文件长;
}

void PE布局::定重定位(int64_t 长) {
  重定位长 = 长;
  重定位文件长 = 对齐512(长);
  映像长 = 重定位RVA + 对齐4k(长);
  文件长 = 重定位文件偏移 + 重定位文件长;
  if (映像长 > PE映像上限)
    throw 编译错误(std::string(文案::PE映像过大前) + std::to_string(映像长) + std::string(文案::PE映像过大后));
}

}  // namespace 映像
