// Helpers of the image tests: temporary files, running outside tools,
// reading and writing bytes.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/bytes.h"
#include "backend/x86/encoder.h"
#include "image/layout.h"
#include "support/compile_error.h"

namespace 映像测试 {

// The text of the compile error the call throws; empty when it throws none.
inline std::string 错误于(const std::function<void()>& f) {
  try {
    f();
  } catch (const 编译错误& e) {
    return e.文本();
  }
  return "";
}

struct 运行结果 {
  int 退出码 = -1;
  std::string 输出;
};

// Runs a shell command; captures standard output (standard error too when asked).
inline 运行结果 运行(const std::string& 命令) {
  运行结果 r;
  FILE* p = ::popen(命令.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.输出.append(buf, n);
  int st = ::pclose(p);
  r.退出码 = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline bool 有程序(const std::string& 名) {
  return 运行("command -v '" + 名 + "' >/dev/null 2>&1").退出码 == 0;
}

struct 临时目录 {
  std::filesystem::path 路径;
  临时目录() {
    char t[] = "/tmp/tovik-image-XXXXXX";
    路径 = ::mkdtemp(t);
  }
  ~临时目录() {
    std::error_code ec;
    std::filesystem::remove_all(路径, ec);
  }
  std::string operator/(const std::string& 名) const { return (路径 / 名).string(); }
};

// The environment of the wine runs of one test: a UTF-8 locale, and the test
// suite's prepared prefix (WINEPREFIX, made before the tests start), else a
// prefix of the test's own under 目录, made before the first run so that its
// first start says nothing into a run's output, and stopped when the test
// ends.
class wine前缀 {
 public:
  wine前缀(std::string wine, const 临时目录& 目录) : wine_(std::move(wine)) {
    const char* 设 = std::getenv("WINEPREFIX");
    自有_ = !(设 && *设 && std::filesystem::exists(std::filesystem::path(设) / "system.reg"));
    // a UTF-8 locale, so that wine finds files with Chinese names
    环境_ = "LC_ALL=C.UTF-8 WINEDEBUG=-all WINEPREFIX='" + (自有_ ? 目录 / "prefix" : std::string(设)) + "' ";
    if (自有_) 运行(环境_ + wine_ + " wineboot --init >/dev/null 2>&1");
  }
  ~wine前缀() {
    if (!自有_) return;
    const auto 旁 = std::filesystem::path(wine_).parent_path() / "wineserver";
    const bool 有旁 = wine_.find('/') != std::string::npos && std::filesystem::exists(旁);
    运行(环境_ + (有旁 ? 旁.string() : std::string("wineserver")) + " -k >/dev/null 2>&1");
  }
  wine前缀(const wine前缀&) = delete;
  wine前缀& operator=(const wine前缀&) = delete;
  // "LC_ALL=C.UTF-8 WINEDEBUG=-all WINEPREFIX='…' ", to put before a command
  const std::string& 环境() const { return 环境_; }

 private:
  std::string wine_;
  bool 自有_ = true;
  std::string 环境_;
};

// Hand-written instruction bytes.
inline void 码字节(x86编码器& e, std::initializer_list<int> bs) {
  for (int b : bs) e.发字节(b);
}

inline uint64_t 读LE(std::span<const uint8_t> b, size_t 位, int 宽) {
  uint64_t v = 0;
  if (位 + static_cast<size_t>(宽) > b.size()) throw std::out_of_range("读LE");
  for (int i = 宽 - 1; i >= 0; --i) v = (v << 8) | b[位 + static_cast<size_t>(i)];
  return v;
}

inline std::vector<uint8_t> 十六进制(const std::string& s) {
  std::vector<uint8_t> r;
  int hi = -1;
  for (char c : s) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      r.push_back(static_cast<uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return r;
}

}  // namespace 映像测试
