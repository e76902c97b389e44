// The interactive session: the loop that reads lines and the evaluation that
// compiles and runs the whole session program after every complete input.
#pragma once
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/system.h"

namespace 原生驱动 {

// Kept across inputs; ":清" resets all four.
struct 会话状态 {
  std::string 会话文本;  // every input that ran, each line ending in "\n"
  std::string 待续文本;  // unfinished lines since the last complete input
  std::string 上轮输出;  // output of the last successful run
  bool 已运行过 = false;
};

// How an evaluation builds and starts the session program.
class 会话工具 {
 public:
  virtual ~会话工具() = default;
  // Writes the text as the session source and compiles it: "" on success,
  // else the rendered compile error.
  virtual std::string 编译(const std::string& 文本) = 0;
  // Starts the executable last written and waits for it.
  virtual 执行结果 运行() = 0;
};

// One evaluation of a complete input: compiles 候选文本 (wrapped in a print
// call when it parses only as an expression), continues unfinished input,
// reports a rejected one, runs the program, shows only the new output and
// commits the text that ran.
void 会话求值(会话状态& 态, const std::string& 输入行, std::string 候选文本, 会话工具& 工具,
              控制台& 端);

// The loop from the terminal probe to the end of the input or ":退出".
class 交互会话 {
 public:
  交互会话(会话工具& 工具, 控制台& 端) : 工具_(工具), 端_(端) {}
  // Probes the terminal, loads the history, greets, then reads and handles
  // lines until the session ends.
  void 运行();
  const 会话状态& 状态() const { return 态_; }

 private:
  enum class 读果 { 行, 跳过, 结束 };
  读果 读一行(std::string& 行);
  // False when the line ends the session.
  bool 处理(const std::string& 行);

  会话工具& 工具_;
  控制台& 端_;
  会话状态 态_;
  bool 在终端_ = false;
  bool 可编辑_ = false;
  std::vector<std::string> 历史_;
  std::string 历史文件_;
};

}  // namespace 原生驱动
