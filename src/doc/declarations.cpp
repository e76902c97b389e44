// Declaration recognition: the line a doc block documents, its kind and
// its declared name, read from plain text.
#include "doc/doc.h"
#include "support/utf8.h"

namespace 文档生成 {
namespace {
// Finds the line that follows a doc block and reads its kind and name by matching keywords,
// without parsing the language. 找声明 walks down the lines and strips annotations in place, so the
// caller's lines may change. 声明种类 then classifies the trimmed line, and 声明名 takes that kind to
// choose how the name is cut out.
bool 是空格或制表(char c) { return c == ' ' || c == '\t'; }

// The line begins with the word and a blank follows it.
bool 词后有空(std::string_view t, std::string_view 词) {
  return t.size() > 词.size() && t.starts_with(词) && 是空格或制表(t[词.size()]);
}

// Leading whitespace of the element, then the trimmed text after the
// annotation word.
std::string 去注解(const std::string& 元素, std::string_view t, std::string_view 词) {
  // Pointer subtraction gives the indentation length, so t must be a view into 元素 itself, not into
  // a copy.
  const std::size_t 前 = static_cast<std::size_t>(t.data() - 元素.data());
  std::string r = 元素.substr(0, 前);
  r += 去空白(t.substr(词.size()));
  return r;
}

std::string 去词截名(std::string_view 行, std::size_t 字节) {
  return 截名(去空白(行.substr(字节)));
}
}  // namespace

声明结果 找声明(std::vector<std::string>& 行们, std::size_t 起) {
  声明结果 r;
  std::size_t i = 起;
  while (i < 行们.size()) {
    const std::string_view t = 去空白(行们[i]);
    if (t.empty() || t.starts_with("//")) {
      ++i;
      continue;
    }
    if (t == "@私有" || t == "@private") {
      r.私有 = true;
      ++i;
      continue;
    }
    if (t == "@公共" || t == "@public") {
      ++i;
      continue;
    }
    if (t.starts_with("@私有") || t.starts_with("@private")) {
      const std::string_view 词 = t.starts_with("@private") ? "@private" : "@私有";
      if (词后有空(t, 词)) {
        r.私有 = true;
        // The index stays put, so the rewritten line is examined again: "  @私有 函数 甲()" becomes "
        // 函数 甲()" and is then found as the declaration. Each pass removes one annotation word, so
        // the loop ends.
        行们[i] = 去注解(行们[i], t, 词);
        continue;
      }
    }
    if (t.starts_with("@公共") || t.starts_with("@public")) {
      const std::string_view 词 = t.starts_with("@public") ? "@public" : "@公共";
      if (词后有空(t, 词)) {
        行们[i] = 去注解(行们[i], t, 词);
        continue;
      }
    }
    if (t.starts_with("@类方法") || t.starts_with("@类函数")) {
      ++i;
      continue;
    }
    // A second doc block before any declaration means the first one documents none.
    if (是文档头(t)) return {-1, r.私有};
    r.行 = static_cast<long long>(i);
    return r;
  }
  r.行 = -1;
  return r;
}

std::string 声明种类(std::string_view 行, long long 缩进, std::string_view 类名) {
  if (词后有空(行, "函数") || 词后有空(行, "func")) {
    // Inside a class, indentation alone makes a function a method; at column 0 it is a plain
    // function even when 类名 is set.
    if (!类名.empty() && 缩进 > 0) return 函数名(行) == "初始化" ? "初始化" : "方法";
    return "函数";
  }
  if (词后有空(行, "类")) return "类";
  if (词后有空(行, "结构体") || 词后有空(行, "struct")) return "结构体";
  if (词后有空(行, "接口")) return "接口";
  return "";
}

std::string 函数名(std::string_view 行) {
  std::string_view t = 行;
  if (t.starts_with("函数"))
    t = 去空白(t.substr(std::string_view("函数").size()));
  else if (t.starts_with("func"))
    t = 去空白(t.substr(4));
  // The parenthesis is cut first so that colons in the parameters can't be mistaken for the one
  // before the name: "函数 整数: 加(a: 整数)" gives "整数: 加", then "加".
  if (const std::size_t p = t.find('('); p != std::string_view::npos) t = t.substr(0, p);
  if (const std::size_t p = t.find(':'); p != std::string_view::npos) t = 去空白(t.substr(p + 1));
  return std::string(去空白(t));
}

std::string 声明名(std::string_view 行, std::string_view 种类) {
  if (种类 == "函数" || 种类 == "方法" || 种类 == "初始化") return 函数名(行);
  // Chinese keywords are skipped by character count (类 1, 结构体 3, 接口 2), "struct" by its 6 bytes.
  if (种类 == "类") return 去词截名(行, 码点偏移(行, 1));
  if (种类 == "结构体")
    return 行.starts_with("struct") ? 去词截名(行, 6) : 去词截名(行, 码点偏移(行, 3));
  if (种类 == "接口") return 去词截名(行, 码点偏移(行, 2));
  return "";
}

}  // namespace 文档生成
