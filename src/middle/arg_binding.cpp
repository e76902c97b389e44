#include "middle/arg_binding.h"

#include <algorithm>
#include <unordered_set>

#include "middle/binding_messages.h"
#include "support/compile_error.h"

namespace 参数绑定 {

namespace {

template <class T>
T* 新节点(节点池& 池, 节点种 种, int64_t 行) {
  return 池.新<T>(种, static_cast<int32_t>(行));
}

字面节点* 标识(节点池& 池, int64_t 行, 文本 名) {
  auto* n = 新节点<字面节点>(池, 节点种::IDENT, 行);
  n->值 = 名;
  return n;
}

}  // namespace

int 固定数(const 函数记录& f) {
  int n = static_cast<int>(f.参数.size());
  if (f.变参) --n;
  return n;
}

int 最少(const 函数记录& f) {
  int n = 固定数(f);
  const 列<节点*>& d = f.参数默认;
  while (n > 0 && static_cast<size_t>(n) <= d.size() && d[static_cast<size_t>(n) - 1]) --n;
  return n;
}

int64_t 标志(const 函数记录& f) {
  int64_t 标 = static_cast<int64_t>(最少(f)) << 2;
  if (f.变参) 标 |= 标志_变参;
  if (f.隐式本) 标 |= 标志_隐式本;
  if (f.延迟默认) 标 |= 标志_延迟默认;
  return 标;
}

节点* 默认值节点(节点池& 池, const 函数记录& f, 节点* 默认) {
  if (!默认) {
    auto* b = 新节点<布尔节点>(池, 节点种::BOOL, f.行);
    b->值 = false;
    return b;
  }
  if (f.延迟默认) {
    // A lazy entry that is no internal call (the false literal of a field
    // inherited from a plain struct) becomes a function of no parameters
    // returning it, so that the binder's call of the entry yields the value.
    if (默认->种 != 节点种::内部调用) {
      auto* l = 新节点<箭头节点>(池, 节点种::LAMBDA, 默认->行);
      l->init = 默认;
      return l;
    }
    const auto* c = 默认->as<内部调用节点>();
    auto* v = 新节点<内部函数值节点>(池, 节点种::内部函数值, c->行);
    v->模块 = c->模块;
    v->名 = c->名;
    return v;
  }
  return 默认;
}

bool 有展开(实参表 实参) {
  for (const 节点* a : 实参)
    if (a && a->种 == 节点种::SPREAD) return true;
  return false;
}

const 函数记录* 按数量(const 函数记录& f, 实参表 实参, int64_t 行, std::string_view 名, int 额外) {
  if (!f.重载) return &f;
  if (有展开(实参)) return &f;
  return 按实参数量(f, static_cast<int64_t>(实参.size()) + 额外, 行, 名);
}

const 函数记录* 按实参数量(const 函数记录& f, int64_t 数, int64_t 行, std::string_view 名) {
  if (!f.重载) return &f;
  for (const 函数记录* g : f.重载组)
    if (数 >= 最少(*g) && (g->变参 || 数 <= 固定数(*g))) return g;
  throw 编译错误(绑定消息::没有匹配数量(行, 名, 数, f.重载范围));
}

std::vector<节点*> 实参(节点池& 池, const 函数记录& f, 实参表 实参, int64_t 行, std::string_view 名) {
  if (!f.变参 && 实参.size() == f.参数.size()) return std::vector<节点*>(实参.begin(), 实参.end());
  const size_t n = static_cast<size_t>(固定数(f));
  const 列<节点*>& 默认 = f.参数默认;
  std::vector<节点*> r;
  r.reserve(f.参数.size());
  for (size_t i = 0; i < n; ++i) {
    if (i < 实参.size()) r.push_back(实参[i]);
    else if (i < 默认.size() && 默认[i]) r.push_back(默认[i]);
    else throw 编译错误(绑定消息::缺少参数(行, 名, f.参数[i]));
  }
  if (f.变参) {
    auto* 尾 = 新节点<列表节点>(池, 节点种::ARRAY, 行);
    if (实参.size() > n) 尾->参数 = 池.列自(实参.data() + n, 实参.size() - n);
    r.push_back(尾);
  } else if (实参.size() > n) {
    throw 编译错误(绑定消息::参数过多(行, 名, static_cast<int64_t>(n), static_cast<int64_t>(实参.size())));
  }
  return r;
}

节点* 元素检查(节点池& 池, const 函数记录& f) {
  const 文本 T = f.变参元素类型;
  if (T.empty()) return nullptr;
  const int64_t L = f.行;
  const 文本 P = f.参数.back();
  auto* 循环 = 新节点<遍历节点>(池, 节点种::FOREACH, L);
  循环->名 = 池.存("#变参项");
  循环->init = 标识(池, L, P);
  auto* 块 = 新节点<块节点>(池, 节点种::BLOCK, L);
  auto* 声明 = 新节点<变量节点>(池, 节点种::VAR, L);
  声明->名 = 池.存("#变参检查");
  声明->类型 = T;
  声明->常量 = true;
  声明->init = 标识(池, L, 循环->名);
  块->body = 池.列自<节点*>({声明});
  循环->then = 块;
  return 循环;
}

const std::vector<std::string_view>& 拒展开内置名() {
  static const std::vector<std::string_view> 表 = {
      "UDP发送到", "UDP接收自", "UDP绑定", "休息", "余弦", "值", "关闭", "关闭写端", "关闭套接字", "内置CA证书",
      "写字节", "写文件", "分割", "列目录", "删除", "删除文件", "包含", "协程优先级", "协程数", "原DLL函数",
      "原Win", "原Win栈顶", "原Win线程参数", "原Win调用1", "原Win调用4", "原乘", "原乘128", "原乘低64",
      "原乘高64", "原克隆", "原全局基", "原关闭", "原写", "原写64", "原写8", "原减", "原函数地址", "原分配",
      "原切换", "原初始化网络", "原删除", "原删除目录", "原加", "原协程入口", "原原子交换64", "原原子写64",
      "原原子加64", "原原子读64", "原取有效用户", "原取符号", "原同步", "原命令行", "原安全随机32", "原定位",
      "原宽串", "原帧指针", "原库错误", "原建目录", "原建目录独占", "原打开", "原拷贝", "原文件信息",
      "原无符号余", "原无符号右移", "原无符号比", "原无符号除", "原是ARM64", "原是Windows", "原暂停", "原标签",
      "原栈指针", "原比较交换64", "原环境取", "原生TLS支持", "原窄串", "原系统", "原线程取", "原线程存", "原网写",
      "原网系统解析", "原网读", "原设线程基", "原设置权限", "原读", "原读64", "原读8", "原调用", "原调用指针",
      "原载入库", "原载荷", "原重命名", "原错址", "原错误", "去空白", "参数", "发送", "取", "取网页", "向上取整",
      "向下取整", "启动优先级", "四舍五入", "域名解析", "堆回收", "堆整理", "堆用量", "堆统计", "套接字发送",
      "套接字接收", "套接字接收最多", "套接字设超时", "子串", "字符", "字节串", "字节数组", "对数", "对端地址",
      "幂", "平方根", "建目录", "开头是", "弹出", "归约", "当前时间", "忽略中断", "执行", "执行捕获", "抛出",
      "抛出对象", "拼串", "指数", "排序", "接受连接", "接收", "接收状态", "文件大小", "文件存在", "文件时间",
      "断点", "映射", "是", "是终端", "显示宽度", "替换", "本端地址", "查找", "格式化时间", "正切", "正则全匹配",
      "正则全部", "正则分割", "正则分组", "正则匹配", "正则替换", "正则查找", "正则转义", "正弦", "环境变量",
      "监听", "监听队列", "真实路径", "确保归档", "程序路径", "类型", "终端原始模式", "结尾是", "绝对值", "继承",
      "编码JSON", "编译C", "网页请求", "解码JSON", "读入", "读文件", "读键", "调度单线程", "调试断点", "转大写",
      "转字符串", "转小写", "转布尔", "转整数", "转浮点", "输入结束", "输出", "过滤", "连接", "连接到",
      "连接到超时", "追加", "追加文件", "通道", "重复", "键", "长度", "随机数"};
  return 表;
}

void 检查展开内置名(std::string_view 名, int64_t 行) {
  static const std::unordered_set<std::string_view> 集(拒展开内置名().begin(), 拒展开内置名().end());
  if (集.count(名)) throw 编译错误(绑定消息::内置不支持展开(行, 名));
}

void 检查内置展开(std::string_view 名, 实参表 实参, int64_t 行) {
  if (!有展开(实参)) return;
  检查展开内置名(名, 行);
}

}  // namespace 参数绑定
