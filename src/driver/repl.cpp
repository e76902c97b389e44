// The interactive session: set-up, the read loop, evaluation of each complete
// input and the end of the session.
#include "driver/repl.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "driver/line_editor.h"
#include "driver/messages.h"
#include "support/compile_error.h"
#include "support/files.h"
#include "support/fs.h"
#include "support/utf8.h"

namespace 原生驱动 {

namespace {

namespace 话 = 会话消息;

bool 含(std::string_view 文本, std::string_view 片) { return 文本.find(片) != std::string_view::npos; }

std::string 彩(std::string_view 色, std::string_view 文) {
  return 行编辑::转义符() + std::string(色) + std::string(文) + 行编辑::转义符() + "[0m";
}

// The session's files in its private directory, compiled by the driver's
// back ends and started directly.
class 进程会话工具 : public 会话工具 {
 public:
  进程会话工具(std::string 目录, std::string 源, std::string 出, const 目标记录& 目标, 环境& 环境)
      : 目录_(std::move(目录)), 源_(std::move(源)), 出_(std::move(出)), 目标_(目标), 环境_(环境) {}

  // The image writer puts the new program beside the previous one and
  // renames it over it, so a program still running is no obstacle.
  std::string 编译(const std::string& 文本) override {
    写出源(源_, 文本);
    return 编译会话(目录_, 源_, 出_, 目标_, 环境_);
  }

  执行结果 运行() override {
    设置权限(出_, 0700);  // the start decides when this failed
    return 执行捕获(出_, {}, true);
  }

  static void 写出源(const std::string& 路径, const std::string& 文本) {
    if (!写文件(路径, 文本)) throw std::runtime_error(话::无法写入(路径, 错误原因(errno)));
  }

 private:
  std::string 目录_, 源_, 出_;
  const 目标记录& 目标_;
  环境& 环境_;
};

// Writes the part of a run's output that the last successful run had not
// shown (lengths in characters), or all of it after the notice when that
// run's output is no longer its prefix; returns what was written.
std::string_view 新输出(const 会话状态& 态, std::string_view 出, 控制台& 端) {
  const std::size_t n = 码点数(出), m = 码点数(态.上轮输出);
  const std::size_t 前长 = 码点偏移(出, m);
  if (态.已运行过 && n >= m && 出.substr(0, 前长) == 态.上轮输出) {
    出.remove_prefix(前长);
    if (!出.empty()) 端.写出(出);
    return 出;
  }
  if (n == 0) return {};
  if (态.已运行过) 端.打印(话::重跑全部);
  端.写出(出);
  return 出;
}

// Runs the session program with the terminal's interrupt key working, even
// in raw mode: Ctrl-C ends the program (which starts with the default
// action), while the session itself ignores the signal.  A run that Ctrl-C
// ended is a failed run whatever code it ended with (under wine the
// console's default action exits with 0).
执行结果 运行程序(会话工具& 工具, 控制台& 端) {
  端.中断键(true);
  执行结果 果;
  try {
    果 = 工具.运行();
  } catch (...) {
    端.中断键(false);
    throw;
  }
  if (端.中断键(false) && 果.退出码 == 0) 果.退出码 = 1;
  return 果;
}

}  // namespace

std::string 编译会话(const std::string& /*目录*/, const std::string& 源路径,
                     const std::string& 输出路径, const 目标记录& 目标, 环境& 环境) {
  编译请求 请求;
  请求.源路径 = 源路径;
  请求.输出路径 = 输出路径;
  请求.三元组 = 目标.三元组;
  try {
    if (目标.后端 == 2) 环境.后端.arm(请求);
    else 环境.后端.x86(请求);
  } catch (const 编译错误& e) {
    return 渲染编译错(源路径, e.文本());
  } catch (const std::exception& e) {
    return 渲染编译错(源路径, e.what());
  }
  return {};
}

void 会话求值(会话状态& 态, const std::string& 输入行, std::string 候选文本, 会话工具& 工具,
              控制台& 端) {
  std::string 错 = 工具.编译(候选文本);
  if (!错.empty() && (含(错, 话::片_无法解析的语句) || 含(错, 话::片_非调用语句))) {
    std::string 包 = 态.会话文本 + "打印(" + 态.待续文本 + 输入行 + ")\n";
    const std::string 再错 = 工具.编译(包);
    if (再错.empty()) {
      候选文本 = std::move(包);
      错.clear();
    } else if (!含(再错, 话::片_无法解析) && !含(再错, 话::片_非调用语句)) {
      错 = 再错;
    } else {
      错 = 话::无法解析的输入;
    }
  }
  if (!错.empty()) {
    if (含(错, 话::片_文件结束) || 含(错, 话::片_未闭合)) {
      态.待续文本 += 输入行 + "\n";
      return;
    }
    if (错.back() == '\n') 错.pop_back();
    端.打印错误(错);
    态.待续文本.clear();
    return;
  }

  const 执行结果 果 = 运行程序(工具, 端);
  if (果.退出码 != 0) {
    // A failed run shows only its new output too (earlier inputs printed
    // theirs again), ending in a line feed; none at all gives the exit code.
    const std::string_view 新 = 新输出(态, 果.输出, 端);
    if (!新.empty()) {
      if (新.back() != '\n') 端.写出("\n");
    } else {
      端.打印错误(话::退出码结束(果.退出码));
    }
    态.待续文本.clear();
    return;
  }

  新输出(态, 果.输出, 端);
  态.上轮输出 = 果.输出;
  态.已运行过 = true;
  态.待续文本.clear();
  态.会话文本 = std::move(候选文本);
}

交互会话::读果 交互会话::读一行(std::string& 行) {
  if (可编辑_) {
    const std::string 提示 = 态_.待续文本.empty() ? 彩("[1;32m", 话::提示) : 彩("[1;33m", 话::续行提示);
    行编辑::读行结果 r = 行编辑::读行编辑(提示, 历史_, 端_);
    端_.原始模式(true);
    if (!r.原语) {
      可编辑_ = false;
      return 读果::跳过;
    }
    行 = std::move(r.行);
    if (r.状态 == 1) return 读果::结束;
    if (r.状态 == 2) {
      if (!态_.待续文本.empty()) {
        态_.待续文本.clear();
        端_.打印(话::已放弃);
      }
      return 读果::跳过;
    }
    行编辑::追加历史(历史_, 行, 历史文件_);
    return 读果::行;
  }
  if (在终端_) 端_.写出(态_.待续文本.empty() ? 话::提示 : 话::续行提示);
  行 = 端_.读入();
  if (行.empty() && 端_.输入结束()) {
    if (在终端_) 端_.打印("");
    return 读果::结束;
  }
  return 读果::行;
}

bool 交互会话::处理(const std::string& 行) {
  const std::string 命令 = 行编辑::命令名(行);
  if (!命令.empty()) {
    if (命令 == ":帮助") {
      端_.写出(行编辑::REPL帮助());
    } else if (命令 == ":会话") {
      const std::string t = 态_.会话文本 + 态_.待续文本;
      if (!t.empty()) {
        端_.写出(t);
        if (t.back() != '\n') 端_.写出("\n");
      }
    } else if (命令 == ":清") {
      态_ = 会话状态{};
      端_.打印(话::已清空);
    } else if (命令 == ":退出") {
      return false;
    } else {
      端_.打印(话::未知命令(去空白(行)));
    }
    return true;
  }
  if (!态_.待续文本.empty() && 行.empty()) {
    态_.待续文本.clear();
    端_.打印(话::已放弃);
    return true;
  }
  if (行.empty() && 态_.会话文本.empty()) return true;
  // Only the pending lines and this one are tested, not the committed text.
  const std::string 新部分 = 态_.待续文本 + 行 + "\n";
  if (行编辑::括号未配平(新部分)) {
    态_.待续文本 = 新部分;
    return true;
  }
  会话求值(态_, 行, 态_.会话文本 + 新部分, 工具_, 端_);
  return true;
}

void 交互会话::运行() {
  在终端_ = 端_.是终端();
  可编辑_ = false;
  if (在终端_ && 端_.原始模式(true)) {
    端_.原始模式(false);
    可编辑_ = true;
  }
  历史_.clear();
  历史文件_ = 行编辑::历史路径();
  if (可编辑_) 行编辑::载入历史(历史文件_, 历史_);
  if (在终端_) {
    if (可编辑_) 端_.打印(彩("[1m", 话::欢迎标题).append(话::欢迎编辑说明));
    else 端_.打印(话::欢迎简);
  }
  态_ = 会话状态{};
  for (;;) {
    std::string 行;
    const 读果 r = 读一行(行);
    if (r == 读果::结束) return;
    if (r == 读果::跳过) continue;
    if (!处理(行)) return;
  }
}

int 跑会话(const 目标记录& 目标, 环境& 环境) {
  控制台& 端 = 环境.端;
  端.忽略中断(true);
  std::string 目录;
  try {
    目录 = 会话目录加固();
  } catch (const 会话错误& e) {
    端.打印错误(消息::会话失败(环境.程序名, e.what()));
    return 1;
  }
  const std::string 源文件 = 目录 + "/会话.tk";
  const std::string 输出文件 = 目录 + "/会话.bin" + 目标.扩展;
  进程会话工具::写出源(源文件, "");
  设置权限(源文件, 0600);

  进程会话工具 工具(目录, 源文件, 输出文件, 目标, 环境);
  交互会话 会话(工具, 端);
  try {
    会话.运行();
  } catch (...) {
    // The error ends the compiler and the session files stay, but the
    // terminal is not left in raw mode.
    端.原始模式(false);
    throw;
  }

  端.原始模式(false);
  清理会话(目录, {源文件, 输出文件});
  return 0;
}

}  // namespace 原生驱动
