#include "middle/builtin_names.h"

#include <array>
#include <utility>

namespace {

constexpr std::string_view 内置名[] = {
    "打印", "打印错误", "调试断点", "断点", "长度", "子串", "查找", "替换", "转整数", "转浮点",
    "转字符串", "转布尔", "整数", "浮点", "字符串", "布尔", "读入", "读文件", "写文件", "写字节",
    "当前时间", "通道", "发送", "接收", "接收状态", "关闭", "休息", "协程数", "堆用量", "启动优先级",
    "协程优先级", "追加", "弹出", "取", "继承", "是", "删除", "包含", "键", "值",
    "平方根", "正弦", "余弦", "正切", "对数", "指数", "幂", "绝对值", "向下取整", "向上取整",
    "四舍五入", "随机数", "分割", "连接", "转大写", "转小写", "去空白", "开头是", "结尾是", "重复",
    "格式化时间", "参数", "环境变量", "抛出", "抛出对象", "文件存在", "文件大小", "文件时间",
    "原函数地址", "调度单线程", "删除文件", "列目录", "建目录", "追加文件", "解码JSON", "编码JSON",
    "编码URL", "解码URL", "编码BASE64", "解码BASE64", "哈希SHA256", "哈希MD5", "取网页", "网页请求",
    "连接到", "套接字发送", "套接字接收", "关闭套接字", "监听", "接受连接", "域名解析", "UDP绑定",
    "UDP发送到", "UDP接收自", "套接字设超时", "本端地址", "对端地址", "关闭写端", "映射", "过滤",
    "归约", "排序", "执行", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组", "正则替换",
    "正则分割", "正则转义", "字节数组", "字节串", "拼串", "编译C", "执行捕获", "是终端", "忽略中断",
    "程序路径", "输入结束", "输出", "真实路径", "确保归档", "类型", "终端原始模式", "读键", "显示宽度",
    "字符",
};
static_assert(std::size(内置名) == 128);

// Every builtin not listed here takes exactly one argument.
struct 范围组 {
  内置范围 范围;
  std::initializer_list<std::string_view> 名;
};
const 范围组 范围表[] = {
    {{0, 0}, {"读入", "当前时间", "协程数", "堆用量", "参数", "调度单线程", "是终端", "程序路径",
              "输入结束", "读键"}},
    {{0, 1}, {"通道"}},
    {{0, 2}, {"调试断点", "断点", "格式化时间"}},
    {{1, 2}, {"继承", "环境变量", "套接字接收", "监听", "UDP绑定", "UDP接收自", "排序"}},
    {{1, 4}, {"网页请求"}},
    {{1, 64}, {"打印", "打印错误"}},
    {{2, 2}, {"查找", "写文件", "写字节", "发送", "是", "删除", "包含", "幂", "分割", "连接", "开头是",
              "结尾是", "重复", "追加文件", "套接字发送", "套接字设超时", "映射", "过滤", "执行捕获"}},
    {{2, 3}, {"取", "连接到", "正则匹配", "正则全匹配", "正则查找", "正则全部", "正则分组", "正则分割",
              "编译C"}},
    {{2, 8}, {"追加"}},
    {{3, 3}, {"子串", "替换", "归约", "字节串"}},
    {{3, 4}, {"正则替换"}},
    {{4, 4}, {"UDP发送到"}},
};

constexpr std::pair<std::string_view, std::string_view> 别名[] = {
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
static_assert(std::size(别名) == 124);

}  // namespace

const 有序表<内置范围>& 内置名表() {
  static const 有序表<内置范围> 表 = [] {
    有序表<内置范围> t;
    for (std::string_view n : 内置名) t.置(n, {1, 1});
    for (const 范围组& g : 范围表)
      for (std::string_view n : g.名) t.置(n, g.范围);
    return t;
  }();
  return 表;
}

const 有序表<std::string>& 别名表() {
  static const 有序表<std::string> 表 = [] {
    有序表<std::string> t;
    for (auto [英, 中] : 别名) t.置(英, std::string(中));
    return t;
  }();
  return 表;
}
