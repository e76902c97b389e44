/*
 * Inserts a million generated keys with their index as value, looks each one up again, and prints
 * the entry count and the sum. put grows the table before probing, so find meets either the key or
 * an empty slot and its loop ends. tab must be allocated before the first put.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Open-addressing string-keyed table, grown at 3/4 load.
typedef struct { char* key; long val; } slot;
static slot* tab;
static size_t cap = 16, used;

static uint64_t hash(const char* s) {
  uint64_t h = 1469598103934665603ull;
  for (; *s; s++) h = (h ^ (unsigned char)*s) * 1099511628211ull;
  return h;
}

static slot* find(slot* t, size_t c, const char* k) {
  // cap starts at 16 and only doubles, so masking with c - 1 equals a modulo.
  size_t i = hash(k) & (c - 1);
  while (t[i].key && strcmp(t[i].key, k) != 0) i = (i + 1) & (c - 1);
  return &t[i];
}

static void put(const char* k, long v) {
  if ((used + 1) * 4 > cap * 3) {
    size_t nc = cap * 2;
    slot* nt = calloc(nc, sizeof *nt);
    for (size_t i = 0; i < cap; i++)
      if (tab[i].key) *find(nt, nc, tab[i].key) = tab[i];
    // Only the slot array is freed; the key strings now belong to nt.
    free(tab);
    tab = nt;
    cap = nc;
  }
  slot* s = find(tab, cap, k);
  if (!s->key) { s->key = strdup(k); used++; }
  s->val = v;
}

int main(void) {
  tab = calloc(cap, sizeof *tab);
  char k[32];
  for (long i = 0; i < 1000000; i++) {
    snprintf(k, sizeof k, "k%ld", i);
    put(k, i);
  }
  long s = 0;
  for (long i = 0; i < 1000000; i++) {
    snprintf(k, sizeof k, "k%ld", i);
    s += find(tab, cap, k)->val;
  }
  printf("%zu %ld\n", used, s);
  return 0;
}
