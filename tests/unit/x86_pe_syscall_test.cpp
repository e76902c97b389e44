// 原系统 on Windows against the outside world: the console test (16) on a
// pseudo-terminal and with standard output redirected, and the socket
// numbers against a TCP peer that is not the program itself (a python3
// listener on 127.0.0.1, started and stopped here).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "backend/x86/compile_entry.h"
#include "image_test_util.h"
#include "pty_run_util.h"

namespace {

// Serves connections on a free port until killed or idle for 60 s: reads
// until the client stops sending, answers "回:" and what it got, closes.
constexpr const char* 对端 = R"(
import os, socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
s.settimeout(60)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write("%d %d" % (s.getsockname()[1], os.getpid()))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    try:
        c, _ = s.accept()
    except socket.timeout:
        break
    c.settimeout(10)
    got = b""
    while True:
        d = c.recv(4096)
        if not d:
            break
        got += d
    c.sendall("回:".encode() + got)
    c.close()
)";

// The program: the console test, then one exchange with the peer on 端口.
std::string 程序(int 端口) {
  return R"(函数 C串(s):
    变量 f = 原载荷(s)
    变量 n = 原读64(f, 0)
    变量 p = 原分配(n + 1)
    原拷贝(p, f + 16, n)
    原写8(p, n, 0)
    返回 p

函数 字(v):
    变量 p = 原分配(8)
    原写64(p, 0, v)
    返回 p

函数 main():
    打印("终端", 原系统(16, 0, 0x5401, 0, 0, 0, 0), 是终端())
    原初始化网络()
    变量 s = 原系统(41, 2, 1, 0, 0, 0, 0)
    变量 tv = 原分配(16)
    原写64(tv, 0, 20)
    打印("超时", 原系统(54, s, 1, 20, tv, 16, 0))
    变量 址 = 原分配(16)
    原写8(址, 0, 2)
    原写8(址, 2, )" + std::to_string(端口 >> 8) + R"()
    原写8(址, 3, )" + std::to_string(端口 & 255) + R"()
    原写8(址, 4, 127)
    原写8(址, 7, 1)
    打印("连接", 原系统(42, s, 址, 16, 0, 0, 0))
    变量 对 = 原分配(16)
    打印("对端", 原系统(52, s, 对, 字(16), 0, 0, 0), 原读8(对, 2) * 256 + 原读8(对, 3))
    打印("发", 原系统(44, s, C串("你好"), 6, 0, 0, 0))
    打印("关写", 原系统(48, s, 1, 0, 0, 0, 0))
    变量 缓 = 原分配(256)
    变量 共 = 0
    变量 n = 1
    当 n > 0:
        n = 原系统(45, s, 缓 + 共, 256 - 共, 0, 0, 0)
        如果 n > 0:
            共 += n
    变量 r = 原分配(共 + 17)
    原写64(r, 0, 共)
    原拷贝(r + 16, 缓, 共)
    打印("收", 共, 原标签(r, 3), n)
    打印("关", 原系统(3, s, 0, 0, 0, 0, 0))
)";
}

}  // namespace

TEST(X86PESyscall, ConsoleTestAndAnOutsidePeer) {
  const std::string wine = 终端测试::找wine();
  if (wine.empty()) GTEST_SKIP() << "wine64 is not installed";
  if (!映像测试::有程序("python3")) GTEST_SKIP() << "python3 is not installed";
  映像测试::临时目录 d;
  std::ofstream(d / "peer.py") << 对端;
  std::ofstream(d / "run.py") << 终端测试::终端运行;
  映像测试::运行("python3 '" + (d / "peer.py") + "' '" + (d / "port") + "' >/dev/null 2>&1 &");
  int 端口 = 0;
  long 号 = 0;
  for (int i = 0; i < 200 && !端口; ++i) {
    std::ifstream f(d / "port");
    if (!(f >> 端口 >> 号)) {
      端口 = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ASSERT_GT(端口, 0) << "the peer did not start";
  std::ofstream(d / "c.tk") << 程序(端口);
  x86::编译({d / "c.tk", d / "c.exe", "x86_64-windows-gnu"});
  std::string 控制台, 管道;
  {
    const 映像测试::wine前缀 前缀(wine, d);
    auto 跑 = [&](const char* 方式) {
      return 映像测试::运行(前缀.环境() + "python3 '" + (d / "run.py") + "' " + 方式 + " " + wine + " '" + (d / "c.exe") +
                            "'")
          .输出;
    };
    控制台 = 跑("pty");
    管道 = 跑("pipe");
  }
  映像测试::运行("kill " + std::to_string(号) + " 2>/dev/null");
  const std::string 交换 = "超时 0\n"
                           "连接 0\n"
                           "对端 0 " + std::to_string(端口) + "\n"
                           "发 6\n"
                           "关写 0\n"
                           "收 10 回:你好 0\n"
                           "关 0\n";
  // Standard output a console: 0, whatever the descriptor; redirected: -1,
  // though standard input is still the terminal.
  EXPECT_EQ(控制台, "0\n终端 0 真\n" + 交换);
  EXPECT_EQ(管道, "0\n终端 -1 假\n" + 交换);
}
