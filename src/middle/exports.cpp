#include "middle/exports.h"

#include <unordered_set>

#include "frontend/ast.h"
#include "modules/loader.h"
#include "support/compile_error.h"

namespace 导出 {

namespace {
std::string 行前(int 行) { return "第 " + std::to_string(行) + " 行: "; }

std::string 全替换(std::string s, std::string_view 旧, std::string_view 新) {
  for (size_t i = 0; (i = s.find(旧, i)) != std::string::npos; i += 新.size()) s.replace(i, 旧.size(), 新);
  return s;
}
}  // namespace

void 检查导出名(std::string_view 名, int 行) {
  if (名.empty() || 名.size() > 127) throw 编译错误(行前(行) + "@导出 的名字须为 1..127 字节的 ASCII 标识符");
  for (size_t i = 0; i < 名.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(名[i]);
    const bool 字母 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!字母 && !(i > 0 && c >= '0' && c <= '9'))
      throw 编译错误(行前(行) + "@导出 的名字须为 ASCII 标识符「" + std::string(名) + "」");
  }
}

std::vector<导出项> 收集导出(const std::vector<载入模块*>& 模块序, bool 共享库) {
  std::vector<导出项> 表;
  std::unordered_set<std::string> 已用{std::string(末错名)};
  for (const 载入模块* m : 模块序) {
    for (const 函数记录* f : m->函数) {
      if (!f->导出) continue;
      const int 行 = f->行;
      if (!共享库) throw 编译错误(行前(行) + "@导出 需要 --共享库/--shared");
      const std::string 名(f->导出->名);
      检查导出名(名, 行);
      if (已用.count(名)) throw 编译错误(行前(行) + "重复或保留的导出名「" + 名 + "」");
      bool 有默认 = false;
      for (const 节点* d : f->参数默认) 有默认 = 有默认 || d != nullptr;
      if (有默认 || f->变参) throw 编译错误(行前(行) + "@导出 只支持固定参数，不支持默认值或变参");
      C签名::签名 签;
      try {
        签 = C签名::解析(f->导出->签名, 行, f->参数.size() + 2);
      } catch (const 编译错误& e) {
        throw 编译错误(全替换(e.文本(), "原调用签名", "@导出"));
      }
      已用.insert(名);
      表.push_back({名, std::move(签), f, std::string(导出标前) + 名});
    }
  }
  if (共享库 && 表.empty())
    throw 编译错误("共享库至少需要一个 @导出(\"名字\", \"返回类型(参数类型,...)\") 函数");
  if (共享库) 表.push_back({std::string(末错名), std::nullopt, nullptr, std::string(末错标)});
  return 表;
}

std::string 文件名(std::string_view 路径) {
  const size_t 斜 = 路径.find_last_of("/\\");
  return std::string(斜 == std::string_view::npos ? 路径 : 路径.substr(斜 + 1));
}

int64_t 对齐(int64_t 值, int64_t 对) {
  int64_t 和;
  if (__builtin_add_overflow(值, 对, &和) || __builtin_sub_overflow(和, 1, &和)) throw 编译错误("整数溢出");
  return 和 & ~(对 - 1);
}

}  // namespace 导出
