/* Eight host threads call the library at once, 10,000 times each: every
   increment is kept, the results each thread sees only grow, and each
   thread reads its own error text. */
#include "宿主.h"

typedef int64_t (*一参)(int64_t);
typedef int64_t (*无参)(void);
typedef const char* (*末错)(void);
static 一参 增, 败;
static 无参 总;
static 末错 错;
static int 坏[8];

static 线程函数(干) {
  int k = (int)(intptr_t)参;
  int64_t 上 = 0;
  for (int i = 0; i < 10000; ++i) {
    int64_t v = 增(1);
    if (v <= 上 || 错()[0] != 0) 坏[k] = 1;
    上 = v;
  }
  char 期[64];
  snprintf(期, sizeof 期, "线程 %d 的错误", k);
  if (败(k) != 0 || strcmp(错(), 期) != 0) 坏[k] = 2;
  if (增(0) <= 0 || 错()[0] != 0) 坏[k] = 3;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  库 h = 载入(argv[1]);
  if (!h) { printf("载入失败\n"); return 1; }
  增 = (一参)取(h, "tk_inc");
  败 = (一参)取(h, "tk_fail");
  总 = (无参)取(h, "tk_total");
  错 = (末错)取(h, "tk_last_error");
  线程 t[8];
  for (int k = 0; k < 8; ++k) t[k] = 开线程(干, (void*)(intptr_t)k);
  for (int k = 0; k < 8; ++k) 等线程(t[k]);
  printf("总数 %lld\n", (long long)总());
  for (int k = 0; k < 8; ++k)
    if (坏[k]) printf("线程 %d 出错 %d\n", k, 坏[k]);
  printf("结束\n");
  卸载(h);
  return 0;
}
