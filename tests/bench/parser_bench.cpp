// Lexing and parsing a large generated source (about 10 MB).
#include <benchmark/benchmark.h>

#include <string>

#include "frontend/lexer.h"
#include "frontend/parser.h"

namespace {

// Whole blocks are appended until the size reaches the target, so the text may run past it by part
// of a block; the extra 4096 reserved bytes take that overshoot without a reallocation. The number
// i keeps class, struct and function names distinct between blocks.
std::string 生成源(size_t 目标字节) {
  std::string s;
  s.reserve(目标字节 + 4096);
  for (int i = 0; s.size() < 目标字节; ++i) {
    std::string n = std::to_string(i);
    s += "类 点" + n + ":\n"
         "    x 整数\n"
         "    y = 0\n"
         "    静态 常量 上限 = 100\n"
         "    函数 初始化(a, b = 1):\n"
         "        本.x = a\n"
         "        本.y = b\n"
         "    函数 长度() -> 整数:\n"
         "        返回 本.x * 本.x + 本.y * 本.y\n"
         "结构体 对" + n + " { 左, 右 }\n"
         "函数 计算" + n + "(n 整数, 列 数组, *其余) -> 整数:\n"
         "    变量 和 = 0\n"
         "    循环 i 从 0 到 n:\n"
         "        如果 i % 2 == 0 且 i > 3:\n"
         "            和 += 列[i] * 2\n"
         "        否则如果 i < 10 或 非 标志:\n"
         "            和 = 和 - f(i, \"文本\", [1, 2.5, 0x10], {键: 值, \"k\": -1})\n"
         "        否则:\n"
         "            继续\n"
         "    变量 p = 点" + n + "(1, 2)\n"
         "    变量 q = 对" + n + "{右: p, 左: 列[1:3]}\n"
         "    变量 g = (a, b) => a.长度() + b\n"
         "    变量 s = `和=${和} 长=${p.长度()}`\n"
         "    循环 e 在 列:\n"
         "        当 e > 0:\n"
         "            e = e >> 1\n"
         "    尝试:\n"
         "        打印(s, g(p, 1))\n"
         "    捕捉 err:\n"
         "        返回 -1\n"
         "    返回 和\n"
         "计算" + n + "(10, [1, 2, 3])\n";
  }
  return s;
}

const std::string& 源() {
  // Built on the first call and kept for the whole process, so the benchmarks share one text of at
  // least 10,485,760 bytes. Each calls 源 before its timed loop, which keeps generation out of the
  // timings.
  static const std::string s = 生成源(10 << 20);
  return s;
}

void BM_LexAndParse(benchmark::State& st) {
  const std::string& s = 源();
  for (auto _ : st) {
    // The tokens and the module are locals of the loop body, so destroying them counts towards the
    // measured time too.
    词元表 t = 词法器::词法(s);
    模块记录 m = 语法器::解析(t, s);
    benchmark::DoNotOptimize(m.语句.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_LexAndParse)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& st) {
  const std::string& s = 源();
  // Lexed once ahead of the loop: every pass parses the same tokens and the timing excludes the
  // lexer.
  词元表 t = 词法器::词法(s);
  size_t 池字节 = 0;
  for (auto _ : st) {
    模块记录 m = 语法器::解析(t, s);
    // Overwritten on each pass, so the counter shows the arena use of the last parse, not a sum.
    池字节 = m.池->已用字节();
    benchmark::DoNotOptimize(m.语句.data());
  }
  st.counters["arena_MB"] = static_cast<double>(池字节) / (1 << 20);
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(s.size()));
  st.counters["tokens"] = static_cast<double>(t.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// The lexer's share of BM_LexAndParse.
void BM_LexOnly(benchmark::State& st) {
  const std::string& s = 源();
  for (auto _ : st) {
    词元表 t = 词法器::词法(s);
    benchmark::DoNotOptimize(t.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(s.size()));
}
BENCHMARK(BM_LexOnly)->Unit(benchmark::kMillisecond);

}  // namespace
