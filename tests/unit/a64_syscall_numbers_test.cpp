// The x86-64 system-call numbers of 原系统 on AArch64: the translations that
// the runtime relies on, and every literal number of the runtime text and the
// library reaches a call (a routine no corpus program reaches is checked too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "backend/a64/backend.h"

namespace {

TEST(A64SyscallNumbers, TranslationsAndNumbersWithoutOne) {
  const std::pair<int64_t, std::optional<int64_t>> 例[] = {
      {0, 63},    {39, 172},  {318, 278}, {11, 215}, {9, 222}, {5, 80}, {102, 174}, {110, 173},
      {186, 178}, {262, 79},  {293, 59},  {450, 450},
      // numbers are read as x86-64 numbers: nanosleep, wait4, timer_create and
      // kill, not unlinkat, getdents64, mmap and renameat
      {35, 101},  {61, 260},  {222, 107}, {62, 129},
      // x86-64 calls that AArch64 lacks, clone (another argument order) and
      // numbers outside the table are no keys
      {4, std::nullopt}, {82, std::nullopt}, {215, std::nullopt}, {56, std::nullopt}, {-1, std::nullopt},
      {451, std::nullopt}, {100000, std::nullopt},
  };
  for (auto [x, a] : 例) EXPECT_EQ(a64::系统调用号(x), a) << x;
  for (int64_t x : {2, 7, 21, 22, 33, 43, 57, 83, 84, 87, 89, 201}) {
    EXPECT_TRUE(a64::系统调用改写(x)) << x;
    EXPECT_FALSE(a64::系统调用号(x)) << x;
  }
  // Two x86-64 numbers never reach the same AArch64 call.
  std::set<int64_t> 见;
  for (int64_t x = 0; x < 1024; ++x)
    if (auto a = a64::系统调用号(x)) EXPECT_TRUE(见.insert(*a).second) << x;
}

TEST(A64SyscallNumbers, EveryLiteralOfTheRuntimeAndLibraryIsKnown) {
  const std::regex 调用(R"(原系统\(\s*(-?[0-9]+|0x[0-9A-Fa-f]+)\s*,)");
  int 个 = 0;
  for (const char* 根 : {"runtime", "标准库"}) {
    const auto 目录 = std::filesystem::u8path(std::string(TOVIK_SOURCE_DIR) + "/" + 根);
    if (!std::filesystem::exists(目录)) continue;
    for (const auto& f : std::filesystem::recursive_directory_iterator(目录)) {
      if (f.path().extension() != ".tk") continue;
      std::ifstream in(f.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string 文 = ss.str();
      for (std::sregex_iterator it(文.begin(), 文.end(), 调用), end; it != end; ++it) {
        const int64_t 号 = std::stoll((*it)[1].str(), nullptr, 0);
        if (号 == 9001 || 号 == 9002) continue;  // Windows only: the system resolver, ioctlsocket
        EXPECT_TRUE(a64::系统调用号(号) || a64::系统调用改写(号)) << f.path() << ": " << 号;
        ++个;
      }
    }
  }
  EXPECT_GT(个, 0);
}

}  // namespace
