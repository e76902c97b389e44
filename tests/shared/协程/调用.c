/* Calls that start coroutines; fatal conditions end the call, poison the
   library and leave the host running; unloading after an abort works and a
   fresh load starts clean. */
#include "宿主.h"

typedef int64_t (*无参)(void);
typedef int64_t (*一参)(int64_t);
typedef const char* (*末错)(void);

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (int 轮 = 0; 轮 < 2; ++轮) {
    库 h = 载入(argv[1]);
    if (!h) { printf("载入失败\n"); return 1; }
    无参 慢 = (无参)取(h, "tk_sleepy"), 走 = (无参)取(h, "tk_go");
    一参 深 = (一参)取(h, "tk_deep");
    末错 错 = (末错)取(h, "tk_last_error");
    long long r = 慢();
    printf("慢 %lld [%s]\n", r, 错());
    r = 轮 == 0 ? 走() : 深(0);
    printf("%s %lld [%s]\n", 轮 == 0 ? "走" : "深", r, 错());
    r = 慢();
    printf("慢 %lld [%s]\n", r, 错());
    if (卸载(h) != 0) { printf("卸载失败\n"); return 1; }
  }
  printf("宿主照常结束\n");
  return 0;
}
