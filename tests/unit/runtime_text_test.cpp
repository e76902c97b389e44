// The runtime text: its files join into one text that lexes, and the global
// slots and record offsets it uses agree with the ABI header.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/abi.h"
#include "frontend/lexer.h"
#include "support/compile_error.h"
#include "support/embedded.h"

#if __has_include("frontend/parser.h")
#include "frontend/parser.h"
#define TOVIK_HAVE_PARSER 1
#endif

using namespace 生成abi;

namespace {

constexpr std::string_view 分片标记 = "/*#tkrt-shard-boundary#*/";

std::vector<const 嵌入文本*> 运行时文件() {
  std::vector<const 嵌入文本*> 文件;
  for (const auto& t : 嵌入文本列表())
    if (t.路径.starts_with("runtime/") && t.路径.ends_with(".tk")) 文件.push_back(&t);
  return 文件;
}

// The files in name order with the marker line between consecutive ones.
std::string 合并文本() {
  std::string 全;
  for (const 嵌入文本* f : 运行时文件()) {
    if (!全.empty()) {
      全 += 分片标记;
      全 += '\n';
    }
    全 += f->内容;
  }
  return 全;
}

std::vector<std::string_view> 行们(std::string_view s) {
  std::vector<std::string_view> 出;
  size_t 起 = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '\n') {
      出.push_back(s.substr(起, i - 起));
      起 = i + 1;
    }
  return 出;
}

// What one function of the text uses: every integer literal (a minus right
// after "(" or "," counts as the literal's sign) and the offsets it adds to
// the global base.
struct 函数用量 {
  std::multiset<int64_t> 数;
  std::vector<int64_t> 全局偏;
};

bool 是词(const 词元& t, std::string_view 名) { return t.种 == 词种::IDENT && t.值 == 名; }

std::map<std::string, 函数用量> 按函数分析(const 词元表& 词) {
  std::map<std::string, 函数用量> 表;
  int 深 = 0;
  bool 类函数 = false;
  函数用量* 当前 = nullptr;
  std::set<std::string> 基名;  // locals bound to 原全局基()
  auto 是基 = [&](size_t i, size_t& 下) {
    if (是词(词[i], "原全局基") && 词[i + 1].种 == 词种::LP && 词[i + 2].种 == 词种::RP) {
      下 = i + 3;
      return true;
    }
    if (词[i].种 == 词种::IDENT && 基名.count(std::string(词[i].值))) {
      下 = i + 1;
      return true;
    }
    return false;
  };
  for (size_t i = 0; i + 3 < 词.size(); ++i) {
    const 词元& t = 词[i];
    if (t.种 == 词种::INDENT) ++深;
    if (t.种 == 词种::DEDENT) --深;
    if (深 == 0 && t.种 == 词种::AT && 是词(词[i + 1], "类函数")) 类函数 = true;
    if (深 == 0 && t.种 == 词种::KW_FUNC && 词[i + 1].种 == 词种::IDENT) {
      std::string 名 = (类函数 ? "原生运行时." : "") + std::string(词[i + 1].值);
      EXPECT_EQ(表.count(名), 0u) << "declared twice: " << 名;
      当前 = &表[名];
      类函数 = false;
      基名.clear();
      continue;
    }
    if (!当前) continue;
    if (t.种 == 词种::INT) {
      int64_t v = std::stoll(std::string(t.值));
      bool 负 = i >= 2 && 词[i - 1].种 == 词种::OP_MINUS &&
               (词[i - 2].种 == 词种::LP || 词[i - 2].种 == 词种::COMMA);
      当前->数.insert(负 ? -v : v);
    }
    // 「g = 原全局基()」 alone; a local bound to the base plus a computed offset is no base.
    if (t.种 == 词种::IDENT && 词[i + 1].种 == 词种::OP_ASSIGN && 是词(词[i + 2], "原全局基") &&
        i + 5 < 词.size() && 词[i + 5].种 == 词种::NL)
      基名.insert(std::string(t.值));
    // 原读64(基, N) and its kin; 基 + N anywhere.
    size_t 下 = 0;
    if ((是词(t, "原读64") || 是词(t, "原写64") || 是词(t, "原读8") || 是词(t, "原写8")) &&
        词[i + 1].种 == 词种::LP && 是基(i + 2, 下) && 词[下].种 == 词种::COMMA &&
        词[下 + 1].种 == 词种::INT)
      当前->全局偏.push_back(std::stoll(std::string(词[下 + 1].值)));
    if ((t.种 == 词种::LP || t.种 == 词种::COMMA || t.种 == 词种::OP_ASSIGN) && 是基(i + 1, 下) &&
        词[下].种 == 词种::OP_PLUS && 词[下 + 1].种 == 词种::INT)
      当前->全局偏.push_back(std::stoll(std::string(词[下 + 1].值)));
    // A handle word passed by its offset: 原生_控制台写(N, s).
    if (是词(t, "原生_控制台写") && 词[i + 1].种 == 词种::LP && 词[i + 2].种 == 词种::INT)
      当前->全局偏.push_back(std::stoll(std::string(词[i + 2].值)));
    // The exception-state words: 原生_异常字址(coroutine offset, global offset).
    if (是词(t, "原生_异常字址") && 词[i + 1].种 == 词种::LP && 词[i + 2].种 == 词种::INT &&
        词[i + 3].种 == 词种::COMMA)
      当前->全局偏.push_back(std::stoll(std::string(词[i + 4].值)));
  }
  return 表;
}

const std::map<std::string, 函数用量>& 用量() {
  static const std::map<std::string, 函数用量> 表 = 按函数分析(词法器::词法(合并文本()));
  return 表;
}

// Raw primitives and builtins of the language the text calls.
const std::set<std::string> 原语 = {
    "原分配", "原读64", "原写64", "原读8", "原写8", "原拷贝", "原错误", "原载荷", "原标签",
    "原全局基", "原帧指针", "原栈指针", "原线程取", "原线程存", "原设线程基", "原无符号右移",
    "原无符号除", "原无符号余", "原Win", "原Win调用1", "原Win调用4", "原Win线程参数", "原Win栈顶", "原系统", "原写",
    "原是Windows", "原是ARM64", "原是共享库", "原需调度", "原库中止", "原库模板初始化", "原库用户初始化",
    "原库调用目标", "原库写错误", "转浮点", "原比较交换64", "原原子交换64",
    "原原子加64", "原原子读64", "原原子写64", "原暂停", "原切换", "原协程入口", "原错址", "原克隆", "原加", "原减",
    "原乘", "原乘高64", "原乘低64", "原无符号比", "原DLL函数", "类型", "长度",
    // file primitives of the operating-system layer
    "原打开", "原读", "原定位", "原关闭", "原删除", "原建目录", "原宽串", "原窄串", "原命令行", "原调用指针",
    // socket primitives and the builtins the network client is written with
    "原初始化网络", "原网读", "原网写", "转字符串", "转整数", "子串", "查找", "分割", "替换", "去空白", "转小写",
    "字节数组", "追加", "包含", "键", "值", "拼串", "抛出", "原生TLS支持", "内置CA证书"};
// Functions outside the text: the TLS module (or its stub) under the alias TLS.
const std::set<std::string> 后续提供 = {"客户端握手", "客户端握手12", "发送应用数据", "接收全部", "接收一段"};

struct 调用 {
  std::string 名;  // "原生运行时.X" for a qualified call
  int 行;
  bool 守护;  // inside 「如果 原需调度():」
};

// The calls each function of the text makes, in order; a call of one of the
// function's parameters (a function value) is not a call by name.
std::map<std::string, std::vector<调用>> 按函数调用(const 词元表& 词) {
  std::map<std::string, std::vector<调用>> 图;
  std::vector<调用>* 当前 = nullptr;
  std::set<std::string_view> 参名;
  int 深 = 0;
  bool 类函数 = false, 待守护 = false;
  std::vector<int> 守护深;  // block depths opened by a scheduler-only branch
  for (size_t i = 0; i + 3 < 词.size(); ++i) {
    const 词元& t = 词[i];
    if (t.种 == 词种::INDENT) {
      ++深;
      if (待守护) 守护深.push_back(深);
      待守护 = false;
    }
    if (t.种 == 词种::DEDENT) {
      while (!守护深.empty() && 守护深.back() >= 深) 守护深.pop_back();
      --深;
    }
    if (深 == 0 && t.种 == 词种::AT && 是词(词[i + 1], "类函数")) 类函数 = true;
    if (深 == 0 && t.种 == 词种::KW_FUNC && 词[i + 1].种 == 词种::IDENT) {
      当前 = &图[(类函数 ? "原生运行时." : "") + std::string(词[i + 1].值)];
      类函数 = false;
      参名.clear();
      for (size_t j = i + 3; j < 词.size() && 词[j].种 != 词种::RP; ++j)
        if (词[j].种 == 词种::IDENT && (词[j - 1].种 == 词种::LP || 词[j - 1].种 == 词种::COMMA))
          参名.insert(词[j].值);
      ++i;
      continue;
    }
    if (!当前) continue;
    if ((t.种 == 词种::KW_IF || t.种 == 词种::KW_ELIF) && 是词(词[i + 1], "原需调度")) 待守护 = true;
    if (t.种 != 词种::IDENT || 词[i + 1].种 != 词种::LP || 词[i - 1].种 == 词种::AT) continue;
    if (词[i - 1].种 != 词种::DOT && 参名.count(t.值)) continue;
    bool 限定 = 词[i - 1].种 == 词种::DOT && 是词(词[i - 2], "原生运行时");
    当前->push_back({(限定 ? "原生运行时." : "") + std::string(t.值), t.行, !守护深.empty()});
  }
  return 图;
}

const std::map<std::string, std::vector<调用>>& 调用图() {
  static const std::map<std::string, std::vector<调用>> 图 = 按函数调用(词法器::词法(合并文本()));
  return 图;
}

}  // namespace

TEST(RuntimeText, FilesJoinWithMarkerLinesAndLex) {
  auto 文件 = 运行时文件();
  ASSERT_GE(文件.size(), 2u);
  for (const 嵌入文本* f : 文件) {
    EXPECT_TRUE(f->内容.ends_with("\n")) << f->路径;
    EXPECT_EQ(f->内容.find('\r'), std::string_view::npos) << f->路径;
  }
  std::string 全 = 合并文本();
  EXPECT_TRUE(全.starts_with("# 原生运行时\n#\n# 本文与每个用户程序一同编译"));
  size_t 标记行 = 0;
  for (std::string_view 行 : 行们(全)) {
    if (行 == 分片标记) ++标记行;
    else EXPECT_FALSE(行.starts_with(分片标记)) << 行;
  }
  EXPECT_EQ(标记行, 文件.size() - 1);

  词元表 词;
  try {
    词 = 词法器::词法(全);
  } catch (const 编译错误& e) {
    FAIL() << e.文本();
  }
  EXPECT_EQ(词.back().种, 词种::EOF_);
  // Only functions, the runtime class and class-function annotations at the top.
  int 深 = 0;
  for (size_t i = 0; i < 词.size(); ++i) {
    if (词[i].种 == 词种::INDENT) ++深;
    if (词[i].种 == 词种::DEDENT) --深;
    if (深 != 0 || (i > 0 && 词[i - 1].种 != 词种::NL && 词[i - 1].种 != 词种::DEDENT)) continue;
    const 词元& t = 词[i];
    bool 允许 = t.种 == 词种::KW_FUNC || t.种 == 词种::NL || t.种 == 词种::EOF_ ||
               t.种 == 词种::DEDENT || (t.种 == 词种::AT && 是词(词[i + 1], "类函数")) ||
               (是词(t, "类") && 是词(词[i + 1], "原生运行时"));
    EXPECT_TRUE(允许) << "line " << t.行 << ": " << 词法器::描述(t);
  }
}

TEST(RuntimeText, GlobalSlotsAreTheHeaderSlots) {
  std::set<int64_t> 已知(std::begin(运行时全局槽), std::end(运行时全局槽));
  std::set<int64_t> 用到;
  for (const auto& [名, 用] : 用量())
    for (int64_t 偏 : 用.全局偏) {
      EXPECT_TRUE(已知.count(偏)) << 名 << " uses global offset 0x" << std::hex << 偏;
      用到.insert(偏);
    }
  for (int64_t 偏 : 已知) EXPECT_TRUE(用到.count(偏)) << "unused slot 0x" << std::hex << 偏;
}

namespace {
// A hash constant as the text writes it: the same 64 bits, signed.
constexpr int64_t 哈希常数(uint64_t v) { return static_cast<int64_t>(v); }
}  // namespace

// The record offsets each function must use; a changed layout in the header
// or a slip in the text shows up here.
TEST(RuntimeText, FunctionsUseTheHeaderLayouts) {
  const std::map<std::string, std::vector<int64_t>> 期望 = {
      {"原生_串新建", {串_字节数, 串_码点数, 串_字节}},
      {"原生_串连接",
       {绳节点长, 串_扁平上限, 绳_左, 绳_右, 串_码点数, 串_字节, 续写区_标志, 续写区_容量, 续写片上限}},
      {"原生_串扁平", {串_码点数, 串_字节}},
      {"原生_绳写入", {绳_左, 绳_右, 串_字节, 续写区_标志}},
      {"原生_续写区新建", {续写区_标志, 续写区_容量, 续写区最大容量, 串_字节}},
      {"原生_绳续写", {绳_左, 绳_右, 续写区_标志, 续写区_容量, 续写区最大容量, 续写片上限, 串_字节}},
      {"原生_串长度", {串_码点数}},
      {"原生_数组新建", {数组对象长, 数组最小容量, 数组_容量, 数组_缓冲}},
      {"原生_数组追加", {数组_长度, 数组_容量, 数组_缓冲, 数组最小容量}},
      {"原生_数组弹出", {数组_长度, 数组_缓冲}},
      {"原生_字典分配", {字典对象长, 字典_容量, 字典_条目, 字典条目长}},
      {"原生_字典新建", {字典新建最小容量}},
      {"原生_实例新建", {实例无索引上限}},
      {"原生_串哈希", {哈希常数(键哈希_起始), 哈希常数(键哈希_乘数), 哈希常数(键哈希_混合乘), 串_字节}},
      {"原生_字典哈希", {哈希常数(键哈希_乘数), 标_整数, 标_布尔, 标_串, 标_浮点}},
      {"原生_字典重排",
       {字典_容量, 字典最小槽数, 字典_索引, 字典_槽数, 字典_条目, 字典条目长, ~字典槽_条目掩}},
      {"原生_字典找位H",
       {字典_条目数, 字典_条目, 字典_索引, 字典_槽数, 字典条目长, 字典槽_条目掩, ~字典槽_条目掩}},
      {"原生_字典设H",
       {字典_条目数, 字典_容量, 字典_条目, 字典_索引, 字典_槽数, 字典条目长, 字典条目_值,
        字典条目_值 + 8, 实例无索引上限, ~字典槽_条目掩}},
      {"原生_字典取值", {字典_条目数, 字典_原型指针}},
      {"原生_字典取值H", {字典_条目, 字典条目长, 字典条目_值, 字典_原型指针}},
      {"原生_字典取常量缓存",
       {缓存_条目号, 缓存_所在, 字典_原型指针, 字典_索引, 字典_槽数, 字典_条目数, 字典_条目, 字典条目长,
        字典条目_值, 标_串}},
      {"原生_字典包含", {字典_条目数, 字典_原型指针}},
      {"原生_字典删除", {字典_条目数, 字典_条目, 字典_索引, 字典_槽数, 字典条目长, 字典槽_条目掩}},
      {"原生_继承一", {字典新建最小容量, 字典_原型指针, 标_字典}},
      {"原生_继承", {字典_原型指针, 字典_条目, 字典条目长, 字典条目_值, 标_字典}},
      {"原生_深等", {数组_缓冲, 字典_条目, 字典条目长, 字典条目_值}},
      {"原生_字典键", {字典_条目数, 字典_条目, 字典条目长}},
      {"原生_字典值", {字典_条目数, 字典_条目, 字典条目长}},
      {"原生运行时.原生_字典转串", {字典_原型指针}},
      {"原生运行时.原生_值转串内", {函数值_显示名}},
      {"原生_异常头取", {协程_异常头, 全局_处理链头}},
      {"原生_异常头设", {协程_异常头, 全局_处理链头}},
      {"原生_异常值设", {协程_异常标, 协程_异常载, 全局_异常标, 全局_异常载}},
      {"原生_异常取标", {协程_异常标, 全局_异常标}},
      {"原生_异常取载", {协程_异常载, 全局_异常载}},
      {"原生_异常字址", {工作者_当前协程, 全局_线程字就绪}},
      {"原生_捕获址", {协程_栈顶, 栈顶捕获偏, 全局_后备捕获区, 协程_捕获已用}},
      {"原生_跟踪行取", {帧_魔数, 帧_当前行}},
      {"原生_跟踪打印", {帧_魔数, 帧_当前行, 帧_说明, 捕获最多帧}},
      {"原生_捕获记",
       {帧_魔数, 帧_当前行, 帧_说明, 捕获最多帧, 捕获_行, 捕获_帧数, 捕获_省略数, 捕获_有效, 捕获_标签,
        捕获_载荷, 捕获_重抛, 捕获_帧表, 捕获_帧表 + 8}},
      {"原生_捕获匹配", {捕获_有效, 捕获_标签, 捕获_载荷, 捕获_重抛}},
      {"原生_捕获打印", {捕获_帧数, 捕获_省略数, 捕获_帧表, 捕获_帧表 + 8}},
      {"原生_捕获复制", {捕获区长}},
      {"原生_异常消息", {字典_条目数, 字典_条目, 字典条目长, 字典_原型指针}},
      {"原生_写错误字节", {全局_后备错误字节, 全局_线程字就绪, 工作者_错误字节}},
      {"原生_主栈启动",
       {协程记录长, 主栈长, 协程_栈底, 协程_栈顶, 协程_栈长, 协程_状态, 协程_栈登记, 协程_保护线, 栈保护余量,
        协程_优先级, 栈顶留空, 捕获区让出, 工作者记录长, 工作者_当前协程, 工作者_栈限, 工作者_线程块, 工作者_状态, 工作者_启动优先级, 线程块长,
        全局_协程创建数, 全局_主协程, 全局_协程链头, 全局_工作者数, 全局_工作者表, 全局_主工作者,
        全局_线程槽PE, 全局_线程字就绪, 全局_调度已启动}},
      {"原生_栈增长", {工作者_当前协程, 协程_保护线, 协程_栈底, 栈保护余量, 工作者_栈限}},
      {"原生_线程取PE", {全局_线程槽PE}},
      {"原生运行时.原生_控制台写", {全局_控制台模式字, 全局_已写字}},
      {"原生运行时.原生_输出", {全局_标准输出}},
      {"原生运行时.原生_写错误串", {全局_标准错误}},
      {"原生运行时.原生_是终端", {全局_终端设置}},
      {"原生_输出锁", {全局_打印锁}},
      {"原生_输出解锁", {全局_打印锁}},
      {"原生_建表", {表长, 表_阈值, 初始阈值, 条目上限, 表_头末}},
      {"原生_登记慢",
       {表_已满, 条目上限, 满后回收间隔, 表_上次项数, 表_非栈存活, 表_阈值, 表_条目, 表条目长, 条目_类别,
        工作者_状态, 工作者态_建协程}},
      {"原生_取空闲慢", {表_空闲链, 表_空闲块数, 表_大块链, 小块上限, 全局_复用块大小}},
      {"原生_标栈",
       {表_条目, 表条目长, 条目上限 - 1, 表_栈槽, 栈槽长, 栈槽上限, 栈槽_类别, 栈槽_所属, 表_在用栈槽, 表_空闲栈槽,
        表_已开栈槽, 表_移栈空洞}},
      {"原生_栈槽注销", {表_栈槽, 栈槽长, 栈槽_类别, 栈槽_所属, 表_空闲栈槽, 表_在用栈槽, 表_已开栈槽, 表_交还栈数}},
      {"原生_条目计数", {表_移栈空洞, 表_在用栈槽, 表_交还栈数}},
      {"原生_标块",
       {表_中止, 表_最低址, 表_最高末, 表_桶, 表_节点, 页节点长, 表_条目, 表条目长, 条目_类别, 表_标记栈,
        表_标记栈顶, 标记栈上限}},
      {"原生_扫区间", {表_中止}},
      {"原生_GC",
       {表_回收中, 表_已满, 表_中止, 表_标记栈顶, 表_条目, 表条目长, 表_页节点数, 全局_根区长, 协程_栈底, 协程_栈顶, 协程_状态, 协程态_完,
        协程_保存栈, 协程_上下文, 协程_上下文末, 协程_异常头, 协程_异常末, 协程_捕获已用, 栈顶捕获偏 + 捕获_标签, 栈顶捕获偏 + 捕获_重抛,
        协程_链下, 工作者记录长, 工作者_hub栈顶, 工作者_停世栈, 表_移栈空洞, 表_交还栈数, 表_存活字节, 表_非栈存活, 初始阈值, 表_上次项数, 表_回收次数,
        表_最近存活, 表_最近项数, 表_最近节点, 表_存活累计}},
      {"原生_GC清扫", {表_条目, 表条目长, 条目_类别, 表_空闲链, 小块上限, 表_大块链, 表_空闲块数}},
      {"原生_GC建索引", {表_条目, 表条目长, 条目_类别, 表_最低址, 表_最高末, 桶数, 表_桶, 桶掩, 页位, 表_节点, 页节点长,
                          页节点上限, 表_页节点数}},
      {"原生_GC传播", {表_标记栈顶, 表_中止, 表_标记栈, 表_条目, 表条目长}},
      {"原生_GC中止", {表_中止次数, 表_最近项数, 表_最近节点, 表_阈值, 阈值上限}},
      {"原生_整理登记表", {表_条目, 表条目长, 条目上限, 表_移栈空洞, 表_交还栈数}},
      {"原生运行时.原生_堆统计", {表_回收次数, 表_中止次数, 表_最近存活, 表_最近项数, 表_最近节点}},
      {"原生_加锁", {工作者_持锁, 工作者_序号, 工作者_不停}},
      {"原生_解锁", {工作者_持锁}},
      {"原生_线程等待Win", {工作者_比较字}},
      {"原生_工作线程入口Win", {工作者_hub栈顶, 工作者_hub上下文}},
      {"原生_安全点", {工作者_不停, 工作者_持锁, 工作者_在hub, 工作者_当前协程}},
      {"原生_停世记到", {工作者_已计代}},
      {"原生_停世参与",
       {工作者_当前协程, 协程_状态, 协程态_停, 工作者_状态, 工作者态_停, 协程_上下文, 工作者_hub上下文}},
      {"原生_停世发起", {协程_保存栈}},
      {"原生_停世结果", {协程_停世结果}},
      {"原生_调度停世发起",
       {工作者_当前协程, 工作者_在hub, 协程_停世结果, 工作者_不停, 工作者_已计代, 工作者_序号, 协程_状态,
        协程态_停, 工作者_状态, 工作者态_停, 协程_上下文}},
      {"原生_GC等停稳", {工作者_停世栈}},
      {"原生_调度启动",
       {全局_主线程栈, 全局_工作者数, 工作者记录长, 工作者_序号, 工作者_栈限, 工作者_启动优先级, 全局_工作者表, 全局_主工作者,
        工作者_hub栈顶, 全局_线程字就绪, 全局_调度已启动, 全局_主协程}},
      {"原生_worker备", {线程块长, 工作者_hub上下文, 工作者_线程块}},
      {"原生_调度循环",
       {工作者_序号, 工作者_在hub, 工作者_栈限, 工作者_当前协程, 协程_状态, 协程态_停, 全局_睡眠队头, 全局_主协程, 协程态_完,
        全局_协程创建数, 全局_协程完成数, 全局_死锁已报, 全局_工作代际, 工作者_状态, 协程_上下文, 协程态_挂起}},
      {"原生_入队", {协程_优先级, 协程_链前, 协程_链后}},
      {"原生_出队队", {协程_链前, 协程_链后}},
      {"原生_唤醒睡眠到期", {全局_睡眠队头, 协程_待发载, 协程_链后}},
      {"原生_休息", {全局_调度已启动, 工作者_当前协程, 协程_待发载, 协程态_挂起, 全局_睡眠队头, 协程_链后,
                      协程_上下文, 工作者_hub上下文}},
      {"原生_协程新建",
       {全局_调度已启动, 全局_GC请求, 工作者_状态, 工作者态_建协程, 工作者_不停, 全局_协程创建数, 普通栈长, 主栈长,
        协程记录长, 协程_栈批, 协程_异常头, 协程_异常标, 协程_异常载, 栈顶留空, 捕获区让出,
        工作者_启动优先级, 协程_优先级, 协程_栈登记, 协程_栈底, 协程_栈顶, 协程_栈长, 协程_保护线, 栈保护余量,
        协程_状态, 协程_函数, 协程_参数数, 协程_参数, 协程_保存栈, 协程_入口字, 协程_死址, 全局_协程链头, 协程_链下,
        协程_链上, 全局_主协程}},
      {"原生_摘链", {协程_链上, 协程_链下, 全局_协程链头}},
      {"原生_协程清理内",
       {协程_栈底, 协程_栈长, 协程_栈登记, 协程_栈批, 协程_优先级, 协程_状态, 协程_捕获已用, 协程_栈顶, 栈顶捕获偏, 捕获区长}},
      {"原生_栈保留", {全局_栈批, 栈批槽数, 协程_栈批}},
      {"原生_通道新建", {通道记录长, 通道_容量, 通道_缓冲, 标_通道}},
      {"原生_通道入缓冲", {通道_写位, 通道_缓冲, 通道_容量, 通道_个数}},
      {"原生_通道取一",
       {通道_容量, 通道_缓冲, 协程_直收标, 协程_直收载, 通道_个数, 通道_读位, 通道_发头, 协程_待发标, 协程_待发载,
        通道_已关}},
      {"原生_加入等待", {协程_链前, 协程_链后}},
      {"原生_唤醒等待", {协程_链后, 协程_链前, 通道_发头, 协程_待发标, 协程_待发载}},
      {"原生_通道发送", {通道_容量, 通道_已关, 通道_个数, 协程_待发标, 协程_待发载, 通道_发头, 通道_收头, 协程态_挂起}},
      {"原生_选择试发送", {通道_容量, 通道_已关, 通道_个数, 通道_收头, 协程_直收标, 协程_直收载}},
      {"原生_通道关闭", {通道_已关, 通道_发头, 通道_收头, 协程_链后}},
      {"原生_调度停世",
       {工作者_序号, 工作者记录长, 工作者_当前协程, 协程_状态, 协程态_停, 协程_停世结果, 工作者_状态,
        工作者态_停, 工作者_停世栈, 工作者_已计代}},
  };
  for (const auto& [名, 数们] : 期望) {
    auto it = 用量().find(名);
    ASSERT_NE(it, 用量().end()) << 名;
    for (int64_t v : 数们) EXPECT_TRUE(it->second.数.count(v)) << 名 << " does not use " << v;
  }
}

// A module-level function named like a class function only forwards to it,
// and the text operations that builtins reach by label have such entries.
TEST(RuntimeText, EntriesForwardToTheirClassFunctions) {
  for (const auto& [名, 调用们] : 调用图()) {
    if (名.starts_with("原生运行时.") || !调用图().count("原生运行时." + 名)) continue;
    ASSERT_EQ(调用们.size(), 1u) << 名;
    EXPECT_EQ(调用们[0].名, "原生运行时." + 名);
  }
  for (const char* 名 : {"原生_JSON编码", "原生_解码JSON", "原生_查找",   "原生_替换",   "原生_分割",
                         "原生_连接",     "原生_去空白",   "原生_转大写", "原生_转小写", "原生_开头是",
                         "原生_结尾是",   "原生_重复",     "原生_字节串", "原生_拼串",   "原生_显示宽度",
                         "原生_字符"})
    EXPECT_TRUE(调用图().count(名) && 调用图().count("原生运行时." + std::string(名))) << 名;
}

// Every call names a function of the text, a raw primitive or builtin of the
// language, or a runtime function that a later part of the text provides.
TEST(RuntimeText, CallsNameKnownFunctions) {
  for (const auto& [函数, 调用们] : 调用图())
    for (const 调用& c : 调用们) {
      if (c.名.starts_with("原生运行时.")) {
        EXPECT_TRUE(用量().count(c.名)) << 函数 << " line " << c.行 << ": " << c.名;
      } else {
        EXPECT_TRUE(用量().count(c.名) || 原语.count(c.名) || 后续提供.count(c.名))
            << 函数 << " line " << c.行 << ": " << c.名;
      }
    }
}

namespace {

// Everything a function can reach through calls; with 仅未守护, calls inside
// 「如果 原需调度():」 are left out (a program without the scheduler does not
// generate them).
std::set<std::string> 可达(std::initializer_list<std::string_view> 起点, bool 仅未守护) {
  std::set<std::string> 见;
  std::vector<std::string> 栈(起点.begin(), 起点.end());
  while (!栈.empty()) {
    std::string 名 = std::move(栈.back());
    栈.pop_back();
    if (!见.insert(名).second) continue;
    auto it = 调用图().find(名);
    if (it == 调用图().end()) continue;
    for (const 调用& c : it->second)
      if (!仅未守护 || !c.守护) 栈.push_back(c.名);
  }
  return 见;
}

}  // namespace

// A switch of context makes the program need the scheduler: nothing that a
// program without it runs (the allocation routine's calls, the main-stack
// start, the heap builtins, the print lock) may reach one outside a
// scheduler-only branch.
TEST(RuntimeText, MainStackPathsReachNoContextSwitch) {
  auto 见 = 可达({"原生_登记", "原生_取空闲", "原生_安全点", "原生_主栈启动", "原生_堆回收",
                  "原生_堆整理", "原生_堆统计", "原生_堆用量", "原生_输出锁", "原生_输出解锁"},
                 true);
  for (const char* 名 : {"原切换", "原协程入口", "原克隆"}) EXPECT_FALSE(见.count(名)) << 名;
  // ... while the stop-the-world really switches under the scheduler.
  EXPECT_TRUE(可达({"原生_登记"}, false).count("原切换"));
}

// The collector runs with the world stopped and the free-list taker with the
// allocation lock held: neither may allocate or raise (the allocation would
// wait for the lock or the stop it is part of), nor call anything outside
// this text whose behaviour is unknown here.
TEST(RuntimeText, CollectorAndFreeListsNeitherAllocateNorRaise) {
  for (auto 起 : {"原生_GC", "原生_整理登记表", "原生_取空闲", "原生_分配锁获取"}) {
    for (const std::string& 名 : 可达({起}, false)) {
      EXPECT_NE(名, "原分配") << 起;
      EXPECT_NE(名, "原错误") << 起;
      EXPECT_TRUE(用量().count(名) || 原语.count(名)) << 起 << " reaches " << 名;
    }
  }
}

#ifdef TOVIK_HAVE_PARSER
// The whole text parses as one module: functions, the runtime class with its
// one attribute, and class functions installed into that class; nothing else.
TEST(RuntimeText, ParsesAsOneModule) {
  std::string 全 = 合并文本();
  模块记录 m;
  try {
    m = 语法器::解析(词法器::词法(全), 全);
  } catch (const 编译错误& e) {
    FAIL() << e.文本();
  }
  EXPECT_TRUE(m.引入.empty());
  EXPECT_TRUE(m.C块.empty());
  ASSERT_EQ(m.结构体.size(), 1u);
  EXPECT_EQ(m.结构体[0].名, "原生运行时");
  EXPECT_TRUE(m.结构体[0].是类);
  EXPECT_EQ(m.结构体[0].字段, std::vector<std::string>{"就绪"});

  size_t 类函数 = 0, 模块函数 = 0;
  for (const auto& [名, 用] : 用量()) (名.starts_with("原生运行时.") ? 类函数 : 模块函数)++;
  EXPECT_EQ(m.函数.size(), 模块函数);
  ASSERT_EQ(m.语句.size(), 类函数);
  for (const 节点* n : m.语句) {
    ASSERT_EQ(n->种, 节点种::IDXASSIGN) << "line " << n->行;
    EXPECT_TRUE(static_cast<const 索引赋值节点*>(n)->静态方法) << "line " << n->行;
  }
}

// Each shard parses on its own once the runtime class is known, as the loader
// parses them.
TEST(RuntimeText, EachShardParsesWithTheClassPredeclared) {
  const std::vector<std::string> 类 = {"原生运行时"};
  for (const 嵌入文本* f : 运行时文件()) {
    try {
      语法器::解析预声明(词法器::词法(f->内容), f->内容, 类);
    } catch (const 编译错误& e) {
      ADD_FAILURE() << f->路径 << "\n" << e.文本();
    }
  }
}
#endif
