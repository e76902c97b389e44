/* Loads a tovik shared library and calls its tk_strlen export. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>

int main(int argc, char** argv) {
  void* h = argc > 1 ? dlopen(argv[1], RTLD_NOW) : NULL;
  if (!h) {
    printf("dlopen: %s\n", dlerror());
    return 1;
  }
  int64_t (*f)(const char*) = (int64_t (*)(const char*))dlsym(h, "tk_strlen");
  printf("%lld\n", f ? (long long)f("hello!") : -1LL);
  return 0;
}
