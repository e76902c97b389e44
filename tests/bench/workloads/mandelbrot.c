/*
 * Sums the escape iteration counts of a 600 by 600 grid over the Mandelbrot set, at most 50 per
 * point.
 */
#include <stdio.h>

int main(void) {
  const int n = 600;
  long total = 0;
  for (int y = 0; y < n; y++)
    for (int x = 0; x < n; x++) {
      double cr = 2.0 * x / n - 1.5, ci = 2.0 * y / n - 1.0;
      double zr = 0.0, zi = 0.0;
      int k = 0;
      while (k < 50 && zr * zr + zi * zi < 4.0) {
        /* Kept apart because zi still needs the old zr. */
        double t = zr * zr - zi * zi + cr;
        zi = 2.0 * zr * zi + ci;
        zr = t;
        k++;
      }
      total += k;
    }
  printf("%ld\n", total);
  return 0;
}
