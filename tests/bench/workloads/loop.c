/*
 * Runs a remainder, add and XOR chain where each step needs the last.
 */
#include <stdio.h>

int main(void) {
  long s = 0;
  for (long i = 0; i < 100000000; i++) s = (s + i % 7) ^ i;
  printf("%ld\n", s);
  return 0;
}
