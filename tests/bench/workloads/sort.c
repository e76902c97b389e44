/*
 * Sorts two copies of one pseudorandom sequence with qsort, one ascending and one descending, and
 * prints both ends of each.
 */
#include <stdio.h>
#include <stdlib.h>

#define N 1000000

static int asc(const void* p, const void* q) {
  long a = *(const long*)p, b = *(const long*)q;
  /* Yields 1, 0 or -1 without a subtraction that could overflow. */
  return (a > b) - (a < b);
}
static int desc(const void* p, const void* q) { return asc(q, p); }

int main(void) {
  long* a = malloc(N * sizeof *a);
  long* b = malloc(N * sizeof *b);
  long x = 12345;
  for (long i = 0; i < N; i++) {
    x = (x * 1103515245 + 12345) % 2147483648;
    a[i] = b[i] = x;
  }
  qsort(a, N, sizeof *a, asc);
  qsort(b, N, sizeof *b, desc);
  printf("%ld %ld %ld %ld\n", a[0], a[N - 1], b[0], b[N - 1]);
  return 0;
}
