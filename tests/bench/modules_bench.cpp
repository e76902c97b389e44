// Module loading: a parse-cache hit against lexing and parsing the same
// text, the payload codec, and loading a program's whole module tree (the
// runtime text and the implicit modules) with the cache off and warm.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "frontend/lexer.h"
#include "frontend/parser.h"
#include "modules/loader.h"
#include "modules/parse_cache.h"

namespace {

std::string 生成源(size_t 目标字节) {
  std::string s;
  for (int i = 0; s.size() < 目标字节; ++i) {
    const std::string n = std::to_string(i);
    s += "类 点" + n + ":\n    x 整数\n    y = 0\n    函数 初始化(a, b = 1):\n        本.x = a\n"
         "函数 计算" + n + "(n 整数, 列 数组) -> 整数:\n    变量 和 = 0\n    循环 i 从 0 到 n:\n"
         "        如果 i % 2 == 0 且 i > 3:\n            和 += 列[i] * 2\n        否则:\n"
         "            和 = 和 - f(i, \"文本\", [1, 2.5], {键: 值})\n"
         "    变量 s = `和=${和}`\n    返回 和\n";
  }
  return s;
}

const std::string& 源() {
  static const std::string s = 生成源(1 << 20);
  return s;
}

模块记录 解析(std::string_view s) {
  词元表 t = 词法器::词法(s);
  return 语法器::解析(t, s);
}

void BM_LexAndParse1MB(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(解析(源()));
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(源().size()));
}
BENCHMARK(BM_LexAndParse1MB)->Unit(benchmark::kMillisecond);

void BM_CacheEncode1MB(benchmark::State& st) {
  const 模块记录 m = 解析(源());
  for (auto _ : st) benchmark::DoNotOptimize(解析缓存_编码(源(), m));
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(源().size()));
}
BENCHMARK(BM_CacheEncode1MB)->Unit(benchmark::kMillisecond);

void BM_CacheDecode1MB(benchmark::State& st) {
  const std::string 图 = *解析缓存_编码(源(), 解析(源()));
  st.counters["entry_bytes"] = static_cast<double>(图.size());
  for (auto _ : st) benchmark::DoNotOptimize(解析缓存_解码(图, 源()));
  st.SetBytesProcessed(st.iterations() * static_cast<int64_t>(源().size()));
}
BENCHMARK(BM_CacheDecode1MB)->Unit(benchmark::kMillisecond);

// The runtime module and the module tree of a one-line program.
void 载入一次() {
  const std::string 主 = "打印(\"你好\")\n";
  auto 程 = std::make_shared<模块记录>(解析(主));
  模块载入器 载(后端目标::x86, "你好.tk", 程);
  载.载入运行时();
  benchmark::DoNotOptimize(&载.载入模块树());
}

void BM_LoadProgramCacheOff(benchmark::State& st) {
  ::setenv("TKC_CACHE_DIR", "off", 1);
  for (auto _ : st) 载入一次();
}
BENCHMARK(BM_LoadProgramCacheOff)->Unit(benchmark::kMicrosecond);

void BM_LoadProgramCacheWarm(benchmark::State& st) {
  const std::string 目录 = std::filesystem::temp_directory_path() / "tovik-bench-cache";
  std::filesystem::remove_all(目录);
  ::setenv("TKC_CACHE_DIR", 目录.c_str(), 1);
  载入一次();  // fills the cache
  for (auto _ : st) 载入一次();
  std::filesystem::remove_all(目录);
  ::setenv("TKC_CACHE_DIR", "off", 1);
}
BENCHMARK(BM_LoadProgramCacheWarm)->Unit(benchmark::kMicrosecond);

}  // namespace
