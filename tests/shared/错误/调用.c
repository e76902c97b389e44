/* Errors inside exports: the host survives, the text is the thread's last
   error, the next call works; a deadlock poisons the library for every
   later call and every thread. */
#include "宿主.h"

typedef int64_t (*一参)(int64_t);
typedef int64_t (*无参)(void);
typedef double (*浮无参)(void);
typedef void* (*指无参)(void);
typedef void (*空无参)(void);
typedef const char* (*末错)(void);
static 末错 错;
static 一参 好;

static 线程函数(新线程) {
  const char* 前 = 错();
  printf("新线程 [%s]", 前);
  long long r = 好(1);
  printf(" %lld [%s]\n", r, 错());
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  库 h = 载入(argv[1]);
  if (!h) { printf("载入失败\n"); return 1; }
  错 = (末错)取(h, "tk_last_error");
  好 = (一参)取(h, "tk_ok");
  一参 抛 = (一参)取(h, "tk_throw"), 长 = (一参)取(h, "tk_long");
  for (int k = 0; k <= 5; ++k) {
    long long r = 抛(k);
    printf("抛 %d: %lld [%s]", k, r, 错());
    r = 好(k);
    printf(" 接着 %lld [%s]\n", r, 错());
  }
  /* 1023 bytes at most, cut before a split character. */
  int64_t ns[] = {1017, 1018, 1020, 1021, 1022, 2000};
  for (int i = 0; i < 6; ++i) {
    长(ns[i]);
    const char* t = 错();
    size_t n = strlen(t);
    printf("长 %lld: %zu 字节, 尾 %s\n", (long long)ns[i], n, n >= 6 && strcmp(t + n - 6, "中文") == 0 ? "中文" : n >= 3 && strcmp(t + n - 3, "中") == 0 ? "中" : "a");
  }
  /* Every call comes before the read of its error text. */
  long long r = ((无参)取(h, "tk_wrong_int"))();
  printf("整 %lld [%s]\n", r, 错());
  double x = ((浮无参)取(h, "tk_wrong_float"))();
  printf("浮 "); 印浮(x); printf(" [%s]\n", 错());
  x = ((浮无参)取(h, "tk_int_as_float"))();
  printf("整作浮 "); 印浮(x); printf(" [%s]\n", 错());
  int 空指针 = ((指无参)取(h, "tk_wrong_ptr"))() == NULL;
  printf("指针 %d [%s]\n", 空指针, 错());
  ((空无参)取(h, "tk_void"))();
  printf("空 [%s]\n", 错());
  r = ((无参)取(h, "tk_hang"))();
  printf("卡 %lld [%s]\n", r, 错());
  r = 好(1);
  printf("之后 %lld [%s]\n", r, 错());
  线程 t = 开线程(新线程, NULL);
  等线程(t);
  卸载(h);
  printf("宿主照常结束\n");
  return 0;
}
