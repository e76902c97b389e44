/* The example library loaded at run time, unloaded and loaded again: the
   running total starts from 0 in every load, and unloading gives the
   library's memory back. */
#include "宿主.h"

typedef int64_t (*计数)(int64_t);
typedef const char* (*末错)(void);

static int 一轮(const char* 路径, int 说) {
  库 h = 载入(路径);
  if (!h) { printf("载入失败\n"); return 1; }
  计数 c = (计数)取(h, "tk_counter");
  末错 e = (末错)取(h, "tk_last_error");
  if (说) printf("首次 [%s]\n", e());
  int64_t a = c(5), b = c(-2);
  if (说) printf("%lld %lld [%s]\n", (long long)a, (long long)b, e());
  if (卸载(h) != 0) { printf("卸载失败\n"); return 1; }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (一轮(argv[1], 1) || 一轮(argv[1], 1)) return 1;
  long long 前 = 已用虚存();
  for (int i = 0; i < 20; ++i)
    if (一轮(argv[1], 0)) return 1;
  long long 增 = 已用虚存() - 前;
  /* Each load maps a 64 MiB heap chunk and the collector's table; kept
     mappings would add well over a gigabyte here. */
  printf(增 < (256ll << 20) ? "卸载后内存已归还\n" : "卸载后内存未归还: %lld\n", 增);
  return 0;
}
