/*
 * Joins a million short pieces in a doubling buffer, then splits the text at its commas into
 * separately allocated strings and prints the length and part count.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  size_t len = 0, cap = 16;
  char* s = malloc(cap);
  for (int i = 0; i < 1000000; i++) {
    char piece[16];
    int k = snprintf(piece, sizeof piece, "x%d,", i % 10);
    if (len + k + 1 > cap) {
      while (len + k + 1 > cap) cap *= 2;
      s = realloc(s, cap);
    }
    memcpy(s + len, piece, k);
    len += k;
  }
  s[len] = 0;
  size_t np = 0, pcap = 16;
  char** parts = malloc(pcap * sizeof *parts);
  const char* p = s;
  for (;;) {
    const char* e = memchr(p, ',', s + len - p);
    size_t k = e ? (size_t)(e - p) : (size_t)(s + len - p);
    char* q = malloc(k + 1);
    memcpy(q, p, k);
    q[k] = 0;
    if (np == pcap) parts = realloc(parts, (pcap *= 2) * sizeof *parts);
    parts[np++] = q;
    /* The text ends in a comma, so the last part is empty and np reaches 1,000,001. */
    if (!e) break;
    p = e + 1;
  }
  printf("%zu %zu\n", len, np);
  return 0;
}
