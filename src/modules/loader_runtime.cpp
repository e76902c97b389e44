// The runtime module "#原生运行时" and the TLS module "#TLS运行时" (the
// standard library's TLS or a stub of the same five functions).
#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/loader.h"
#include "modules/messages.h"
#include "modules/parse_cache.h"
#include "modules/reader.h"
#include "modules/resolve.h"
#include "modules/runtime_shards.h"
#include "modules/stdlib_index.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"

namespace 消息 = 载入消息;

namespace {

bool 是类方法赋值(const 节点* s) {
  return s->种 == 节点种::IDXASSIGN && s->as<索引赋值节点>()->类方法赋值;
}

}  // namespace

namespace 骨架 {

const std::string_view TLS桩文本 =
    "函数 客户端握手(fd, 主机, 信任库)\n"
    "    原错误(\"运行时错误:HTTPS 未启用\")\n"
    "函数 客户端握手12(fd, 主机, 信任库, 回退 = 假)\n"
    "    原错误(\"运行时错误:HTTPS 未启用\")\n"
    "函数 发送应用数据(会话, 数据)\n"
    "    原错误(\"运行时错误:HTTPS 未启用\")\n"
    "函数 接收全部(会话)\n"
    "    原错误(\"运行时错误:HTTPS 未启用\")\n"
    "函数 接收一段(会话)\n"
    "    原错误(\"运行时错误:HTTPS 未启用\")\n";

void _登记运行时静态函数(载入模块& 模块) {
  for (节点* 句 : 模块.语句) {
    if (句->种 != 节点种::IDXASSIGN) continue;
    const auto* s = 句->as<索引赋值节点>();
    if (!s->静态方法 || !s->cond || s->cond->种 != 节点种::MEMBER) continue;
    const auto* 目标 = s->cond->as<成员节点>();
    const 节点* 类式 = 目标->init;
    if (!类式 || 类式->种 != 节点种::IDENT || 类式->as<字面节点>()->值 != "原生运行时") continue;
    if (!s->init || s->init->种 != 节点种::LAMBDA) continue;
    const auto* 函 = s->init->as<箭头节点>();
    节点池& 池 = *模块.源->池;
    函数记录 f;
    f.名 = 池.存("#运行时静态.", 目标->名);
    f.模块 = 模块.名;
    f.行 = 函->行;
    f.参数 = 函->参数;
    f.参数类型 = 函->参数类型;
    f.参数默认 = 池.列自(std::vector<节点*>(f.参数.size(), nullptr));
    f.返回类型 = 函->返回类型.value_or(文本{});
    f.变参 = 函->变参;
    f.变参元素类型 = 函->变参元素类型;
    if (函->init && 函->init->种 == 节点种::BLOCK) {
      // a block still encoded is read when the function is generated
      auto 留 = 模块.源->延迟块.find(函->init);
      if (留 != 模块.源->延迟块.end()) f.延迟_ = 留->second;
      else f.体() = 函->init->as<块节点>()->body;
    }
    f.私有 = true;
    模块.合成函数.push_back(std::move(f));
    模块.函数表.置(模块.合成函数.back().名, &模块.合成函数.back());
  }
}

}  // namespace 骨架

载入模块& 模块载入器::载入运行时() {
  const std::string 盘路径 = 骨架::找运行时(目标);
  std::string 源码;
  if (!盘路径.empty()) 源码 = 读文件(盘路径);
  const std::string& 内嵌 = 原生运行时文本();
  if (源码 == 内嵌) return 载入运行时文本(内嵌, 盘路径, 盘路径);
  if (!盘路径.empty() && !源码.empty()) 写警告(消息::运行时源不一致(盘路径));
  return 载入运行时文本(内嵌, 盘路径, "#内嵌/原生运行时.tk");
}

载入模块& 模块载入器::载入运行时文本(std::string_view 源码, const std::string& 路径,
                                       const std::string& 调试路径) {
  // The job count is read whether or not the parse cache holds the record,
  // so a TKC_COMPILE_JOBS that is not an integer fails every compile alike.
  运行时分片::并行数();
  std::shared_ptr<模块记录> 记录;
  if (运行时预备 && 运行时预备->文本().data() == 源码.data() && 运行时预备->文本().size() == 源码.size()) {
    bool 来自缓存 = false;
    std::unique_ptr<运行时分片::预备> 预 = std::move(运行时预备);
    记录 = 预->取(来自缓存);
    if (!来自缓存) 解析缓存_存(源码, *记录);
  } else {
    记录 = 解析缓存_取(源码, true);
  }
  if (!记录) {
    // One whole-text parse, or the segments on threads when sharding is
    // asked for: marker lines are comments, and every segment keeps the line
    // numbers of the whole text.
    记录 = std::make_shared<模块记录>(运行时分片::解析(源码));
    解析缓存_存(源码, *记录);
  }
  if (!记录->引入.empty()) throw 编译错误(std::string(消息::运行时不允许引入));
  for (const 节点* s : 记录->语句)
    if (!是类方法赋值(s)) throw 编译错误(std::string(消息::运行时只允许函数));
  载入模块& m = 新模块("#原生运行时", 路径);
  m.调试路径 = 调试路径;
  填入(m, 记录, false);
  装函数表(m);
  骨架::_登记运行时静态函数(m);
  装结构体表(m);
  装接口表(m);
  模块表.置(m.名, &m);
  return m;
}

载入模块& 模块载入器::载入TLS模块(std::string_view 源码, const std::string& 路径) {
  std::shared_ptr<模块记录> 记录 = 骨架::_读模块文本(源码, 路径);
  if (!记录->引入.empty()) throw 编译错误(std::string(消息::TLS不允许引入));
  for (const 节点* s : 记录->语句)
    if (!是类方法赋值(s)) throw 编译错误(std::string(消息::TLS只能函数));
  载入模块& m = 新模块("#TLS运行时", 路径);
  m.标准库 = true;
  填入(m, 记录, false);
  装载表(m);
  模块表.置(m.名, &m);
  return m;
}

载入模块& 模块载入器::载入TLS运行时() {
  for (const std::string& c : 骨架::_标准库候选("TLS.tk"))
    if (文件存在(c)) return 载入TLS模块(读文件(c), c);
  const std::string_view 内嵌 = 标准库文本("TLS");
  if (内嵌.empty()) throw 编译错误(std::string(消息::找不到TLS));
  return 载入TLS模块(内嵌, "#内嵌/标准库/TLS.tk");
}

载入模块& 模块载入器::载入TLS桩() { return 载入TLS模块(骨架::TLS桩文本, "#内置/TLS桩.tk"); }

bool 模块载入器::需要HTTPS(bool 用到HTTPS) { return 用到HTTPS && 环境值("TKC_MINIMAL_HTTP") != "1"; }

载入模块& 模块载入器::载入TLS(bool 用到HTTPS) {
  载入模块& m = 需要HTTPS(用到HTTPS) ? 载入TLS运行时() : 载入TLS桩();
  if (载入模块* const* 运行时 = 模块表.找("#原生运行时")) (*运行时)->别名.置("TLS", m.名);
  return m;
}
