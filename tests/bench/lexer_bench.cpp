// Lexing speed over a large generated source of mixed Chinese and ASCII code.
#include <benchmark/benchmark.h>

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "frontend/lexer.h"

namespace {

// About 10 MB of source: functions, classes, loops, literals, templates,
// comments and bracketed continuation lines, with Chinese and ASCII names.
const std::string& 大源() {
  static const std::string 源 = [] {
    std::string s;
    s.reserve(11u << 20);
    for (int i = 0; s.size() < (10u << 20); ++i) {
      std::string n = std::to_string(i);
      s += "// 第 " + n + " 组: generated code\n";
      s += "函数 计算" + n + "(数组 列表, 上限 整数 = 10) -> 整数:\n";
      s += "    变量 总和 = 0\n";
      s += "    循环 i 从 1 到 上限:\n";
      s += "        如果 i % 2 == 0 && i != 4:\n";
      s += "            总和 += 列表[i] * 0x1F + 1_000\n";
      s += "        否则如果 i >= 7 或 非 真:\n";
      s += "            总和 -= 3.25e-2  # 浮点\n";
      s += "        否则:\n";
      s += "            打印(`第 ${i} 项: ${总和}`)\n";
      s += "    返回 总和\n\n";
      s += "func helper_" + n + "(value, count):\n";
      s += "    var result = {\"名字\": \"值\\n\", \"count\": count, \"items\": [1, 2, 3,\n";
      s += "        4, 5, 6]}\n";
      s += "    while value > 0 and count < 100:\n";
      s += "        value = value >> 1\n";
      s += "        count <<= 1\n";
      s += "    /* block comment\n       spanning lines */\n";
      s += "    return result.count + 数学.平方根(value)\n\n";
      s += "类 动物" + n + ":\n";
      s += "    属性 名字 字符串\n";
      s += "    函数 叫(次数):\n";
      s += "        变量 f = (a, b) => a + b\n";
      s += "        打印(本.名字, f(次数, 2), r\"C:\\路径\\文件\")\n\n";
    }
    return s;
  }();
  return 源;
}

void 测(benchmark::State& state) {
  const std::string& 源 = 大源();
  size_t 词数 = 0;
  for (auto _ : state) {
    词元表 ts = 词法器::词法(源);
    词数 = ts.size();
    benchmark::DoNotOptimize(ts.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(源.size()));
  state.counters["tokens"] = static_cast<double>(词数);
}

// One lexing as the compiler does it: the token list lands in fresh memory,
// so the first touch of its pages (80 bytes per token) is part of the cost.
void 词法吞吐(benchmark::State& state) { 测(state); }
BENCHMARK(词法吞吐)->Unit(benchmark::kMillisecond);

#if defined(__GLIBC__)
// The scanner alone: the allocator keeps freed memory, so every iteration
// after the first reuses the pages of the previous token list.
void 词法吞吐_内存复用(benchmark::State& state) {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  测(state);
  mallopt(M_MMAP_MAX, 65536);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  malloc_trim(0);
}
BENCHMARK(词法吞吐_内存复用)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
