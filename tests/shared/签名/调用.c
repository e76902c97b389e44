/* Arguments and results cross by the C signature on both conventions. */
#include "宿主.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  库 h = 载入(argv[1]);
  if (!h) { printf("载入失败\n"); return 1; }
  /* 取 returns a plain void*, so each cast has to spell the export's exact C signature; the
     compiler places arguments and reads results by it. */
  int64_t (*i32)(int32_t, uint32_t) = (int64_t(*)(int32_t, uint32_t))取(h, "tk_i32");
  int32_t (*ret32)(int64_t) = (int32_t(*)(int64_t))取(h, "tk_ret32");
  float (*f32)(float, double) = (float(*)(float, double))取(h, "tk_f32");
  char* (*ptr)(char*, int64_t) = (char*(*)(char*, int64_t))取(h, "tk_ptr");
  uint64_t (*u64)(uint64_t) = (uint64_t(*)(uint64_t))取(h, "tk_u64");
  /* Fifteen integers are more than the argument registers hold, so the later ones travel on the
     stack. The weights of position show only if each value arrives in its own place. */
  int64_t (*many)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                  int64_t, int64_t, int64_t, int64_t, int64_t) =
      (int64_t(*)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                  int64_t, int64_t, int64_t, int64_t, int64_t))取(h, "tk_many");
  double (*floats)(double, double, double, double, double, double, double, double, double) =
      (double(*)(double, double, double, double, double, double, double, double, double))取(h, "tk_floats");
  /* System V counts integer and float registers separately, while Windows x64 gives each position
     one shared slot, so alternating types tell the two apart. */
  double (*mixed)(int64_t, double, int64_t, double, int64_t, double) =
      (double(*)(int64_t, double, int64_t, double, int64_t, double))取(h, "tk_mixed");
  void (*none)(void) = (void(*)(void))取(h, "tk_none");
  const char* (*err)(void) = (const char*(*)(void))取(h, "tk_last_error");
  /* Both arguments have the same 32 bits and differ only in how they widen, by sign or by zeros. */
  printf("i32 %lld\n", (long long)i32(-1, 0xFFFFFFFFu));
  /* 0x1FFFFFFFF does not fit in 32 bits; its low half is all ones, which reads as -1. */
  printf("ret32 %d %d\n", ret32(0x1FFFFFFFFll), ret32(-5));
  /* The second number is the reference, computed here in double and then rounded to float. */
  printf("f32 "); 印浮(f32(1.5f, 0.1)); printf(" "); 印浮((double)(float)(1.5 * 0.1)); printf("\n");
  char 区[16];
  printf("ptr %d\n", ptr(区, 5) == 区 + 5);
  printf("u64 %d\n", u64(UINT64_MAX) == UINT64_MAX);
  printf("many %lld\n", (long long)many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  printf("floats "); 印浮(floats(1, 2, 3, 4, 5, 6, 7, 8, 9.5)); printf("\n");
  printf("mixed "); 印浮(mixed(1, 2.5, 3, 0.5, 4, 0.25)); printf("\n");
  none();
  printf("none [%s]\n", err());
  卸载(h);
  return 0;
}
