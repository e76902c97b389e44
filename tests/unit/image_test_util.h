// Helpers of the image tests: hand-assembled programs with a tiny fixup
// list, temporary files, and running outside tools.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image/bytes.h"
#include "image/layout.h"

namespace 映像测试 {

// Machine code written by hand, with holes for addresses that only the
// image layout settles.
struct 小程序 {
  enum class 类 { 数据绝对, 全局绝对, 导入槽绝对, 相对标 };
  struct 补 {
    size_t 位;
    类 种;
    int64_t 值;
    std::string 标;
  };
  std::vector<uint8_t> 码, 数据;
  std::map<std::string, int64_t> 标;
  std::vector<补> 待补;

  void 字节(std::initializer_list<int> bs) {
    for (int b : bs) 码.push_back(static_cast<uint8_t>(b));
  }
  void 四(int64_t v) { 映像::出32(码, v); }
  void 落(const std::string& l) { 标[l] = static_cast<int64_t>(码.size()); }
  void 洞8(类 种, int64_t 值) {
    待补.push_back({码.size(), 种, 值, {}});
    映像::补零(码, 8);
  }
  void 相对(const std::string& l) {
    待补.push_back({码.size(), 类::相对标, 0, l});
    映像::补零(码, 4);
  }
  // Places a zero-terminated text in the data area; returns its offset.
  int64_t 串(const std::string& s) {
    int64_t off = static_cast<int64_t>(数据.size());
    数据.insert(数据.end(), s.begin(), s.end());
    数据.push_back(0);
    return off;
  }
  // Fills the holes with the image's addresses; returns the positions of
  // the 64-bit absolute ones.
  std::vector<int64_t> 回填(const 映像::地址基& a) {
    std::vector<int64_t> 绝对;
    for (const auto& f : 待补) {
      const int64_t 位 = static_cast<int64_t>(f.位);
      switch (f.种) {
        case 类::数据绝对: 映像::写下64(码, 位, a.数据绝对基() + f.值); break;
        case 类::全局绝对: 映像::写下64(码, 位, a.全局基() + f.值); break;
        case 类::导入槽绝对: 映像::写下64(码, 位, a.导入槽地址(f.值)); break;
        case 类::相对标: 映像::写下32(码, 位, 标.at(f.标) - (位 + 4)); continue;
      }
      绝对.push_back(位);
    }
    return 绝对;
  }
};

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

inline uint64_t 读LE(const std::vector<uint8_t>& b, size_t 位, int 宽) {
  uint64_t v = 0;
  for (int i = 宽 - 1; i >= 0; --i) v = (v << 8) | b.at(位 + static_cast<size_t>(i));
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
