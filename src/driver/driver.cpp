#include "driver/driver.h"

#include <algorithm>

#include "driver/messages.h"
#include "driver/neighbours.h"
#include "middle/lint.h"
#include "support/compile_error.h"
#include "support/console.h"
#include "support/terminal.h"

namespace 原生驱动 {

void 控制台::写出(std::string_view t) { 写标准输出(t); }
void 控制台::写错(std::string_view t) { 写标准错误(t); }
bool 控制台::是终端() { return ::是终端(); }
std::string 控制台::读入() { return ::读入(); }
bool 控制台::输入结束() { return ::输入结束(); }
bool 控制台::原始模式(bool 开) { return 终端原始模式(开); }
int 控制台::读键() { return ::读键(); }
void 控制台::忽略中断(bool 忽略) { ::忽略中断(忽略); }
bool 控制台::中断键(bool 开) { return 终端中断键(开); }

void 控制台::打印(std::string_view t) {
  std::string s(t);
  s += '\n';
  写出(s);
}

void 控制台::打印错误(std::string_view t) {
  std::string s(t);
  s += '\n';
  写错(s);
}

int 启动(const std::vector<std::string>& 参数, 控制台& 端, 后端表 后端) {
  std::string 报告;
  try {
    const int 码 = 运行(参数, 端, 后端);
    if (参数.size() <= 1 && 端.是终端()) {
      端.打印错误(消息::按回车退出);
      端.读入();
    }
    return 码;
  } catch (const 编译错误& e) {
    报告 = e.文本();
  } catch (const std::exception& e) {
    报告 = e.what();
  } catch (...) {
    报告 = "未捕获的异常";
  }
  端.打印错误(std::string(消息::运行时错误) + 报告);
  return 1;
}

int 运行(const std::vector<std::string>& 参数) {
  控制台 端;
  return 运行(参数, 端);
}

int 运行(const std::vector<std::string>& 参数, 控制台& 端, 后端表 后端) {
  环境 环境{程序名(参数.empty() ? std::string_view() : std::string_view(参数[0])), 端, 后端};
  const std::vector<std::string> 余(参数.begin() + std::min<std::size_t>(1, 参数.size()),
                                    参数.end());
  命令行 请求;
  if (const std::optional<int> 码 = 读命令行(余, 环境, 请求)) return *码;
  return 执行(请求, 环境);
}

std::optional<int> 读命令行(const std::vector<std::string>& a, 环境& 环境, 命令行& r) {
  if (a.empty()) {
    用法(环境);
    return 2;
  }
  // Sub-commands are recognised in the first position only.
  if (a[0] == "文档" || a[0] == "--doc" || a[0] == "--文档") return 文档子命令(a, 环境);
  if (a[0] == "get" || a[0] == "安装") return 包子命令(a, 环境);

  r = 命令行{};
  auto 用法错 = [&] {
    用法(环境);
    return 2;
  };
  const std::size_t n = a.size();
  std::size_t i = 0;
  auto 是 = [&](std::initializer_list<std::string_view> 形式) {
    return std::find(形式.begin(), 形式.end(), a[i]) != 形式.end();
  };
  while (i < n) {
    const std::string& s = a[i];
    const bool 有值 = i + 1 < n;
    if (是({"-o", "--输出"})) {
      if (!有值) return 用法错();
      r.输出路径 = a[i + 1];
      r.输出已给 = true;
      i += 2;
    } else if (是({"--target", "--目标"})) {
      if (!有值) return 用法错();
      r.目标文本 = a[i + 1];
      i += 2;
    } else if (是({"--targets", "--目标列表"})) {
      环境.端.写出(目标表::列表文本() + "\n");
      return 0;
    } else if (是({"--version", "--版本", "-v"})) {
      环境.端.打印(消息::版本行(包管理::编译器版本()));
      环境.端.打印(消息::版本目标行);
      return 0;
    } else if (是({"-h", "--help", "--帮助"})) {
      用法(环境);
      return 0;
    } else if (是({"--repl", "-i", "--交互"})) {
      r.交互 = true, ++i;
    } else if (是({"--debug", "-d", "--调试"})) {
      r.调试 = true, ++i;
    } else if (是({"--sym", "--符号"})) {
      r.符号 = true, ++i;
    } else if (是({"--debug-info", "--调试信息"})) {
      r.调试信息 = r.符号 = true, ++i;
    } else if (是({"--shared", "--共享库"})) {
      r.共享库 = true, ++i;
    } else if (是({"--lint", "--检查"})) {
      r.检查 = true, ++i;
    } else if (是({"--lint-error", "--严格检查"})) {
      r.检查 = r.严格检查 = true, ++i;
    } else if (是({"--lint-ignore", "--忽略检查"}) || s.starts_with("--lint-ignore=")) {
      std::string 值;
      if (s.starts_with("--lint-ignore=")) {
        值 = s.substr(std::string_view("--lint-ignore=").size());
        ++i;
      } else if (!有值) {
        环境.端.打印错误(消息::忽略缺值);
        return 2;
      } else {
        值 = a[i + 1];
        i += 2;
      }
      const std::string 错 = 静态检查::验证忽略(值);
      if (!错.empty()) {
        环境.端.打印错误(消息::忽略无效(错));
        return 2;
      }
      std::string_view 余(值);
      for (;;) {
        const std::size_t 逗号 = 余.find(',');
        const std::string 片(余.substr(0, 逗号));
        if (std::find(r.忽略.begin(), r.忽略.end(), 片) == r.忽略.end()) r.忽略.push_back(片);
        if (逗号 == std::string_view::npos) break;
        余.remove_prefix(逗号 + 1);
      }
    } else if (是({"--图标", "--icon"})) {
      if (!有值) return 用法错();
      r.资源.图标 = a[i + 1];
      i += 2;
    } else if (是({"--版本信息", "--version-info"})) {
      if (!有值) return 用法错();
      const std::string 错 = 解析版本信息(a[i + 1], r.资源);
      if (!错.empty()) {
        环境.端.打印错误(消息::版本信息无效(环境.程序名, 错));
        return 2;
      }
      i += 2;
    } else if (r.源路径.empty()) {
      r.源路径 = s;
      ++i;
    } else {
      环境.端.打印错误(消息::多余参数(环境.程序名, s));
      return 2;
    }
  }
  return std::nullopt;
}

std::string 取目标名(std::string_view 名) {
  return 名.empty() ? 目标表::默认() : std::string(名);
}

int 执行(const 命令行& r, 环境& 环境) {
  控制台& 端 = 环境.端;
  auto 拒绝 = [&](std::string_view 消息) {
    端.打印错误(消息);
    return 2;
  };
  const std::string 目标名 = 取目标名(r.目标文本);
  std::optional<目标记录> 目标 = 目标表::解析(目标名);
  if (!目标) return 拒绝(消息::未知目标(环境.程序名, 目标名, 目标表::候选文本()));
  if (r.交互) {
    if (r.检查 || !r.忽略.empty()) return 拒绝(消息::交互不可检查);
    if (r.符号 || r.调试信息) return 拒绝(消息::交互不可符号);
    if (r.共享库) return 拒绝(消息::交互不可共享库);
    return 跑会话(*目标, 环境);
  }
  if (r.源路径.empty()) {
    用法(环境);
    return 2;
  }
  const bool 是PE = 目标->三元组 == "x86_64-windows-gnu";
  if ((r.符号 || r.调试信息) && 是PE) return 拒绝(消息::符号仅限ELF);

  std::optional<静态检查选项> 检查;
  if (r.检查) 检查 = 静态检查选项{r.严格检查, r.忽略};

  if (r.调试 && !r.输出已给 && !r.共享库)
    return 调试运行(r.源路径, *目标, r.符号, r.调试信息, 检查, 环境);

  if (r.共享库) 目标->扩展 = 是PE ? ".dll" : ".so";

  std::string 出 = r.输出路径;
  if (出.empty()) {
    出 = 默认输出(r.源路径, *目标);
    // A source without the ".tk" extension would be overwritten by its own image.
    if (出 == r.源路径) return 拒绝(消息::会覆盖源文件(环境.程序名, r.源路径));
  } else if (!目标->扩展.empty() && !有扩展(出)) {
    出 += 目标->扩展;
  }

  编译请求 请求;
  请求.源路径 = r.源路径;
  请求.输出路径 = 出;
  请求.三元组 = 目标->三元组;
  请求.调试 = r.调试;
  请求.共享库 = r.共享库;
  请求.符号 = r.符号;
  请求.调试信息 = r.调试信息;
  请求.检查 = std::move(检查);
  请求.资源 = r.资源;

  std::optional<std::string> 错;
  try {
    if (目标->后端 == 2) 环境.后端.arm(请求);
    else 环境.后端.x86(请求);
  } catch (const 编译错误& e) {
    错 = 渲染编译错(r.源路径, e.文本());
  } catch (const std::exception& e) {
    错 = 渲染编译错(r.源路径, e.what());
  }
  if (错) {
    端.打印错误(*错 + "\n");
    if (!r.输出已给 && 端.是终端()) {
      端.打印错误(消息::按回车退出);
      端.读入();
    }
    return 1;
  }
  if (端.是终端()) 端.打印(std::string(消息::已生成) + 出);
  return 0;
}

}  // namespace 原生驱动
