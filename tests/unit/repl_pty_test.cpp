// The line editor and the interactive session on a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "driver/line_editor.h"
#include "driver_scratch.h"
#include "support/files.h"

namespace {

// The master side of a child's terminal.
class 伪终端 {
 public:
  // Forks; the child runs 子 with the terminal as its standard streams and
  // exits with its result.
  template <class F>
  explicit 伪终端(F 子) {
    struct winsize w = {24, 80, 0, 0};
    pid_ = ::forkpty(&主_, nullptr, nullptr, &w);
    if (pid_ == 0) ::_exit(子());
  }
  ~伪终端() {
    if (pid_ > 0 && !已收) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (主_ >= 0) ::close(主_);
  }
  bool 好() const { return pid_ > 0; }
  void 写(std::string_view s) { ASSERT_EQ(::write(主_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // Reads until the text has appeared after position 起 of everything read,
  // or 10 s have passed, or the child closed the terminal.
  bool 等到(std::string_view 文本) {
    const auto 限 = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (已读.find(文本, 看过_) == std::string::npos) {
      const auto 余 = std::chrono::duration_cast<std::chrono::milliseconds>(限 - std::chrono::steady_clock::now());
      if (余.count() <= 0 || !读一次(static_cast<int>(余.count()))) return false;
    }
    看过_ = 已读.find(文本, 看过_) + 文本.size();
    return true;
  }
  // Reads to the end and returns the child's exit code.
  int 结束() {
    while (读一次(10000)) {
    }
    int 状态 = 0;
    ::waitpid(pid_, &状态, 0);
    已收 = true;
    return WIFEXITED(状态) ? WEXITSTATUS(状态) : -1;
  }
  std::string 已读;

 private:
  bool 读一次(int 毫秒) {
    struct pollfd p = {主_, POLLIN, 0};
    if (::poll(&p, 1, 毫秒) <= 0) return false;
    char 块[4096];
    const ssize_t n = ::read(主_, 块, sizeof 块);
    if (n <= 0) return false;
    已读.append(块, static_cast<std::size_t>(n));
    return true;
  }
  int 主_ = -1;
  pid_t pid_ = -1;
  bool 已收 = false;
  std::size_t 看过_ = 0;
};

}  // namespace

TEST(伪终端, LineEditorKeys) {
  临时目录 d;
  const std::string 结果 = d / "结果";
  伪终端 t([&] {
    原生驱动::控制台 端;
    const 行编辑::读行结果 r = 行编辑::读行编辑("> ", {"旧行"}, 端);
    struct termios 设;
    ::tcgetattr(0, &设);
    const bool 已复原 = (设.c_lflag & ICANON) && (设.c_lflag & ECHO) && (设.c_lflag & ISIG);
    写测试文件(结果, r.行 + "|" + std::to_string(r.状态) + "|" + (r.原语 ? "原" : "-") + "|" +
                         (已复原 ? "复原" : "未复原"));
    return 0;
  });
  ASSERT_TRUE(t.好());
  ASSERT_TRUE(t.等到("\r> \x1b[K"));
  // Left, Delete, Home, a wide character, Up and Down, Ctrl-W, Enter.
  t.写("ab\x1b[DX\x1b[3~\x1b[H变 \x1b[A\x1b[B" "cd\x17" "ef\r");
  EXPECT_EQ(t.结束(), 0);
  EXPECT_EQ(读文件(结果), "变 ef|0|原|复原");
  EXPECT_NE(t.已读.find("\r> 旧行\x1b[K"), std::string::npos) << "no repaint after Up";
}

TEST(伪终端, CtrlCAndEndOfInput) {
  临时目录 d;
  const std::string 结果 = d / "结果";
  伪终端 t([&] {
    原生驱动::控制台 端;
    const 行编辑::读行结果 a = 行编辑::读行编辑("> ", {}, 端);
    const 行编辑::读行结果 b = 行编辑::读行编辑("> ", {}, 端);
    写测试文件(结果, a.行 + "|" + std::to_string(a.状态) + "|" + std::to_string(b.状态));
    return 0;
  });
  ASSERT_TRUE(t.好());
  ASSERT_TRUE(t.等到("\r> \x1b[K"));
  t.写("abc\x03");
  ASSERT_TRUE(t.等到("^C"));
  ASSERT_TRUE(t.等到("\r> \x1b[K"));
  t.写("\x04");
  EXPECT_EQ(t.结束(), 0);
  EXPECT_EQ(读文件(结果), "abc|2|1");
}

TEST(伪终端, SessionWithTheLineEditor) {
  临时目录 d;
  const std::string 历史 = d / "历史";
  写测试文件(历史, "打印(\"旧\")\n");
  const std::string 程序 = TOVIK_BINARY_DIR "/tovik";
  伪终端 t([&] {
    ::setenv("TMPDIR", d.路径.c_str(), 1);
    ::setenv("TKC_REPL_HISTORY", 历史.c_str(), 1);
    ::execl(程序.c_str(), 程序.c_str(), "--repl", static_cast<char*>(nullptr));
    return 127;
  });
  ASSERT_TRUE(t.好());
  const std::string E = "\x1b";
  const std::string 提示 = E + "[1;32m>>> " + E + "[0m";
  ASSERT_TRUE(t.等到(E + "[1mtovik 交互会话" + E + "[0m(:帮助 看命令"));
  ASSERT_TRUE(t.等到("\r" + 提示 + E + "[K"));
  t.写("1 + 2\r");
  ASSERT_TRUE(t.等到("\n3\r\n"));
  ASSERT_TRUE(t.等到("\r" + 提示 + E + "[K"));
  // A bracket left open gives the continuation prompt.
  t.写("打印(4 +\r");
  ASSERT_TRUE(t.等到("\r" + E + "[1;33m...  " + E + "[0m" + E + "[K"));
  t.写("5)\r");
  ASSERT_TRUE(t.等到("\n9\r\n"));
  // The oldest entry came from the file; Ctrl-D on an empty line ends.
  t.写("\x1b[A\x1b[A\x1b[A\x1b[A\r");
  ASSERT_TRUE(t.等到("旧\r\n"));
  ASSERT_TRUE(t.等到("\r" + 提示 + E + "[K"));
  t.写("\x04");
  EXPECT_EQ(t.结束(), 0);
  EXPECT_EQ(读文件(历史), "打印(\"旧\")\n1 + 2\n打印(4 +\n5)\n打印(\"旧\")\n");
  EXPECT_TRUE(d.内容() == std::vector<std::string>{"历史"}) << "session directory left behind";
}
