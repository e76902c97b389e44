// Helpers of the AArch64 encoder tests: word lists, operand names, and GNU
// objdump for AArch64 as the judge of what the emitted words mean.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "backend/a64/encoder.h"
#include "error_text_util.h"
#include "support/abi.h"
#include "support/compile_error.h"

namespace a64测试 {

using 动作 = std::function<void(a64编码器&)>;
using 字组 = std::vector<uint32_t>;

// The words of a code buffer.
inline 字组 字们(const 字节缓冲& 码) {
  字组 r;
  for (int64_t i = 0; i + 4 <= 码.缓长(); i += 4) r.push_back(码.读32(i));
  return r;
}

// The words one action appends to a fresh encoder.
inline 字组 发(const 动作& f, bool 共享库 = false) {
  a64编码器 e;
  e.共享库 = 共享库;
  f(e);
  EXPECT_EQ(e.码.缓长() % 4, 0);
  return 字们(e.码);
}

inline std::string 十六(const 字组& ws) {
  std::string s;
  char b[16];
  for (uint32_t w : ws) {
    std::snprintf(b, sizeof b, "%s%08x", s.empty() ? "" : " ", w);
    s += b;
  }
  return s;
}

using ::错误文本;

// objdump's register names.
inline std::string X(int r) { return r == 31 ? "xzr" : "x" + std::to_string(r); }
inline std::string XS(int r) { return r == 31 ? "sp" : "x" + std::to_string(r); }
inline std::string W(int r) { return r == 31 ? "wzr" : "w" + std::to_string(r); }
inline std::string D(int r) { return "d" + std::to_string(r); }
inline const char* 条件名[] = {"eq", "ne", "cs", "cc", "mi", "pl", "vs", "vc",
                               "hi", "ls", "ge", "lt", "gt", "le", "al", "nv"};

inline bool 有objdump() {
  static const bool 有 = std::system("aarch64-linux-gnu-objdump --version >/dev/null 2>&1") == 0;
  return 有;
}
#define A64_需要OBJDUMP() \
  if (!a64测试::有objdump()) GTEST_SKIP() << "aarch64-linux-gnu-objdump not installed"

// Disassembles the words as AArch64 code placed at address 基; one text per
// word: mnemonic and operands, single-spaced, comments removed.
inline std::vector<std::string> 反汇编(const 字组& ws, int64_t 基 = 0) {
  std::vector<std::string> 结果(ws.size());
  char 名[] = "/tmp/a64enc_XXXXXX";
  int fd = mkstemp(名);
  if (fd < 0) return 结果;
  close(fd);
  {
    std::ofstream f(名, std::ios::binary);
    for (uint32_t w : ws) {
      char b[4] = {char(w), char(w >> 8), char(w >> 16), char(w >> 24)};
      f.write(b, 4);
    }
  }
  char vma[64];
  std::snprintf(vma, sizeof vma, " --adjust-vma=0x%llx ", static_cast<unsigned long long>(基));
  std::string 命令 = std::string("aarch64-linux-gnu-objdump -D -b binary -maarch64") + vma + 名;
  FILE* p = popen(命令.c_str(), "r");
  std::string 全;
  char buf[65536];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) 全.append(buf, n);
  if (p) pclose(p);
  std::remove(名);

  static const std::regex 行式(R"(^\s*([0-9a-f]+):\t[0-9a-f]{8} \t([^\n]*?)\s*(//.*)?$)");
  static const std::regex 空白(R"(\s+)");
  size_t i = 0;
  while (i < 全.size()) {
    size_t j = 全.find('\n', i);
    if (j == std::string::npos) j = 全.size();
    std::string 行 = 全.substr(i, j - i);
    i = j + 1;
    std::smatch m;
    if (!std::regex_match(行, m, 行式)) continue;
    uint64_t 位 = std::stoull(m[1].str(), nullptr, 16) - static_cast<uint64_t>(基);
    if (位 % 4 == 0 && 位 / 4 < 结果.size()) 结果[位 / 4] = std::regex_replace(m[2].str(), 空白, " ");
  }
  return 结果;
}

// Cases of one disassembly run: each case's words must decode to exactly the
// expected instructions ("; " between several).
struct 对照 {
  struct 例 {
    std::string 名;
    字组 字;
    std::string 汇编;
  };
  std::vector<例> 例们;

  void 加(std::string 名, 字组 字, std::string 汇编) { 例们.push_back({std::move(名), std::move(字), std::move(汇编)}); }

  void 核对() const {
    字组 全;
    for (const auto& e : 例们) 全.insert(全.end(), e.字.begin(), e.字.end());
    auto 行们 = 反汇编(全);
    ASSERT_FALSE(行们.empty() || 行们[0].empty()) << "objdump gave no output";
    size_t k = 0;
    for (const auto& e : 例们) {
      std::string 文;
      for (size_t i = 0; i < e.字.size(); ++i, ++k) 文 += (i ? "; " : "") + 行们[k];
      EXPECT_EQ(文, e.汇编) << e.名 << ": words " << 十六(e.字);
    }
  }
};

// The value that a run of objdump's mov, movn and movk lines leaves in the
// register they all write; nullopt when the lines are anything else.
inline std::optional<int64_t> 常量值(std::span<const std::string> 行们, int 寄) {
  static const std::regex 式(R"((mov|movn|movk) (x\d+), #0x([0-9a-f]+)(, lsl #(\d+))?)");
  uint64_t v = 0;
  for (const std::string& l : 行们) {
    std::smatch m;
    if (!std::regex_match(l, m, 式) || m[2].str() != X(寄)) return std::nullopt;
    uint64_t imm = std::stoull(m[3].str(), nullptr, 16);
    int s = m[5].matched ? std::stoi(m[5].str()) : 0;
    if (m[1] == "mov") v = imm;
    else if (m[1] == "movn") v = ~(imm << s);
    else v = (v & ~(0xffffull << s)) | imm << s;
  }
  return static_cast<int64_t>(v);
}

// ---- running hand-assembled static programs under qemu-aarch64-static ----

inline bool 有qemu() { return std::system("qemu-aarch64-static --version >/dev/null 2>&1") == 0; }

inline void 添(std::string& s, uint64_t v, int 宽) {
  for (int i = 0; i < 宽; ++i) s += static_cast<char>(v >> (8 * i));
}

// ELF header and two PT_LOAD headers (176 bytes): the file at 0x400000
// (read, execute) and the zeroed global area at 0x10000000 (read, write).
inline std::string 可执行映像(const a64编码器& e, int64_t 入口) {
  const int64_t 码长 = e.码.缓长(), 数据位 = e.头长 + 生成abi::对齐16(码长);
  const uint64_t 文件长 = static_cast<uint64_t>(数据位 + e.数据.缓长());
  std::string s("\x7f" "ELF\x02\x01\x01", 7);
  s.append(9, '\0');
  添(s, 2, 2), 添(s, 183, 2), 添(s, 1, 4);                       // executable, AArch64
  添(s, 0x400000 + e.头长 + 入口, 8), 添(s, 64, 8), 添(s, 0, 8);  // entry, program and section headers
  添(s, 0, 4), 添(s, 64, 2), 添(s, 56, 2), 添(s, 2, 2), 添(s, 64, 2), 添(s, 0, 2), 添(s, 0, 2);
  auto 段 = [&](uint32_t 标志, uint64_t 址, uint64_t 文件, uint64_t 内存) {
    添(s, 1, 4), 添(s, 标志, 4), 添(s, 0, 8), 添(s, 址, 8), 添(s, 址, 8), 添(s, 文件, 8), 添(s, 内存, 8), 添(s, 0x1000, 8);
  };
  段(5, 生成abi::ELF装载基, 文件长, 文件长);
  段(6, 生成abi::ELF全局基, 0, 0x50000);
  EXPECT_EQ(static_cast<int64_t>(s.size()), e.头长);
  s += e.码.取串();
  s.resize(static_cast<size_t>(数据位), '\0');
  s += e.数据.取串();
  return s;
}

struct 运行结果 {
  std::string 输出;
  int 退出码 = -1;
};

inline 运行结果 运行(const std::string& 映像) {
  char 名[] = "/tmp/a64run_XXXXXX";
  int fd = mkstemp(名);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream f(名, std::ios::binary);
    f.write(映像.data(), static_cast<std::streamsize>(映像.size()));
  }
  chmod(名, 0700);
  运行结果 r;
  FILE* p = popen((std::string("qemu-aarch64-static ") + 名).c_str(), "r");
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) r.输出.append(buf, n);
  int 状态 = p ? pclose(p) : -1;
  r.退出码 = WIFEXITED(状态) ? WEXITSTATUS(状态) : -1;
  std::remove(名);
  return r;
}


}  // namespace a64测试
