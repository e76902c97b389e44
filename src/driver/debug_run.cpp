// The debug run: build into a private session directory and start the program.
#include "driver/driver.h"
#include "driver/messages.h"
#include "support/compile_error.h"

namespace 原生驱动 {

std::string 壳引号(std::string_view 文本) {
  std::string t = "'";
  for (const char c : 文本) {
    if (c == '\'') t += "'\\''";
    else t += c;
  }
  t += '\'';
  return t;
}

std::string 窗壳引号(std::string_view 文本) { return "\"" + std::string(文本) + "\""; }

std::string 调试命令(std::string_view 宿主, std::string_view 路径, bool 终端) {
  // cmd /c drops the first and the last quote of its command line unless the
  // line holds exactly two quotes and no special character; with one more
  // pair around it always drops those, and "&|<>()^" in the path stay
  // inside quotes.
  if (宿主 == "x86_64-windows-gnu") return "\"" + 窗壳引号(路径) + "\"";
  if (终端) return 壳引号(路径) + " > /dev/tty 2> /dev/tty";
  return 壳引号(路径);
}

int 调试运行(const std::string& 源路径, const 目标记录& 目标, bool 符号, bool 调试信息,
             const std::optional<静态检查选项>& 检查, 环境& 环境) {
  控制台& 端 = 环境.端;
  if (目标.三元组 != 宿主目标()) {
    端.打印错误(消息::调试仅宿主(环境.程序名));
    return 2;
  }
  std::string 目录;
  try {
    目录 = 会话目录加固();
  } catch (const 会话错误& e) {
    端.打印错误(消息::会话失败(环境.程序名, e.what()));
    return 1;
  }
  const std::string 程序 = 目录 + "/调试.bin" + 目标.扩展;

  编译请求 请求;
  请求.源路径 = 源路径;
  请求.输出路径 = 程序;
  请求.三元组 = 目标.三元组;
  请求.调试 = true;
  请求.共享库 = false;
  请求.符号 = 符号;
  请求.调试信息 = 调试信息;
  请求.检查 = 检查;
  std::optional<std::string> 错;
  try {
    if (目标.后端 == 2) 环境.后端.arm(请求);
    else 环境.后端.x86(请求);
  } catch (const 编译错误& e) {
    错 = 渲染编译错(源路径, e.文本());
  } catch (const std::exception& e) {
    错 = 渲染编译错(源路径, e.what());
  }
  if (错) {
    端.打印错误(*错 + "\n");
    清理会话(目录, {程序});
    return 1;
  }

  const std::string 宿主 = 宿主目标();
  const bool 转终端 = 宿主 != "x86_64-windows-gnu" && 端.是终端();
  std::optional<执行结果> 结果;
  try {
    结果 = ::执行(调试命令(宿主, 程序, 转终端));
  } catch (const std::exception& e) {
    端.打印错误(消息::调试启动失败(环境.程序名, e.what()));
  }
  清理会话(目录, {程序});
  if (!结果) return 1;
  // On a terminal the program wrote there itself.
  if (!转终端) 端.写出(结果->输出);
  return static_cast<int>(结果->退出码);  // the low 32 bits
}

}  // namespace 原生驱动
