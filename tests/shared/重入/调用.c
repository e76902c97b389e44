/* A host callback that calls the library again on the same thread: the
   nested call is refused at once with the re-entry text, the outer call
   finishes normally and the text stays until the thread's next call. */
#include "宿主.h"

typedef int64_t (*一参)(int64_t);
typedef int64_t (*回调入口)(void*);
typedef const char* (*末错)(void);
static 一参 好;
static 末错 错;

static int64_t 回(void) {
  long long r = 好(5);
  printf("内层 %lld [%s]\n", r, 错());
  return 7;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  库 h = 载入(argv[1]);
  if (!h) { printf("载入失败\n"); return 1; }
  好 = (一参)取(h, "tk_ok");
  错 = (末错)取(h, "tk_last_error");
  回调入口 调 = (回调入口)取(h, "tk_call_back");
  long long r = 调((void*)回);
  printf("外层 %lld [%s]\n", r, 错());
  r = 好(1);
  printf("之后 %lld [%s]\n", r, 错());
  卸载(h);
  return 0;
}
