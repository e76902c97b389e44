#include "middle/c_signature.h"

#include "support/compile_error.h"

namespace C签名 {

namespace {

std::string_view 修剪(std::string_view s) {
  auto 空白头 = [](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(t[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (t.size() >= 3 && t.substr(0, 3) == "\u3000") return 3;
    return 0;
  };
  auto 空白尾 = [](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(t.back());
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (t.size() >= 3 && t.substr(t.size() - 3) == "\u3000") return 3;
    return 0;
  };
  for (size_t n; (n = 空白头(s)) != 0;) s.remove_prefix(n);
  for (size_t n; (n = 空白尾(s)) != 0;) s.remove_suffix(n);
  return s;
}

[[noreturn]] void 错(int 行, std::string_view 余) {
  throw 编译错误("第 " + std::to_string(行) + " 行: 原调用签名 " + std::string(余));
}

}  // namespace

std::string 类型名(std::string_view 文本, int 行, bool 可空) {
  const std::string_view t = 修剪(文本);
  if (t == "void" || t == "空") {
    if (可空) return "void";
    错(行, "的参数不能是 void");
  }
  struct 行项 {
    std::string_view 名, 甲, 乙;
  };
  static constexpr 行项 表[] = {
      {"i32", "整数32", ""}, {"u32", "无符号32", ""}, {"i64", "整数64", "整数"}, {"u64", "无符号64", ""},
      {"ptr", "指针", ""},   {"f32", "单精度", ""},   {"f64", "双精度", "浮点"},
  };
  for (const 行项& r : 表)
    if (t == r.名 || t == r.甲 || (!r.乙.empty() && t == r.乙)) return std::string(r.名);
  错(行, "不支持类型「" + std::string(t) + "」；可用 void/i32/u32/i64/u64/ptr/f32/f64");
}

签名 解析(std::string_view 文本, int 行, size_t 节点数, bool 有字面) {
  if (节点数 < 2) 错(行, "需要地址、签名字符串和实参");
  if (!有字面) 错(行, "的签名必须是字符串字面量");
  const std::string_view s = 修剪(文本);
  const size_t 开 = s.find('(');
  if (开 == std::string_view::npos || 开 == 0 || s.back() != ')') 错(行, "格式应为「返回类型(参数类型,...)」");
  签名 r;
  r.返回 = 类型名(s.substr(0, 开), 行, true);
  const std::string_view 表 = 修剪(s.substr(开 + 1, s.size() - 开 - 2));
  if (!表.empty()) {
    size_t 起 = 0;
    for (;;) {
      const size_t 逗 = 表.find(',', 起);
      r.类型.push_back(类型名(表.substr(起, 逗 == std::string_view::npos ? 表.npos : 逗 - 起), 行, false));
      if (逗 == std::string_view::npos) break;
      起 = 逗 + 1;
    }
  }
  if (r.类型.size() > 15) 错(行, "最多 15 个固定参数");
  if (节点数 != r.类型.size() + 2)
    错(行, "的实参数量与签名不符(需要 " + std::to_string(r.类型.size()) + " 个)");
  return r;
}

bool 是浮点(std::string_view 类型) { return 类型 == "f32" || 类型 == "f64"; }

参数布局 布局(const 签名& 签, std::string_view 约定) {
  static constexpr int sysv整[] = {7, 6, 2, 1, 8, 9};
  static constexpr int win整[] = {1, 2, 8, 9};
  static constexpr int a64整[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const bool win = 约定 == "win64";
  const int* 整表 = win ? win整 : 约定 == "sysv" ? sysv整 : a64整;
  const int 整数 = win ? 4 : 约定 == "sysv" ? 6 : 8;
  参数布局 l;
  int 栈 = win ? 32 : 0, 整 = 0, 浮 = 0, 位置 = 0;
  for (const std::string& t : 签.类型) {
    参数位 p{t, 位置类::栈, 栈};
    if (win) {
      if (位置 < 4) {
        p.类 = 是浮点(t) ? 位置类::浮寄 : 位置类::整寄;
        p.位 = 是浮点(t) ? 位置 : 整表[位置];
      } else {
        栈 += 8;
      }
    } else if (是浮点(t) && 浮 < 8) {
      p.类 = 位置类::浮寄, p.位 = 浮++;
    } else if (!是浮点(t) && 整 < 整数) {
      p.类 = 位置类::整寄, p.位 = 整表[整++];
    } else {
      栈 += 8;
    }
    l.参数.push_back(std::move(p));
    ++位置;
  }
  l.栈字节 = (栈 + 15) & ~15;
  return l;
}

}  // namespace C签名
