/*
 * Turns module text into a checked record, from the parse cache when the path allows it and by
 * lexing and parsing otherwise.
 */
#include "modules/reader.h"

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/messages.h"
#include "modules/parse_cache.h"
#include "support/compile_error.h"
#include "support/files.h"

namespace 消息 = 载入消息;

namespace 骨架 {

void 检查C混写(const 模块记录& 模块, std::string_view 名) {
  if (!模块.C块.empty()) throw 编译错误(消息::使用了C(名));
  for (const 函数记录& f : 模块.函数)
    if (f.外部) throw 编译错误(消息::使用了外部(名));
}

std::unique_ptr<模块记录> _读模块文本(std::string_view 文本, const std::string& 路径) {
  const bool 可缓存 = 解析缓存_是库路径(路径);
  if (可缓存) {
    if (std::unique_ptr<模块记录> 缓存 = 解析缓存_取(文本)) {
      // The cache is looked up by text alone, so the C check is repeated under this path. 填充 is
      // not needed, as records with resources are not stored here.
      检查C混写(*缓存, 路径);
      return 缓存;
    }
  }
  std::unique_ptr<模块记录> 记录;
  try {
    词元表 词 = 词法器::词法(文本);
    记录 = std::make_unique<模块记录>(语法器::解析(词, 文本));
  } catch (const 编译错误& e) {
    throw 编译错误(消息::模块前缀(路径) + e.文本());
  }
  // Must come before 填充.
  if (可缓存 && 记录->资源.empty()) 解析缓存_存(文本, *记录);
  填充(*记录, 路径, 文本);
  检查C混写(*记录, 路径);
  return 记录;
}

std::unique_ptr<模块记录> 读模块(const std::string& 路径) {
  std::string 文本;
  try {
    文本 = 读文件(路径);
  } catch (const 编译错误& e) {
    throw 编译错误(消息::无法读取(路径) + e.文本());
  }
  return _读模块文本(文本, 路径);
}

}  // namespace 骨架
