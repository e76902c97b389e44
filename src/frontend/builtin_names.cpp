#include "frontend/builtin_names.h"

#include <iterator>
#include <unordered_set>

namespace 内置名 {
namespace {

struct 串哈希 {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

const std::vector<std::string_view> 表名序 = {
    "打印", "打印错误", "调试断点", "断点", "长度", "子串", "查找", "替换", "转整数", "转浮点", "转字符串",
    "转布尔", "整数", "浮点", "字符串", "布尔", "读入", "读文件", "写文件", "写字节", "当前时间", "通道",
    "发送", "接收", "接收状态", "关闭", "休息", "协程数", "堆用量", "启动优先级", "协程优先级", "追加",
    "弹出", "取", "继承", "是", "删除", "包含", "键", "值", "平方根", "正弦", "余弦", "正切", "对数", "指数",
    "幂", "绝对值", "向下取整", "向上取整", "四舍五入", "随机数", "分割", "连接", "转大写", "转小写", "去空白",
    "开头是", "结尾是", "重复", "格式化时间", "参数", "环境变量", "抛出", "抛出对象", "文件存在", "文件大小",
    "文件时间", "原函数地址", "调度单线程", "删除文件", "列目录", "建目录", "追加文件", "解码JSON",
    "编码JSON", "编码URL", "解码URL", "编码BASE64", "解码BASE64", "哈希SHA256", "哈希MD5", "取网页",
    "网页请求", "连接到", "套接字发送", "套接字接收", "关闭套接字", "监听", "接受连接", "域名解析",
    "UDP绑定", "UDP发送到", "UDP接收自", "套接字设超时", "本端地址", "对端地址", "关闭写端", "映射", "过滤",
    "归约", "排序", "执行", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组", "正则替换",
    "正则分割", "正则转义", "字节数组", "字节串", "拼串", "编译C", "执行捕获", "是终端", "忽略中断",
    "程序路径", "输入结束", "输出", "真实路径", "确保归档", "类型", "终端原始模式", "读键", "显示宽度", "字符",
    "连接到超时", "监听队列", "套接字接收最多",
};

范围 范围于(std::string_view n) {
  static const std::unordered_map<std::string_view, 范围> 特 = [] {
    std::unordered_map<std::string_view, 范围> m;
    for (auto s : {"读入", "当前时间", "协程数", "堆用量", "参数", "调度单线程", "是终端", "程序路径", "输入结束",
                   "读键"})
      m[s] = {0, 0};
    m["通道"] = {0, 1};
    for (auto s : {"调试断点", "断点", "格式化时间"}) m[s] = {0, 2};
    for (auto s : {"继承", "环境变量", "套接字接收", "监听", "监听队列", "UDP绑定", "UDP接收自", "排序"}) m[s] = {1, 2};
    m["网页请求"] = {1, 4};
    for (auto s : {"打印", "打印错误"}) m[s] = {1, 64};
    for (auto s : {"查找", "写文件", "写字节", "发送", "是", "删除", "包含", "幂", "分割", "连接", "开头是",
                   "结尾是", "重复", "追加文件", "套接字发送", "套接字设超时", "映射", "过滤", "执行捕获",
                   "套接字接收最多"})
      m[s] = {2, 2};
    for (auto s : {"取", "连接到", "连接到超时", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组", "正则分割", "编译C"})
      m[s] = {2, 3};
    m["追加"] = {2, 8};
    for (auto s : {"子串", "替换", "归约", "字节串"}) m[s] = {3, 3};
    m["正则替换"] = {3, 4};
    m["UDP发送到"] = {4, 4};
    return m;
  }();
  auto it = 特.find(n);
  return it == 特.end() ? 范围{1, 1} : it->second;
}

const std::vector<std::pair<std::string_view, std::string_view>> 别名序 = {
    {"print", "打印"}, {"eprint", "打印错误"}, {"breakpoint", "调试断点"}, {"len", "长度"},
    {"substr", "子串"}, {"find", "查找"}, {"replace", "替换"}, {"toint", "转整数"},
    {"tofloat", "转浮点"}, {"tostr", "转字符串"}, {"tobool", "转布尔"}, {"int", "转整数"},
    {"float", "转浮点"}, {"str", "转字符串"}, {"bool", "转布尔"}, {"readln", "读入"},
    {"readfile", "读文件"}, {"writefile", "写文件"}, {"writebytes", "写字节"}, {"now", "当前时间"},
    {"chan", "通道"}, {"send", "发送"}, {"recv", "接收"}, {"recvok", "接收状态"},
    {"close", "关闭"}, {"sleep", "休息"}, {"cocount", "协程数"}, {"heapuse", "堆用量"},
    {"push", "追加"}, {"pop", "弹出"}, {"get", "取"}, {"del", "删除"},
    {"contains", "包含"}, {"keys", "键"}, {"values", "值"}, {"sqrt", "平方根"},
    {"sin", "正弦"}, {"cos", "余弦"}, {"tan", "正切"}, {"log", "对数"},
    {"exp", "指数"}, {"pow", "幂"}, {"abs", "绝对值"}, {"floor", "向下取整"},
    {"ceil", "向上取整"}, {"round", "四舍五入"}, {"rand", "随机数"}, {"split", "分割"},
    {"join", "连接"}, {"upper", "转大写"}, {"lower", "转小写"}, {"trim", "去空白"},
    {"startswith", "开头是"}, {"endswith", "结尾是"}, {"repeat", "重复"}, {"fmttime", "格式化时间"},
    {"args", "参数"}, {"getenv", "环境变量"}, {"raise", "抛出"}, {"raiseobj", "抛出对象"},
    {"exists", "文件存在"}, {"filesize", "文件大小"}, {"filetime", "文件时间"}, {"fnaddr", "原函数地址"},
    {"remove", "删除文件"}, {"listdir", "列目录"}, {"mkdir", "建目录"}, {"appendfile", "追加文件"},
    {"jsondec", "解码JSON"}, {"jsonenc", "编码JSON"}, {"urlenc", "编码URL"}, {"urldec", "解码URL"},
    {"base64enc", "编码BASE64"}, {"base64dec", "解码BASE64"}, {"sha256", "哈希SHA256"}, {"md5", "哈希MD5"},
    {"httpget", "取网页"}, {"httpreq", "网页请求"}, {"tcpconn", "连接到"}, {"tcpsend", "套接字发送"},
    {"tcprecv", "套接字接收"}, {"tcpclose", "关闭套接字"}, {"listen", "监听"}, {"accept", "接受连接"},
    {"resolvehost", "域名解析"}, {"udpbind", "UDP绑定"}, {"udpsendto", "UDP发送到"}, {"udprecvfrom", "UDP接收自"},
    {"socktimeout", "套接字设超时"}, {"sockname", "本端地址"}, {"peername", "对端地址"}, {"sockhalfclose", "关闭写端"},
    {"map", "映射"}, {"filter", "过滤"}, {"reduce", "归约"}, {"sort", "排序"},
    {"shell", "执行"}, {"inherit", "继承"}, {"is", "是"}, {"regexmatch", "正则匹配"},
    {"regexfullmatch", "正则全匹配"}, {"regexfind", "正则查找"}, {"regexfindall", "正则全部"}, {"regexgroups", "正则分组"},
    {"regexreplace", "正则替换"}, {"regexsplit", "正则分割"}, {"regexescape", "正则转义"}, {"bytes", "字节数组"},
    {"bytestr", "字节串"}, {"concat", "拼串"}, {"compilec", "编译C"}, {"execcap", "执行捕获"},
    {"isterm", "是终端"}, {"ignoreint", "忽略中断"}, {"exepath", "程序路径"}, {"inputeof", "输入结束"},
    {"output", "输出"}, {"realpath", "真实路径"}, {"ensurearchive", "确保归档"}, {"type", "类型"},
    {"terminalraw", "终端原始模式"}, {"readkey", "读键"}, {"displaywidth", "显示宽度"}, {"chr", "字符"},
};

// The aliases the call dispatchers resolve: the builtins and primitives
// they generate, and the bare type names of the conversions.
const std::vector<std::pair<std::string_view, std::string_view>> 调用别名序 = {
    {"breakpoint", "调试断点"}, {"umul128", "原乘128"}, {"umulhi", "原乘高64"}, {"umullo", "原乘低64"},
    {"ushr64", "原无符号右移"}, {"ucmp64", "原无符号比"}, {"udiv64", "原无符号除"}, {"umod64", "原无符号余"}, {"print", "打印"},
    {"now", "当前时间"}, {"fmttime", "格式化时间"}, {"listdir", "列目录"}, {"sleep", "休息"}, {"cocount", "协程数"},
    {"heapuse", "堆用量"}, {"heapstats", "堆统计"}, {"heapcompact", "堆整理"}, {"heapcollect", "堆回收"},
    {"ensurearchive", "确保归档"}, {"sin", "正弦"}, {"cos", "余弦"}, {"tan", "正切"}, {"log", "对数"}, {"exp", "指数"},
    {"pow", "幂"}, {"eprint", "打印错误"}, {"len", "长度"}, {"substr", "子串"}, {"find", "查找"}, {"replace", "替换"},
    {"toint", "转整数"}, {"tofloat", "转浮点"}, {"tostr", "转字符串"}, {"tobool", "转布尔"}, {"整数", "转整数"},
    {"int", "转整数"}, {"浮点", "转浮点"}, {"float", "转浮点"}, {"字符串", "转字符串"}, {"str", "转字符串"}, {"布尔", "转布尔"},
    {"bool", "转布尔"}, {"readln", "读入"}, {"readfile", "读文件"}, {"writefile", "写文件"}, {"writebytes", "写字节"},
    {"push", "追加"}, {"pop", "弹出"}, {"get", "取"}, {"del", "删除"}, {"contains", "包含"}, {"keys", "键"},
    {"values", "值"}, {"sqrt", "平方根"}, {"abs", "绝对值"}, {"floor", "向下取整"}, {"ceil", "向上取整"}, {"round", "四舍五入"},
    {"rand", "随机数"}, {"split", "分割"}, {"join", "连接"}, {"upper", "转大写"}, {"lower", "转小写"}, {"trim", "去空白"},
    {"startswith", "开头是"}, {"endswith", "结尾是"}, {"repeat", "重复"}, {"args", "参数"}, {"getenv", "环境变量"},
    {"raise", "抛出"}, {"raiseobj", "抛出对象"}, {"exists", "文件存在"}, {"filesize", "文件大小"}, {"remove", "删除文件"},
    {"mkdir", "建目录"}, {"appendfile", "追加文件"}, {"jsondec", "解码JSON"}, {"jsonenc", "编码JSON"}, {"map", "映射"},
    {"filter", "过滤"}, {"reduce", "归约"}, {"sort", "排序"}, {"shell", "执行"}, {"inherit", "继承"}, {"is", "是"},
    {"regexmatch", "正则匹配"}, {"regexfullmatch", "正则全匹配"}, {"regexfind", "正则查找"}, {"regexfindall", "正则全部"},
    {"regexgroups", "正则分组"}, {"regexreplace", "正则替换"}, {"regexsplit", "正则分割"}, {"regexescape", "正则转义"},
    {"bytes", "字节数组"}, {"bytestr", "字节串"}, {"concat", "拼串"}, {"execcap", "执行捕获"}, {"isterm", "是终端"},
    {"ignoreint", "忽略中断"}, {"exepath", "程序路径"}, {"inputeof", "输入结束"}, {"output", "输出"}, {"realpath", "真实路径"},
    {"type", "类型"}, {"terminalraw", "终端原始模式"}, {"readkey", "读键"}, {"displaywidth", "显示宽度"}, {"chr", "字符"},
    {"httpget", "取网页"}, {"httpreq", "网页请求"}, {"tcpconn", "连接到"}, {"tcpsend", "套接字发送"}, {"tcprecv", "套接字接收"},
    {"tcpclose", "关闭套接字"}, {"listen", "监听"}, {"accept", "接受连接"}, {"resolvehost", "域名解析"},
    {"udpbind", "UDP绑定"}, {"udpsendto", "UDP发送到"}, {"udprecvfrom", "UDP接收自"}, {"socktimeout", "套接字设超时"},
    {"sockname", "本端地址"}, {"peername", "对端地址"}, {"sockhalfclose", "关闭写端"}, {"recvok", "接收状态"},
};

const std::vector<std::string_view> 调用名序 = {
    // handled by the call dispatcher itself
    "打印", "调试断点", "断点", "当前时间", "格式化时间", "长度", "取", "包含", "键", "值", "删除", "类型",
    // the remaining-builtins generator, in the order of its branches
    "继承", "是", "向下取整", "向上取整", "四舍五入", "随机数", "平方根", "正弦", "余弦", "正切", "对数", "指数",
    "幂", "绝对值", "映射", "过滤", "归约", "排序", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组",
    "正则替换", "正则分割", "正则转义", "写字节", "读文件", "列目录", "写文件", "追加文件", "文件存在",
    "文件大小", "文件时间", "删除文件", "建目录", "原文件信息", "原建目录独占", "原设置权限", "原取有效用户",
    "原重命名", "原删除目录", "原同步", "原安全随机32", "原初始化网络", "原是Windows", "原是ARM64", "原宽串",
    "原窄串", "原DLL函数", "原函数地址", "原Win", "原Win调用1", "原Win调用4", "原调用指针", "原网系统解析",
    "连接到", "连接到超时", "套接字发送", "套接字接收", "套接字接收最多", "关闭套接字", "监听", "监听队列",
    "接受连接", "域名解析", "UDP绑定", "UDP发送到", "UDP接收自", "套接字设超时", "本端地址", "对端地址",
    "关闭写端", "取网页", "网页请求", "内置CA证书", "原生TLS支持", "编码JSON", "解码JSON", "查找", "替换",
    "分割", "连接", "去空白", "转大写", "转小写", "开头是", "结尾是", "重复", "抛出", "抛出对象", "追加", "弹出",
    "子串", "转字符串", "转浮点", "转整数", "转布尔", "字节数组", "字节串", "拼串", "参数", "程序路径",
    "环境变量", "真实路径", "是终端", "输出", "打印错误", "读入", "输入结束", "忽略中断", "终端原始模式",
    "读键", "显示宽度", "字符", "执行", "执行捕获", "休息", "调度单线程", "原全局基", "原栈指针", "原帧指针",
    "原Win线程参数", "原Win栈顶", "原线程取", "原线程存", "原设线程基", "原原子加64", "原原子交换64",
    "原比较交换64", "原原子读64", "原原子写64", "原暂停", "原克隆", "原命令行", "原环境取", "原载入库",
    "原取符号", "原库错误", "原调用签名", "原调用", "原系统", "原分配", "原读64", "原读8", "原写64", "原写8",
    "原打开", "原读", "原写", "原定位", "原关闭", "原删除", "原建目录", "原载荷", "原标签", "原拷贝", "原错误",
    "原网写", "原网读", "原切换", "原协程入口", "原错址", "通道", "发送", "接收", "接收状态", "关闭", "协程数",
    "启动优先级", "协程优先级", "堆用量", "堆统计", "堆整理", "堆回收", "确保归档", "编译C", "原乘128",
    "原乘高64", "原乘低64", "原加", "原减", "原乘", "原无符号右移", "原无符号比", "原无符号除", "原无符号余",
};


struct 运行调用行 {
  std::string_view 名;
  std::string_view 例程;
  int 参数数;
  int 标;
};

// Builtins that are one call of their runtime routine, in branch order.
const 运行调用行 运行调用序[] = {
    {"向下取整", "原生_向下取整", 1, 1},
    {"向上取整", "原生_向上取整", 1, 1},
    {"四舍五入", "原生_四舍五入", 1, 1},
    {"随机数", "原生_随机数", 1, 1},
    {"正弦", "原生_正弦", 1, 0},
    {"余弦", "原生_余弦", 1, 0},
    {"正切", "原生_正切", 1, 0},
    {"对数", "原生_对数", 1, 0},
    {"指数", "原生_指数", 1, 0},
    {"幂", "原生_幂", 2, 0},
    {"映射", "原生_映射", 2, 0},
    {"过滤", "原生_过滤", 2, 0},
    {"归约", "原生_归约", 3, 0},
    {"正则转义", "原生_正则转义", 1, 3},
    {"写字节", "原生_写字节", 2, 0},
    {"读文件", "原生_读文件", 1, 3},
    {"列目录", "原生_列目录", 1, 0},
    {"写文件", "原生_写文件", 2, 0},
    {"追加文件", "原生_追加文件", 2, 0},
    {"文件存在", "原生_文件存在", 1, 0},
    {"文件大小", "原生_文件大小", 1, 0},
    {"文件时间", "原生_文件时间", 1, 4},
    {"删除文件", "原生_删除文件", 1, 0},
    {"建目录", "原生_建目录", 1, 0},
    {"原文件信息", "原生_文件信息", 1, 4},
    {"原建目录独占", "原生_建目录独占", 1, 2},
    {"原设置权限", "原生_设置权限", 2, 2},
    {"原取有效用户", "原生_取有效用户", 0, 0},
    {"原重命名", "原生_重命名", 2, 2},
    {"原删除目录", "原生_删除目录", 1, 2},
    {"原同步", "原生_同步", 1, 2},
    {"原安全随机32", "原生_安全随机32", 0, 3},
    {"套接字发送", "原生_套接字发送", 2, 0},
    {"套接字接收最多", "原生_套接字接收最多", 2, 0},
    {"关闭套接字", "原生_关闭套接字", 1, 0},
    {"接受连接", "原生_接受连接", 1, 0},
    {"域名解析", "原生_域名解析", 1, 0},
    {"UDP发送到", "原生_UDP发送到", 4, 0},
    {"套接字设超时", "原生_套接字设超时", 2, 0},
    {"本端地址", "原生_套接字本端", 1, 0},
    {"对端地址", "原生_套接字对端", 1, 0},
    {"关闭写端", "原生_套接字关闭写端", 1, 0},
    {"取网页", "原生_取网页", 1, 0},
    {"编码JSON", "原生_JSON编码", 1, 3},
    {"解码JSON", "原生_解码JSON", 1, 0},
    {"查找", "原生_查找", 2, 0},
    {"替换", "原生_替换", 3, 3},
    {"分割", "原生_分割", 2, 4},
    {"连接", "原生_连接", 2, 3},
    {"去空白", "原生_去空白", 1, 3},
    {"转大写", "原生_转大写", 1, 3},
    {"转小写", "原生_转小写", 1, 3},
    {"开头是", "原生_开头是", 2, 0},
    {"结尾是", "原生_结尾是", 2, 0},
    {"重复", "原生_重复", 2, 3},
    {"字节串", "原生_字节串", 3, 3},
    {"拼串", "原生_拼串", 1, 3},
    {"参数", "原生_参数", 0, 4},
    {"程序路径", "原生_程序路径", 0, 3},
    {"真实路径", "原生_真实路径", 1, 3},
    {"是终端", "原生_是终端", 0, 2},
    {"输出", "原生_输出", 1, 2},
    {"读入", "原生_读入", 0, 3},
    {"输入结束", "原生_输入结束", 0, 2},
    {"忽略中断", "原生_忽略中断", 1, 2},
    {"终端原始模式", "原生_终端原始模式", 1, 2},
    {"读键", "原生_读键", 0, 1},
    {"显示宽度", "原生_显示宽度", 1, 1},
    {"字符", "原生_字符", 1, 3},
    {"执行", "原生_执行", 1, 5},
    {"执行捕获", "原生_执行捕获", 2, 5},
    {"休息", "原生_休息", 1, 0},
    {"启动优先级", "原生_启动优先级", 1, 0},
    {"协程优先级", "原生_协程优先级", 1, 0},
};

// The regular-expression builtins: a short routine and a long one that takes
// the options as one more argument; 长数 is the argument count of the long form.
struct 正则行 {
  std::string_view 名;
  std::string_view 短;
  std::string_view 长;
  int 长数;
  int 标;
};

const 正则行 正则序[] = {
    {"正则匹配", "原生_正则匹配", "原生_正则匹配选项", 3, 0},
    {"正则全匹配", "原生_正则全匹配", "原生_正则全匹配选项", 3, 0},
    {"正则查找", "原生_正则查找", "原生_正则查找选项", 3, 0},
    {"正则全部", "原生_正则全部", "原生_正则全部选项", 3, 4},
    {"正则分组", "原生_正则分组", "原生_正则分组选项", 3, 0},
    {"正则替换", "原生_正则替换", "原生_正则替换选项", 4, 3},
    {"正则分割", "原生_正则分割", "原生_正则分割选项", 3, 4},
};

// The routine is picked by the count; every count that fits neither form is
// refused by the bounds, which span both.
std::optional<运行调用项> 正则调用(std::string_view 名, size_t 参数数) {
  for (const auto& e : 正则序)
    if (e.名 == 名)
      return 运行调用项{参数数 == static_cast<size_t>(e.长数) ? e.长 : e.短, e.长数 - 1, e.长数, e.标};
  return std::nullopt;
}

}  // namespace

const std::vector<std::pair<std::string_view, 范围>>& 内置名表() {
  static const auto t = [] {
    std::vector<std::pair<std::string_view, 范围>> v;
    for (auto n : 表名序) v.emplace_back(n, 范围于(n));
    return v;
  }();
  return t;
}

bool 是内置名(std::string_view 名) {
  static const std::unordered_set<std::string_view> s(表名序.begin(), 表名序.end());
  return s.count(名) != 0;
}

const std::vector<std::pair<std::string_view, std::string_view>>& 别名表() { return 别名序; }

std::string_view 别名(std::string_view 名) {
  static const std::unordered_map<std::string_view, std::string_view> m(别名序.begin(), 别名序.end());
  auto it = m.find(名);
  return it == m.end() ? std::string_view() : it->second;
}

bool 是内置调用(std::string_view 名) {
  static const std::unordered_set<std::string_view> s(调用名序.begin(), 调用名序.end());
  return s.count(名) != 0;
}

const std::vector<std::string_view>& 内置调用名() { return 调用名序; }

std::string_view 调用别名(std::string_view 名) {
  static const std::unordered_map<std::string_view, std::string_view> m(调用别名序.begin(), 调用别名序.end());
  auto it = m.find(名);
  return it == m.end() ? std::string_view() : it->second;
}

std::optional<运行调用项> 运行调用(std::string_view 名, size_t 参数数) {
  static const std::unordered_map<std::string_view, const 运行调用行*> m = [] {
    std::unordered_map<std::string_view, const 运行调用行*> r;
    for (const auto& e : 运行调用序) r.emplace(e.名, &e);
    return r;
  }();
  if (名 == "排序") {
    if (参数数 == 1) return 运行调用项{"原生_排序", 1, 1, 0};
    return 运行调用项{"原生_排序比", 2, 2, 0};
  }
  if (名 == "继承") {
    if (参数数 == 2) return 运行调用项{"原生_继承", 2, 2, 0};
    return 运行调用项{"原生_继承一", 1, 1, 0};
  }
  if (auto r = 正则调用(名, 参数数)) return r;
  // network builtins whose entry depends on the count (the bounds span both)
  struct 双入口 {
    std::string_view 名, 短, 长;
    int 短数;
  };
  static constexpr 双入口 双[] = {
      {"套接字接收", "原生_套接字接收", "原生_套接字接收最多", 1},
      {"监听", "原生_监听默认", "原生_监听", 1},
      {"监听队列", "原生_监听默认", "原生_监听", 1},
      {"UDP绑定", "原生_UDP绑定默认", "原生_UDP绑定", 1},
      {"UDP接收自", "原生_UDP接收自", "原生_UDP接收自最多", 1},
      {"连接到", "原生_连接到默认", "原生_连接到", 2},
      {"连接到超时", "原生_连接到默认", "原生_连接到", 2},
  };
  if (名 == "网页请求") {
    // counts 1, 2 and 3 have entries of their own; any other count takes
    // the four-argument entry, which refuses it
    static constexpr std::string_view 例[] = {"原生_网页请求一", "原生_网页请求二", "原生_网页请求三"};
    if (参数数 >= 1 && 参数数 <= 3) {
      const int k = static_cast<int>(参数数);
      return 运行调用项{例[参数数 - 1], k, k, 0};
    }
    return 运行调用项{"原生_网页请求", 4, 4, 0};
  }
  for (const auto& d : 双)
    if (d.名 == 名)
      return 运行调用项{参数数 == static_cast<size_t>(d.短数) ? d.短 : d.长, d.短数, d.短数 + 1, 0};
  auto it = m.find(名);
  if (it == m.end()) return std::nullopt;
  const 运行调用行& e = *it->second;
  return 运行调用项{e.例程, e.参数数, e.参数数, e.标};
}

const std::vector<std::pair<std::string_view, std::string_view>>& 调用别名表() { return 调用别名序; }

// ---- the AArch64 back end's own builtin-call set

namespace {
const std::string_view a64调用名序[] = {
    "调试断点", "断点", "当前时间", "格式化时间", "长度", "取", "包含", "键", "值", "删除",
    "类型", "继承", "是", "向下取整", "向上取整", "四舍五入", "随机数", "平方根", "绝对值", "映射",
    "过滤", "归约", "排序", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组", "正则替换", "正则分割",
    "正则转义", "写字节", "读文件", "列目录", "写文件", "追加文件", "文件存在", "文件大小", "文件时间", "删除文件",
    "建目录", "原文件信息", "原建目录独占", "原设置权限", "原取有效用户", "原重命名", "原删除目录", "原同步", "原安全随机32", "原宽串",
    "原窄串", "原DLL函数", "原调用指针", "原初始化网络", "原Win", "调度单线程", "原函数地址", "原Win线程参数", "原Win栈顶", "原Win调用1",
    "原Win调用4", "原是Windows", "原是ARM64", "原网系统解析", "连接到", "连接到超时", "套接字发送", "套接字接收", "套接字接收最多", "关闭套接字",
    "监听", "监听队列", "接受连接", "域名解析", "UDP绑定", "UDP发送到", "UDP接收自", "套接字设超时", "本端地址", "对端地址",
    "关闭写端", "内置CA证书", "原生TLS支持", "取网页", "网页请求", "编码JSON", "解码JSON", "查找", "替换", "分割",
    "连接", "去空白", "转大写", "转小写", "开头是", "结尾是", "重复", "抛出", "抛出对象", "追加",
    "弹出", "子串", "转字符串", "转浮点", "转整数", "转布尔", "字节数组", "字节串", "拼串", "参数",
    "程序路径", "环境变量", "真实路径", "是终端", "输出", "打印错误", "读入", "输入结束", "忽略中断", "终端原始模式",
    "读键", "显示宽度", "字符", "执行", "执行捕获", "休息", "原全局基", "原栈指针", "原帧指针", "原线程取",
    "原线程存", "原设线程基", "原原子加64", "原原子交换64", "原比较交换64", "原原子读64", "原原子写64", "原暂停", "原克隆", "原命令行",
    "原环境取", "原载入库", "原取符号", "原库错误", "原调用签名", "原调用", "原系统", "原分配", "原读64", "原读8",
    "原写64", "原写8", "原打开", "原读", "原写", "原定位", "原关闭", "原删除", "原建目录", "原载荷",
    "原标签", "原拷贝", "原错误", "原网写", "原网读", "原切换", "原协程入口", "原错址", "通道", "发送",
    "接收", "接收状态", "关闭", "协程数", "启动优先级", "协程优先级", "堆用量", "堆统计", "堆整理", "堆回收",
    "确保归档", "编译C", "原乘128", "原乘高64", "原乘低64", "原加", "原减", "原乘", "原无符号右移", "原无符号比",
    "原无符号除", "原无符号余", "正弦", "余弦", "正切", "对数", "指数", "幂",
};
}  // namespace

bool a64是内置调用(std::string_view 名) {
  static const std::unordered_set<std::string_view> s(std::begin(a64调用名序), std::end(a64调用名序));
  return s.count(名) != 0;
}

}  // namespace 内置名
