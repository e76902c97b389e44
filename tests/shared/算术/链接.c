/* The example library linked at build time: every export once, with the
   cases its documentation names. */
#include "宿主.h"
#ifdef _WIN32
/* Marks the functions as imported from a DLL on Windows; elsewhere it expands to nothing. */
#define 导入 __declspec(dllimport)
#else
#define 导入
#endif
导入 int64_t tk_add(int64_t, int64_t);
导入 double tk_scale(double, double);
导入 int64_t tk_counter(int64_t);
导入 void tk_store(int64_t*, int64_t);
导入 double tk_divide(double, double);
导入 const char* tk_last_error(void);

static void 错(void) { printf(" [%s]\n", tk_last_error()); }
/* The argument's call has finished before this body runs, so 错 reads the error text that call
   left. */
static void 整(int64_t v) { printf("%lld", (long long)v); 错(); }
static void 浮(double v) { 印浮(v); 错(); }

int main(void) {
  printf("首次 [%s]\n", tk_last_error());
  整(tk_counter(5));
  整(tk_counter(-2));
  整(tk_counter(0));
  整(tk_add(INT64_MAX, 1));
  整(tk_add(-4, 9));
  浮(tk_scale(1e308, 10.0));
  浮(tk_scale(1.5, -2.0));
  浮(tk_divide(1.0, 0.0));
  浮(tk_divide(1.0, -0.0));
  浮(tk_divide(0.0, 0.0));
  浮(tk_divide(1.0, NAN));
  浮(tk_divide(7.0, 2.0));
  int64_t 格 = 0;
  tk_store(NULL, 1);
  错();
  tk_store(&格, -77);
  printf("%lld", (long long)格);
  错();
  /* 5 and -2 were passed before, so a running total of 3 plus INT64_MAX leaves the int64_t range.
     Passing 0 next shows the total without changing it. */
  整(tk_counter(INT64_MAX));
  整(tk_counter(0));
  return 0;
}
