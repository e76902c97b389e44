// The payload's value codec: canonical LEB128 varints, length-prefixed
// strings and tagged values (false, true, ZigZag integer, string, array,
// dictionary, float text), nesting at most 255 deep.
#include "modules/messages.h"
#include "modules/parse_cache.h"
#include "support/numtext.h"

namespace 消息 = 载入消息;

缓存值 缓存值::布尔值(bool b) {
  缓存值 v;
  v.种 = 布尔;
  v.真 = b;
  return v;
}
缓存值 缓存值::整数值(int64_t x) {
  缓存值 v;
  v.种 = 整数;
  v.整 = x;
  return v;
}
缓存值 缓存值::串值(std::string s) {
  缓存值 v;
  v.种 = 字符串;
  v.串 = std::move(s);
  return v;
}
缓存值 缓存值::浮点值(double x) {
  缓存值 v;
  v.种 = 浮点;
  v.浮 = x;
  return v;
}
缓存值 缓存值::数组值(std::vector<缓存值> e) {
  缓存值 v;
  v.种 = 数组;
  v.元素 = std::move(e);
  return v;
}
// Scans linearly and overwrites in place, so keys stay unique and a replaced key keeps its first
// position in the order.
void 缓存值::置(std::string 键, 缓存值 v) {
  for (auto& [k, x] : 项)
    if (k == 键) {
      x = std::move(v);
      return;
    }
  项.emplace_back(std::move(键), std::move(v));
}

// Emits seven bits per byte, lowest group first, with the high bit set on all but the last: 300
// becomes 0xAC 0x02. A negative value is taken as unsigned and needs ten bytes.
void 解析缓存_写变(字节缓冲& 缓, int64_t 值) {
  uint64_t n = static_cast<uint64_t>(值);
  while (n >= 128) {
    缓.添字节(static_cast<int64_t>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  缓.添字节(static_cast<int64_t>(n));
}

void 解析缓存_写串(字节缓冲& 缓, std::string_view 串) {
  解析缓存_写变(缓, static_cast<int64_t>(串.size()));
  缓.添串(串);
}

namespace {
constexpr int64_t 载荷上限 = 16777216;
constexpr int 深度上限 = 256;

std::string_view 类型名(缓存值::种类 k) {
  switch (k) {
    case 缓存值::空值: return "空值";
    case 缓存值::函数: return "函数";
    case 缓存值::指针: return "指针";
    case 缓存值::通道: return "通道";
    default: return "";
  }
}
}  // namespace

void 解析缓存_写值(字节缓冲& 缓, const 缓存值& v, int 深度) {
  // Runs on entry to each value, nested ones included, and measures the bytes already written. The
  // outermost call at depth 0 leaves depths 0 to 255 usable, the same range the reader accepts.
  if (深度 >= 深度上限 || 缓.缓长() > 载荷上限) throw 解析缓存错误(std::string(消息::载荷过大));
  switch (v.种) {
    case 缓存值::布尔:
      缓.添字节(v.真 ? 1 : 0);
      return;
    case 缓存值::整数:
      缓.添字节(2);
      // ZigZag keeps small negatives short: 3 becomes 6 and -3 becomes 5. The shift is done
      // unsigned because doubling a large signed value would overflow; the right shift by 63 gives
      // all ones for a negative.
      解析缓存_写变(缓, static_cast<int64_t>((static_cast<uint64_t>(v.整) << 1) ^
                                             static_cast<uint64_t>(v.整 >> 63)));
      return;
    case 缓存值::字符串:
      缓.添字节(3);
      解析缓存_写串(缓, v.串);
      return;
    case 缓存值::数组:
      缓.添字节(4);
      解析缓存_写变(缓, static_cast<int64_t>(v.元素.size()));
      for (const 缓存值& e : v.元素) 解析缓存_写值(缓, e, 深度 + 1);
      return;
    case 缓存值::字典:
      缓.添字节(5);
      解析缓存_写变(缓, static_cast<int64_t>(v.项.size()));
      for (const auto& [k, x] : v.项) {
        解析缓存_写串(缓, k);
        解析缓存_写值(缓, x, 深度 + 1);
      }
      return;
    case 缓存值::浮点:
      缓.添字节(6);
      解析缓存_写串(缓, 浮点转串(v.浮));
      return;
    default:
      throw 解析缓存错误(消息::无法序列化(类型名(v.种)));
  }
}

int64_t 解析缓存_读变(const uint8_t* 基, 读游标& 游标) {
  uint64_t r = 0;
  for (int s = 0;; s += 7) {
    if (游标.位 >= 游标.止) throw 解析缓存错误(std::string(消息::载荷截断));
    const uint8_t b = 基[游标.位++];
    // The tenth byte has room for bit 63 alone. A continuation bit also makes it greater than 1,
    // so this test ends the loop too.
    if (s == 63 && b > 1) throw 解析缓存错误(std::string(消息::变长溢出));
    r |= static_cast<uint64_t>(b & 0x7F) << s;
    if (b < 0x80) {
      // A zero last byte after others adds nothing, as in 0x80 0x00 for 0; refusing it leaves each
      // number one encoding.
      if (s > 0 && b == 0) throw 解析缓存错误(std::string(消息::变长非规范));
      return static_cast<int64_t>(r);
    }
  }
}

std::string 解析缓存_读串(const uint8_t* 基, 读游标& 游标) {
  const int64_t n = 解析缓存_读变(基, 游标);
  const int64_t 起 = 游标.位;
  // A varint with bit 63 set arrives here negative. Comparing with the bytes left avoids overflow
  // in 起 + n.
  if (n < 0 || n > 游标.止 - 起) throw 解析缓存错误(std::string(消息::串越界));
  游标.位 = 起 + n;
  return std::string(reinterpret_cast<const char*>(基 + 起), static_cast<size_t>(n));
}

缓存值 解析缓存_读值(const uint8_t* 基, 读游标& 游标, int 深度) {
  if (深度 >= 深度上限) throw 解析缓存错误(std::string(消息::嵌套过深));
  if (游标.位 >= 游标.止) throw 解析缓存错误(std::string(消息::载荷截断));
  const int 标记 = 基[游标.位++];
  switch (标记) {
    case 0: return 缓存值::布尔值(false);
    case 1: return 缓存值::布尔值(true);
    case 2: {
      const uint64_t z = static_cast<uint64_t>(解析缓存_读变(基, 游标));
      const uint64_t h = z >> 1;
      // Undoes the ZigZag step: 5 gives h = 2 and so -3. Since h is at most 2^63 - 1, the lowest
      // int64_t is reached without overflow.
      return 缓存值::整数值((z & 1) ? -static_cast<int64_t>(h) - 1 : static_cast<int64_t>(h));
    }
    case 3: return 缓存值::串值(解析缓存_读串(基, 游标));
    case 4: {
      const int64_t n = 解析缓存_读变(基, 游标);
      // An element takes at least one byte, so a count above the bytes left cannot be met. This
      // also bounds the reserve below.
      if (n < 0 || n > 游标.止 - 游标.位) throw 解析缓存错误(std::string(消息::数组长度异常));
      缓存值 v = 缓存值::数组值({});
      v.元素.reserve(static_cast<size_t>(n));
      for (int64_t i = 0; i < n; ++i) v.元素.push_back(解析缓存_读值(基, 游标, 深度 + 1));
      return v;
    }
    case 5: {
      const int64_t n = 解析缓存_读变(基, 游标);
      if (n < 0 || n > 游标.止 - 游标.位) throw 解析缓存错误(std::string(消息::字典长度异常));
      缓存值 v;
      v.种 = 缓存值::字典;
      for (int64_t i = 0; i < n; ++i) {
        std::string k = 解析缓存_读串(基, 游标);
        缓存值 x = 解析缓存_读值(基, 游标, 深度 + 1);
        // A key repeated in the payload keeps its first position and takes the last value.
        v.置(std::move(k), std::move(x));
      }
      return v;
    }
    case 6: {
      std::string t = 解析缓存_读串(基, 游标);
      std::optional<double> d = 串转浮点(t);
      if (!d) throw 解析缓存错误(消息::无法转浮点(t));
      return 缓存值::浮点值(*d);
    }
    default: throw 解析缓存错误(消息::未知标记(标记));
  }
}
