/* Loads the library with dlopen and checks its exports, errors, threads
   and a reload.  Prints "ok" and exits 0 when every check holds. */
#include <dlfcn.h>
#include <math.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Handle of the library now loaded; sym looks names up in it, so open_lib has to run first. */
static void *lib;
static int fails;
static const char *(*last)(void);

/* Counts a failure and goes on. The message arguments are evaluated only on failure and after the
   condition, so last() there shows the text left by the condition's final call. */
#define CHECK(c, ...)                         \
  do {                                        \
    if (!(c)) {                               \
      fprintf(stderr, "FAIL %d: ", __LINE__); \
      fprintf(stderr, __VA_ARGS__);           \
      fprintf(stderr, "\n");                  \
      fails++;                                \
    }                                         \
  } while (0)

/* A missing export ends the run with status 2, since the callers use the pointer without a test. */
static void *sym(const char *n) {
  void *p = dlsym(lib, n);
  if (!p) {
    fprintf(stderr, "missing %s\n", n);
    exit(2);
  }
  return p;
}

/* Fetches only tk_last_error anew. Other export pointers from before a dlclose are stale, and the
   caller must look them up again. */
static void open_lib(const char *path) {
  lib = dlopen(path, RTLD_NOW);
  if (!lib) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    exit(2);
  }
  last = (const char *(*)(void))sym("tk_last_error");
}

/* The process's mapped bytes. */
static long long vm_bytes(void) {
  long long pages = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (f) {
    /* The first field of statm is the total size in pages; an unreadable file counts as 0. */
    if (fscanf(f, "%lld", &pages) != 1) pages = 0;
    fclose(f);
  }
  return pages * 4096;
}

static int64_t (*t_count)(int64_t);

/* Each thread adds 100 to the shared counter and expects an empty error text after every call. */
static void *worker(void *arg) {
  (void)arg;
  for (int i = 0; i < 100; i++) {
    if (t_count(1) <= 0) fails++;
    if (last()[0] != 0) fails++;
  }
  return 0;
}

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  open_lib(argv[1]);
  CHECK(strcmp(last(), "") == 0, "fresh last error '%s'", last());

  int64_t (*t_add)(int64_t, int64_t) = (int64_t(*)(int64_t, int64_t))sym("t_add");
  double (*t_mix)(int32_t, float, uint32_t, double) = (double (*)(int32_t, float, uint32_t, double))sym("t_mix");
  float (*t_half)(float) = (float (*)(float))sym("t_half");
  /* Ten integers exceed the eight integer argument registers of AArch64, so the last two travel on
     the stack, while the double goes in a floating-point register. The expected 506 is 1*1 + 2*2 +
     ... + 11*11. */
  int64_t (*t_many)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, double,
                    int64_t) = (int64_t(*)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                                           int64_t, double, int64_t))sym("t_many");
  const char *(*t_greet)(const char *) = (const char *(*)(const char *))sym("t_greet");
  int64_t (*t_len)(const char *) = (int64_t(*)(const char *))sym("t_len");
  int64_t (*t_fail)(int64_t) = (int64_t(*)(int64_t))sym("t_fail");
  int64_t (*t_badret)(void) = (int64_t(*)(void))sym("t_badret");
  void (*t_noop)(int64_t) = (void (*)(int64_t))sym("t_noop");
  int64_t (*t_spawnfail)(void) = (int64_t(*)(void))sym("t_spawnfail");
  int64_t (*t_long)(int64_t) = (int64_t(*)(int64_t))sym("t_long");
  t_count = (int64_t(*)(int64_t))sym("t_count");

  CHECK(t_add(2, 3) == 5, "t_add");
  CHECK(t_add(-4, 9) == 5 && last()[0] == 0, "t_add negative");
  /* A failed call returns 0, which is also a valid sum, so the error text has to be checked too. */
  CHECK(t_add(INT64_MAX, 1) == 0 && strcmp(last(), "整数溢出") == 0, "overflow: '%s'", last());
  /* The exact sum: -1 + 1.5 + 4294967295 + 0.25. It would differ if the signed or the unsigned
     argument were widened wrongly. */
  CHECK(t_mix(-1, 1.5f, 0xFFFFFFFFu, 0.25) == 4294967295.75, "t_mix %f", t_mix(-1, 1.5f, 0xFFFFFFFFu, 0.25));
  CHECK(t_half(3.0f) == 1.5f, "t_half");
  CHECK(t_many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10.0, 11) == 506, "t_many %lld",
        (long long)t_many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10.0, 11));
  /* The counter keeps its value between calls, 5 and then 3, and later checks build on it. */
  CHECK(t_count(5) == 5 && t_count(-2) == 3, "t_count");
  const char *g = t_greet("世界");
  CHECK(g && strcmp(g, "你好,世界!") == 0, "t_greet '%s'", g ? g : "(null)");
  /* Four characters, though the text has eight bytes in UTF-8. */
  CHECK(t_len("世界ab") == 4, "t_len");

  CHECK(t_fail(3) == 0 && strcmp(last(), "坏的输入:3") == 0, "t_fail: '%s'", last());
  CHECK(t_fail(-4) == -4 && last()[0] == 0, "after a failure");
  /* Only the first 40 bytes are compared; what follows them is left open. */
  CHECK(t_badret() == 0 && strncmp(last(), "共享库整数返回值需要整数，收到 ", 40) == 0, "badret '%s'", last());
  /* Error texts keep at most 1023 bytes, cut before a split character. */
  CHECK(t_long(1020) == 0 && strlen(last()) == 1023, "1023 bytes: %zu", strlen(last()));
  /* Here the limit falls inside the last character, so the text ends after 1022 bytes, on a plain
     'a', not at 1023. */
  CHECK(t_long(1022) == 0 && strlen(last()) == 1022 && last()[1021] == 'a', "cut: %zu", strlen(last()));
  CHECK(t_long(2000) == 0 && strlen(last()) == 1023, "long: %zu", strlen(last()));
  t_noop(10);
  /* The 3 from before plus the 10 passed to t_noop. */
  CHECK(last()[0] == 0 && t_count(0) == 13, "void export");

  pthread_t th[4];
  for (int i = 0; i < 4; i++) pthread_create(&th[i], 0, worker, 0);
  for (int i = 0; i < 4; i++) pthread_join(th[i], 0);
  /* 13 plus 4 threads times 100 calls; a lost update would give less. */
  CHECK(t_count(0) == 413, "threads: %lld", (long long)t_count(0));

  /* An uncaught error in a coroutine gives the library up. */
  CHECK(t_spawnfail() == 0 && strcmp(last(), "共享库协程出现未捕获异常") == 0, "spawnfail '%s'", last());
  /* A plain addition is now refused with the same text, so this has to be the last use before the
     reload. */
  CHECK(t_add(1, 1) == 0 && strcmp(last(), "共享库协程出现未捕获异常") == 0, "poisoned '%s'", last());

  /* Unload and load again: a fresh library. */
  CHECK(dlclose(lib) == 0, "dlclose");
  open_lib(argv[1]);
  t_add = (int64_t(*)(int64_t, int64_t))sym("t_add");
  t_count = (int64_t(*)(int64_t))sym("t_count");
  CHECK(strcmp(last(), "") == 0, "reloaded last error '%s'", last());
  /* The count restarts from zero; had the old state survived, it would be 420. */
  CHECK(t_add(20, 22) == 42 && t_count(7) == 7, "reloaded");
  CHECK(dlclose(lib) == 0, "dlclose 2");
  /* A library that was never called unloads too. */
  open_lib(argv[1]);
  CHECK(strcmp(last(), "") == 0, "third load");
  CHECK(dlclose(lib) == 0, "dlclose 3");

  /* A block beyond the heap's chunk size gets a mapping of its own, which
     the unload gives back. */
  long long before = vm_bytes();
  /* The size was taken with the library unloaded, so the later difference covers everything it
     maps. */
  open_lib(argv[1]);
  int64_t (*t_big)(int64_t) = (int64_t(*)(int64_t))sym("t_big");
  CHECK(t_big(300000000) == 7 && last()[0] == 0, "big block '%s'", last());
  CHECK(vm_bytes() - before > 300000000LL, "big block not mapped");
  CHECK(dlclose(lib) == 0, "dlclose 4");
  /* The 100 MB margin tolerates small leftovers but not the 300 MB block. */
  CHECK(vm_bytes() - before < 100000000LL, "unload kept %lld bytes", vm_bytes() - before);

  /* An initialiser that throws gives the library up with its text. */
  if (argc > 2) {
    open_lib(argv[2]);
    int64_t (*t_one)(void) = (int64_t(*)(void))sym("t_one");
    CHECK(t_one() == 0 && strcmp(last(), "初始化失败") == 0, "init failure '%s'", last());
    /* The second call shows that the failure is kept. */
    CHECK(t_one() == 0 && strcmp(last(), "初始化失败") == 0, "refused '%s'", last());
    CHECK(dlclose(lib) == 0, "dlclose init");
  }

  if (fails) return 1;
  puts("ok");
  return 0;
}
