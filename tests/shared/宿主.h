/* What every C caller of the shared-library tests shares: loading a library
   at run time on both systems, threads, and float printing that reads the
   same under glibc and mingw. */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#ifdef _WIN32
#include <windows.h>
typedef HMODULE 库;
static 库 载入(const char* p) { return LoadLibraryA(p); }
static void* 取(库 h, const char* n) { return (void*)GetProcAddress(h, n); }
static int 卸载(库 h) { return FreeLibrary(h) ? 0 : -1; }
typedef HANDLE 线程;
typedef DWORD(WINAPI* 线程入口)(void*);
#define 线程函数(名) DWORD WINAPI 名(void* 参)
static 线程 开线程(线程入口 f, void* a) { return CreateThread(NULL, 0, f, a, 0, NULL); }
static void 等线程(线程 t) { WaitForSingleObject(t, INFINITE); CloseHandle(t); }
/* Virtual memory the process holds. */
static long long 已用虚存(void) {
  MEMORYSTATUSEX m;
  m.dwLength = sizeof m;
  GlobalMemoryStatusEx(&m);
  return (long long)(m.ullTotalVirtual - m.ullAvailVirtual);
}
#else
#include <dlfcn.h>
#include <pthread.h>
typedef void* 库;
static 库 载入(const char* p) { return dlopen(p, RTLD_NOW | RTLD_LOCAL); }
static void* 取(库 h, const char* n) { return dlsym(h, n); }
static int 卸载(库 h) { return dlclose(h); }
typedef pthread_t 线程;
typedef void* (*线程入口)(void*);
#define 线程函数(名) void* 名(void* 参)
static 线程 开线程(线程入口 f, void* a) { pthread_t t; pthread_create(&t, NULL, f, a); return t; }
static void 等线程(线程 t) { pthread_join(t, NULL); }
static long long 已用虚存(void) {
  FILE* f = fopen("/proc/self/statm", "r");
  long long pages = 0;
  if (f) { if (fscanf(f, "%lld", &pages) != 1) pages = 0; fclose(f); }
  return pages * 4096;
}
#endif

/* Floats as the same text on every C library. */
static void 印浮(double x) {
  if (isnan(x)) printf("nan");
  else if (isinf(x)) printf(x > 0 ? "inf" : "-inf");
  else printf("%.17g", x);
}
