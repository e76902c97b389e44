#include "middle/ffi.h"

#include "support/compile_error.h"

namespace FFI {

namespace {

constexpr std::string_view 名号 = "原调用签名";

[[noreturn]] void 报(int64_t 行, std::string_view 片) {
  throw 编译错误("第 " + std::to_string(行) + " 行: " + std::string(名号) + std::string(片));
}

bool 空白在(std::string_view s, size_t i, size_t& 长) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return 长 = 1, true;
  if (i + 3 <= s.size() && s.substr(i, 3) == "\xE3\x80\x80") return 长 = 3, true;  // U+3000
  return false;
}

std::string_view 修剪(std::string_view s) {
  size_t 长 = 0;
  while (!s.empty() && 空白在(s, 0, 长)) s.remove_prefix(长);
  for (bool 变 = true; 变 && !s.empty();) {
    变 = false;
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") s.remove_suffix(3), 变 = true;
    else if (空白在(s, s.size() - 1, 长) && 长 == 1) s.remove_suffix(1), 变 = true;
  }
  return s;
}

struct 类型行 {
  std::string_view 名;
  std::string_view 别[2];
};

constexpr 类型行 类型表[] = {
    {"i32", {"整数32", ""}}, {"u32", {"无符号32", ""}}, {"i64", {"整数64", "整数"}}, {"u64", {"无符号64", ""}},
    {"ptr", {"指针", ""}},   {"f32", {"单精度", ""}},   {"f64", {"双精度", "浮点"}},
};

}  // namespace

std::string 类型名(std::string_view 文, int64_t 行, bool 可空) {
  const std::string_view t = 修剪(文);
  if (t == "void" || t == "空") {
    if (!可空) 报(行, " 的参数不能是 void");
    return "void";
  }
  for (const 类型行& r : 类型表)
    if (t == r.名 || t == r.别[0] || (!r.别[1].empty() && t == r.别[1])) return std::string(r.名);
  报(行, " 不支持类型「" + std::string(t) + "」；可用 void/i32/u32/i64/u64/ptr/f32/f64");
}

签名记录 解析文本(std::string_view 原文, size_t 实参数, int64_t 行) {
  const std::string_view s = 修剪(原文);
  const size_t 开 = s.find('(');
  if (开 == std::string_view::npos || 开 == 0 || s.back() != ')') 报(行, " 格式应为「返回类型(参数类型,...)」");
  签名记录 r;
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
  if (r.类型.size() > 15) 报(行, " 最多 15 个固定参数");
  if (实参数 != r.类型.size()) 报(行, " 的实参数量与签名不符(需要 " + std::to_string(r.类型.size()) + " 个)");
  return r;
}

签名记录 解析(const 调用节点* n) {
  const int64_t 行 = n->行;
  if (n->参数.size() < 2) 报(行, " 需要地址、签名字符串和实参");
  const 节点* 签 = n->参数[1];
  if (签->种 != 节点种::STR) 报(行, " 的签名必须是字符串字面量");
  return 解析文本(签->as<字面节点>()->值, n->参数.size() - 2, 行);
}

bool 是浮点(std::string_view 类型) { return 类型 == "f32" || 类型 == "f64"; }

布局记录 布局(const 签名记录& s, std::string_view 约定) {
  static constexpr int64_t sysv[] = {7, 6, 2, 1, 8, 9}, win[] = {1, 2, 8, 9}, a64[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const bool 窗 = 约定 == "win64";
  const int64_t* 整 = 窗 ? win : 约定 == "sysv" ? sysv : a64;
  const int64_t 整数 = 窗 ? 4 : 约定 == "sysv" ? 6 : 8;
  布局记录 L;
  int64_t 栈 = 窗 ? 32 : 0, 整用 = 0, 浮用 = 0, 位次 = 0;
  for (const std::string& t : s.类型) {
    参数位置 p{t, "栈", 栈};
    if (窗) {
      if (位次 < 4) {
        if (是浮点(t)) p.类 = "浮寄", p.位 = 位次;
        else p.类 = "整寄", p.位 = 整[位次];
      } else {
        栈 += 8;
      }
    } else if (是浮点(t) && 浮用 < 8) {
      p.类 = "浮寄", p.位 = 浮用++;
    } else if (!是浮点(t) && 整用 < 整数) {
      p.类 = "整寄", p.位 = 整[整用++];
    } else {
      栈 += 8;
    }
    L.参数.push_back(std::move(p));
    ++位次;
  }
  L.栈字节 = (栈 + 15) & ~int64_t{15};
  return L;
}

}  // namespace FFI
