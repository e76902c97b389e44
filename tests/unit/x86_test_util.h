// Helpers of the x86 encoder tests: hex texts and GNU objdump as the judge
// of what the emitted bytes mean.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace x86测试 {

// "48 89 C8" for the bytes.
inline std::string 十六(std::span<const uint8_t> b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) s += ' ';
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

inline const char* 寄64[] = {"rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
                             "r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15"};
inline const char* 寄32[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
                             "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d"};

// objdump's hexadecimal immediate: the value as an unsigned number of `位数` bits.
inline std::string 立即(int64_t v, int 位数 = 64) {
  uint64_t u = static_cast<uint64_t>(v);
  if (位数 < 64) u &= (1ull << 位数) - 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(u));
  return buf;
}

// objdump's memory operand "[base+0x8]", "[base-0x8]" or "[base]".
inline std::string 内存(const std::string& 基, int64_t 偏, bool 有偏) {
  if (!有偏) return "[" + 基 + "]";
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%s%c0x%llx]", 基.c_str(), 偏 < 0 ? '-' : '+',
                static_cast<unsigned long long>(偏 < 0 ? -static_cast<uint64_t>(偏) : 偏));
  return buf;
}

struct 指令行 {
  int64_t 位;
  std::string 文本;  // mnemonic and operands, single-spaced, comments removed
};

inline bool 有objdump() {
  static const bool 有 = std::system("objdump --version >/dev/null 2>&1") == 0;
  return 有;
}

// Disassembles the bytes as 64-bit code.
inline std::vector<指令行> 反汇编(std::span<const uint8_t> 字节) {
  char 名[] = "/tmp/x86enc_XXXXXX";
  int fd = mkstemp(名);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream f(名, std::ios::binary);
    f.write(reinterpret_cast<const char*>(字节.data()), static_cast<std::streamsize>(字节.size()));
  }
  std::string 命令 = std::string("objdump -D -b binary -mi386:x86-64 -M intel ") + 名;
  FILE* p = popen(命令.c_str(), "r");
  std::string 全;
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) 全.append(buf, n);
  if (p) pclose(p);
  std::remove(名);

  static const std::regex 行式(R"(^\s*([0-9a-f]+):\t[0-9a-f ]+\t([^#\n]*?)\s*(#.*)?$)");
  static const std::regex 空白(R"(\s+)");
  std::vector<指令行> 结果;
  size_t i = 0;
  while (i < 全.size()) {
    size_t j = 全.find('\n', i);
    if (j == std::string::npos) j = 全.size();
    std::string 行 = 全.substr(i, j - i);
    i = j + 1;
    std::smatch m;
    if (std::regex_match(行, m, 行式))
      结果.push_back({std::stoll(m[1].str(), nullptr, 16), std::regex_replace(m[2].str(), 空白, " ")});
  }
  return 结果;
}

// Cases of one disassembly run: each case's bytes must decode to exactly the
// expected instructions ("; " between several), starting and ending on an
// instruction boundary.
struct 对照 {
  struct 例 {
    std::string 名;
    std::vector<uint8_t> 字节;
    std::string 汇编;
  };
  std::vector<例> 例们;

  void 加(std::string 名, std::vector<uint8_t> 字节, std::string 汇编) {
    例们.push_back({std::move(名), std::move(字节), std::move(汇编)});
  }

  void 核对() const {
    if (!有objdump()) GTEST_SKIP() << "objdump not installed";
    std::vector<uint8_t> 全;
    std::vector<int64_t> 起;
    for (const auto& e : 例们) {
      起.push_back(static_cast<int64_t>(全.size()));
      全.insert(全.end(), e.字节.begin(), e.字节.end());
    }
    起.push_back(static_cast<int64_t>(全.size()));
    auto 行们 = 反汇编(全);
    ASSERT_FALSE(行们.empty()) << "objdump gave no output";
    size_t k = 0;
    for (size_t i = 0; i < 例们.size(); ++i) {
      std::string 文;
      bool 对齐 = k < 行们.size() && 行们[k].位 == 起[i];
      for (; k < 行们.size() && 行们[k].位 < 起[i + 1]; ++k) {
        if (!文.empty()) 文 += "; ";
        文 += 行们[k].文本;
      }
      bool 结束对齐 = k == 行们.size() ? 起[i + 1] == static_cast<int64_t>(全.size()) : 行们[k].位 == 起[i + 1];
      EXPECT_TRUE(对齐 && 结束对齐) << 例们[i].名 << ": bytes " << 十六(例们[i].字节)
                                    << " do not decode on instruction boundaries";
      EXPECT_EQ(文, 例们[i].汇编) << 例们[i].名 << ": bytes " << 十六(例们[i].字节);
    }
  }
};

}  // namespace x86测试
