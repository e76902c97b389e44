// The interactive session's evaluation and loop over a scripted console and
// a stand-in compiler: every line "打印(X)" of the session text prints X.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "driver/line_editor.h"
#include "driver/repl.h"
#include "driver_fake_console.h"
#include "driver_scratch.h"
#include "support/files.h"
#include "support/terminal.h"

using namespace 原生驱动;

namespace {

// Compiles a toy language, one statement per line (a statement goes on
// while brackets are open):
//   打印(X)     prints X and a line feed; X = 崩 fails the run with exit 1,
//               X = 退出3 ends the run with exit code 3 and no output at all; X holding
//               坏 is an undefined name; X = ? cannot be parsed
//   变量 …, indented and empty lines    accepted
//   块:         must be followed by an indented line, else the text ends early
//   坏…         an undefined name
//   anything else      an expression statement that is not a call
class 假工具 : public 会话工具 {
 public:
  std::vector<std::string> 编译过;  // every text handed to 编译
  std::deque<执行结果> 结果;        // when not empty, 运行 answers these in turn
  const 假控制台* 端 = nullptr;     // when set, 运行 records its 中断键开
  std::vector<bool> 运行时中断键;
  bool 起不来 = false;              // 运行 throws, as when the program cannot be started

  std::string 编译(const std::string& 文本) override {
    编译过.push_back(文本);
    上次_ = 文本;
    std::size_t 起 = 0;
    int 行号 = 1;
    while (起 < 文本.size()) {
      std::size_t 止 = 起;
      int 深 = 0;
      while (止 < 文本.size() && (文本[止] != '\n' || 深 > 0)) {
        if (文本[止] == '(') ++深;
        if (文本[止] == ')') --深;
        ++止;
      }
      const std::string 行 = 文本.substr(起, 止 - 起);
      const std::string 位 = "会话.tk:" + std::to_string(行号) + ":1: 错误:";
      行号 += 1 + static_cast<int>(std::count(行.begin(), 行.end(), '\n'));
      起 = 止 + 1;
      if (行.starts_with("打印(") && 行.ends_with(")")) {
        const std::string x = 行.substr(7, 行.size() - 8);
        if (x == "?") return 位 + "无法解析的语句(发现「?」)\n    " + 行 + "\n    ^\n";
        if (x.find("坏") != std::string::npos) return 位 + "未定义的变量「坏」\n";
        continue;
      }
      if (行.empty() || 行.starts_with("变量 ") || 行.starts_with("    ")) continue;
      if (行 == "块:") {
        if (起 >= 文本.size()) return 位 + "此处应换行并缩进开始新块(发现「文件结束」)\n";
        continue;
      }
      if (行.starts_with("坏")) return 位 + "未定义的变量「坏」\n";
      return 位 + "表达式语句只能是函数调用\n";
    }
    return "";
  }

  执行结果 运行() override {
    if (端) 运行时中断键.push_back(端->中断键开);
    if (起不来) throw std::runtime_error("无法执行");
    if (!结果.empty()) {
      执行结果 r = 结果.front();
      结果.pop_front();
      return r;
    }
    执行结果 r;
    r.退出码 = 0;
    std::size_t 起 = 0;
    while ((起 = 上次_.find("打印(", 起)) != std::string::npos) {
      起 += 7;
      const std::string x = 上次_.substr(起, 上次_.find(")\n", 起) - 起);
      if (x == "崩") {
        r.输出 += "崩溃\n";
        r.退出码 = 1;
        return r;
      }
      if (x == "退出3") {
        r.输出.clear();
        r.退出码 = 3;
        return r;
      }
      r.输出 += x + "\n";
    }
    return r;
  }

 private:
  std::string 上次_;
};

执行结果 果(std::string 输出, int 码 = 0) {
  执行结果 r;
  r.输出 = std::move(输出);
  r.退出码 = 码;
  return r;
}

// Feeds each line to the evaluation as the loop would (nothing pending).
struct 求值台 {
  会话状态 态;
  假工具 工具;
  假控制台 端;
  void 输入(const std::string& 行) { 会话求值(态, 行, 态.会话文本 + 态.待续文本 + 行 + "\n", 工具, 端); }
};

}  // namespace

TEST(会话求值, ExpressionIsWrappedInAPrint) {
  求值台 t;
  t.输入("1 + 2");
  EXPECT_EQ(t.端.出, "1 + 2\n");
  EXPECT_EQ(t.态.会话文本, "打印(1 + 2)\n");
  ASSERT_EQ(t.工具.编译过.size(), 2u);
  EXPECT_EQ(t.工具.编译过[0], "1 + 2\n");
  // A print is compiled as it stands; the earlier output is not shown again.
  t.输入("打印(b)");
  EXPECT_EQ(t.工具.编译过.size(), 3u);
  EXPECT_EQ(t.端.出, "1 + 2\nb\n");
  EXPECT_EQ(t.态.会话文本, "打印(1 + 2)\n打印(b)\n");
  EXPECT_EQ(t.态.上轮输出, "1 + 2\nb\n");
  EXPECT_TRUE(t.态.已运行过);
  EXPECT_EQ(t.端.错, "");
}

TEST(会话求值, WrappingThatFailsToo) {
  求值台 t;
  // The wrapped text fails with another error: that error is shown.
  t.输入("x 坏");
  EXPECT_EQ(t.端.错, "会话.tk:1:1: 错误:未定义的变量「坏」\n");
  // It still cannot be parsed: the input is reported without position.
  t.端.错.clear();
  t.态.会话文本.clear();
  t.输入("?");
  EXPECT_EQ(t.端.错, "无法解析的输入\n");
  EXPECT_EQ(t.态.会话文本, "");
  EXPECT_FALSE(t.态.已运行过);
}

TEST(会话求值, UnfinishedInputWaitsForMore) {
  求值台 t;
  t.输入("打印(a)");
  t.输入("块:");
  EXPECT_EQ(t.态.待续文本, "块:\n");
  EXPECT_EQ(t.态.会话文本, "打印(a)\n");
  EXPECT_EQ(t.端.出, "a\n");
  EXPECT_EQ(t.端.错, "");
  // The next line is evaluated together with the pending one.
  t.输入("    打印(b)");
  EXPECT_EQ(t.工具.编译过.back(), "打印(a)\n块:\n    打印(b)\n");
  EXPECT_EQ(t.态.会话文本, "打印(a)\n块:\n    打印(b)\n");
  EXPECT_EQ(t.态.待续文本, "");
  EXPECT_EQ(t.端.出, "a\nb\n");
}

TEST(会话求值, RejectedInputsAreNotKept) {
  求值台 t;
  t.输入("打印(a)");
  const 会话状态 之前 = t.态;
  auto 未变 = [&] {
    EXPECT_EQ(t.态.会话文本, 之前.会话文本);
    EXPECT_EQ(t.态.上轮输出, 之前.上轮输出);
    EXPECT_EQ(t.态.待续文本, "");
  };
  // A compile error: on standard error with one line feed removed.
  t.态.待续文本 = "变量 x\n";
  t.输入("坏");
  EXPECT_EQ(t.端.错, "会话.tk:3:1: 错误:未定义的变量「坏」\n");
  未变();
  // A failing run: only its new output, not what earlier inputs printed again.
  t.输入("打印(崩)");
  EXPECT_EQ(t.端.出, "a\n崩溃\n");
  未变();
  // A failing run without output, or with nothing new: the exit-code message.
  t.输入("打印(退出3)");
  t.工具.结果 = {果("a\n", 2)};
  t.输入("打印(c)");
  EXPECT_EQ(t.端.错, "会话.tk:3:1: 错误:未定义的变量「坏」\n会话程序以退出码 3 结束\n会话程序以退出码 2 结束\n");
  EXPECT_EQ(t.端.出, "a\n崩溃\n");
  未变();
  // Output that no longer starts with the last one is shown whole after the
  // notice, and gets a final line feed after a failed run.
  t.工具.结果 = {果("部分", 1)};
  t.输入("打印(c)");
  EXPECT_EQ(t.端.出, "a\n崩溃\n(会话重跑:本轮输出与上轮不再构成前缀,显示全部)\n部分\n");
  未变();
  // The next input runs as if those had never been entered.
  t.端.出.clear();
  t.输入("打印(d)");
  EXPECT_EQ(t.工具.编译过.back(), "打印(a)\n打印(d)\n");
  EXPECT_EQ(t.端.出, "d\n");
}

TEST(会话求值, TheProgramRunsWithTheInterruptKey) {
  // Ctrl-C reaches the program while it runs, also when starting it fails;
  // compiling does not turn the key on.
  求值台 t;
  t.工具.端 = &t.端;
  t.输入("打印(a)");
  t.输入("坏");
  t.工具.起不来 = true;
  EXPECT_THROW(t.输入("打印(b)"), std::runtime_error);
  EXPECT_EQ(t.工具.运行时中断键, (std::vector<bool>{true, true}));
  EXPECT_FALSE(t.端.中断键开);
}

TEST(会话求值, ARunEndedByCtrlCFailsWhateverItsExitCode) {
  // A console that sends Ctrl-C to the session as well tells it so; the
  // program's exit code 0 (wine's default action) does not keep the input.
  求值台 t;
  t.输入("打印(a)");
  t.端.出.clear();
  t.端.中断来过 = true;
  t.工具.结果 = {果("", 0)};
  t.输入("打印(b)");
  EXPECT_EQ(t.端.错, "会话程序以退出码 1 结束\n");
  t.端.中断来过 = false;
  t.输入("打印(c)");
  EXPECT_EQ(t.工具.编译过.back(), "打印(a)\n打印(c)\n");
}

TEST(会话求值, FailingFirstRunShowsItsWholeOutput) {
  求值台 t;
  t.工具.结果 = {果("x\n崩溃", 1)};
  t.输入("打印(x)");
  EXPECT_EQ(t.端.出, "x\n崩溃\n");
  EXPECT_FALSE(t.态.已运行过);
}

TEST(会话求值, OutputComparison) {
  const std::string 提示 = "(会话重跑:本轮输出与上轮不再构成前缀,显示全部)\n";
  const struct {
    const char* 名;
    std::vector<执行结果> 轮;
    std::string 出;
  } 表[] = {
      {"first run shows everything", {果("a\n")}, "a\n"},
      {"first run with no output", {果("")}, ""},
      {"same output shows nothing", {果("a\n"), 果("a\n")}, "a\n"},
      {"grown output shows the rest", {果("a\n"), 果("a\nb")}, "a\nb"},
      {"changed output", {果("1\n"), 果("2\n")}, "1\n" + 提示 + "2\n"},
      {"shorter output", {果("ab\n"), 果("a")}, "ab\n" + 提示 + "a"},
      {"empty output after output", {果("a\n"), 果("")}, "a\n"},
      {"after an empty one everything is new", {果("a\n"), 果(""), 果("a\n")}, "a\na\n"},
      // Prefixes are whole characters: a cut character is not a prefix.
      {"characters, not bytes", {果("\xE5"), 果("\xE5\x8F\x98")}, "\xE5" + 提示 + "\xE5\x8F\x98"},
      {"wide characters", {果("变"), 果("变量")}, "变量"},
  };
  for (const auto& e : 表) {
    求值台 t;
    for (const 执行结果& r : e.轮) t.工具.结果.push_back(r);
    for (std::size_t i = 0; i < e.轮.size(); ++i) t.输入("打印(x)");
    EXPECT_EQ(t.端.出, e.出) << e.名;
    EXPECT_EQ(t.态.上轮输出, e.轮.back().输出) << e.名;
  }
}

namespace {
// The loop over scripted lines.
struct 会话台 {
  假工具 工具;
  假控制台 端;
  会话状态 运行(std::initializer_list<std::string> 行) {
    for (const std::string& l : 行) 端.输入.push_back(l);
    交互会话 s(工具, 端);
    s.运行();
    return s.状态();
  }
};
}  // namespace

TEST(会话循环, PipedInputHasNoGreetingOrPrompts) {
  会话台 t;
  const 会话状态 态 = t.运行({"打印(a)", "1", ":会话", "打印(b"});
  EXPECT_EQ(t.端.出, "a\n1\n打印(a)\n打印(1)\n");
  EXPECT_EQ(t.端.错, "");
  EXPECT_EQ(态.待续文本, "打印(b\n");  // dropped silently at the end
}

TEST(会话循环, PlainTerminal) {
  会话台 t;
  t.端.终端 = true;
  t.运行({"打印(a,", "b)", ":退出", "打印(c)"});
  EXPECT_EQ(t.端.出,
            "tovik 交互会话(:帮助 看命令,:退出 或 Ctrl-D 结束)\n"
            ">>> ...  a,\n"
            "b\n"
            ">>> ");
  EXPECT_EQ(t.端.输入.size(), 1u);  // nothing read after :退出
  // The end of the input prints an empty line.
  会话台 u;
  u.端.终端 = true;
  u.运行({});
  EXPECT_TRUE(u.端.出.ends_with(">>> \n"));
}

TEST(会话循环, CommandsAndEmptyLines) {
  会话台 t;
  const 会话状态 态 = t.运行({
      "",                                 // empty session: nothing
      "打印(a)", "", ":会话",             // an empty line re-runs and is kept
      "块:", ":会话", "",                 // pending lines shown, then abandoned
      "：帮助", ":清", ":会话", ":foo ", "打印(b)",
  });
  std::string 期望 = "a\n打印(a)\n\n打印(a)\n\n块:\n(已放弃未完成的输入)\n";
  期望 += 行编辑::REPL帮助();
  期望 += "(会话已清空)\n未知命令「:foo」——:帮助 查看可用命令\nb\n";
  EXPECT_EQ(t.端.出, 期望);
  EXPECT_EQ(态.会话文本, "打印(b)\n");
  EXPECT_EQ(t.工具.编译过.size(), 4u);  // 打印(a), the re-run, 块:, 打印(b)
}

TEST(会话循环, BracketsContinueWithoutCompiling) {
  会话台 t;
  // A closing bracket in the committed text does not close the new input.
  const 会话状态 态 = t.运行({"打印(a)", "打印(b,", "c)"});
  EXPECT_EQ(t.工具.编译过.size(), 2u);
  EXPECT_EQ(t.工具.编译过.back(), "打印(a)\n打印(b,\nc)\n");
  EXPECT_EQ(态.待续文本, "");
}

TEST(会话循环, LineEditor) {
  临时目录 d;
  环境变量 环境;
  环境.设("TKC_REPL_HISTORY", d / "历史");
  写测试文件(d / "历史", "旧\n");
  会话台 t;
  t.端.终端 = true;
  t.端.可原始 = true;
  t.端.键 = {'(', 13,               // pending
            3,                     // Ctrl-C abandons it
            键码::上, 键码::上, 13,  // recalls 旧 from the file
            4};                    // Ctrl-D ends the session
  const 会话状态 态 = t.运行({});
  const std::string E = "\x1b";
  const std::string 提示 = E + "[1;32m>>> " + E + "[0m", 续 = E + "[1;33m...  " + E + "[0m";
  EXPECT_TRUE(t.端.出.starts_with(E + "[1mtovik 交互会话" + E +
                                  "[0m(:帮助 看命令,:退出 或 Ctrl-D 结束;方向键编辑/历史,Tab 缩进)\n\r" +
                                  提示))
      << t.端.出;
  EXPECT_NE(t.端.出.find("\r" + 续 + E + "[K^C\n(已放弃未完成的输入)\n\r" + 提示), std::string::npos);
  EXPECT_EQ(态.待续文本, "");
  EXPECT_EQ(t.工具.编译过, (std::vector<std::string>{"旧\n", "打印(旧)\n"}));
  EXPECT_TRUE(t.端.出.ends_with("\n旧\n\r" + 提示 + E + "[K\n")) << t.端.出;
  EXPECT_TRUE(t.端.原始);  // switched on again after every edit; the end step turns it off
  EXPECT_EQ(读文件(d / "历史"), "旧\n(\n旧\n");
}
