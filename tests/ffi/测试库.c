/* The library the foreign-call test loads: each function makes a wrong
   register, stack word or conversion show in its result. */
#include <stdint.h>

uint32_t all_ones(void) { return 0xFFFFFFFFu; }
uint64_t top_bit(void) { return (uint64_t)1 << 63; }
const char* greet(void) { return "hi"; }
float half(float x) { return x / 2; }

/* Every parameter in its own decimal place. */
double mix(int64_t a, double b, int32_t c, float d, int64_t e) {
  return (double)a + b * 10 + (double)c * 100 + (double)d * 1000 + (double)e * 10000;
}

int64_t sum9(int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t a5, int64_t a6, int64_t a7, int64_t a8,
             int64_t a9) {
  return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9;
}

int64_t sum15(int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t a5, int64_t a6, int64_t a7, int64_t a8,
              int64_t a9, int64_t a10, int64_t a11, int64_t a12, int64_t a13, int64_t a14, int64_t a15) {
  return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10 + 11 * a11 +
         12 * a12 + 13 * a13 + 14 * a14 + 15 * a15;
}

/* Nine doubles and six integers, interleaved: float registers run out. */
double fsum(double x1, int64_t i1, double x2, int64_t i2, double x3, int64_t i3, double x4, int64_t i4,
            double x5, int64_t i5, double x6, int64_t i6, double x7, double x8, double x9) {
  return x1 + 2 * x2 + 3 * x3 + 4 * x4 + 5 * x5 + 6 * x6 + 7 * x7 + 8 * x8 + 9 * x9 +
         (double)(i1 + 2 * i2 + 3 * i3 + 4 * i4 + 5 * i5 + 6 * i6) * 1000;
}

void store(int64_t* p, int64_t v) { *p = v; }

/* Event callbacks: the C side calls back with its own arguments. */
int64_t call_twice(int64_t (*cb)(int64_t, int64_t), int64_t x) { return cb(x, 1) * 100 + cb(x, 2); }
int64_t call0(int64_t (*cb)(void)) { return cb(); }
int64_t call4(int64_t (*cb)(int64_t, int64_t, int64_t, int64_t)) { return cb(1, 2, 3, 4); }

/* The caller's stack pointer at the call modulo 16: 0 when aligned. */
#if defined(__x86_64__)
__attribute__((naked)) int64_t sp_mod16(void) { __asm__("lea 8(%rsp), %rax\n\tand $15, %rax\n\tret"); }
#else
__attribute__((naked)) int64_t sp_mod16(void) { __asm__("mov x0, sp\n\tand x0, x0, #15\n\tret"); }
#endif
