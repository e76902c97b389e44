/*
 * Reads the wall clock as fractional seconds and expands a small set of date fields in a pattern.
 */
#include "support/clock.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>

double 当前时间() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

std::string 格式化时间(double 秒, std::string_view 模式) {
  const std::time_t t = static_cast<std::time_t>(秒);
  std::tm 分{};
#ifdef _WIN32
  if (::localtime_s(&分, &t) != 0) ::gmtime_s(&分, &t);
#else
  if (!::localtime_r(&t, &分)) ::gmtime_r(&t, &分);
#endif
  std::string r;
  char 数[32];
  for (std::size_t i = 0; i < 模式.size(); ++i) {
    const char c = 模式[i];
    // A "%" that ends the pattern has no letter to select a field, so it is copied like ordinary
    // text.
    if (c != '%' || i + 1 >= 模式.size()) {
      r += c;
      continue;
    }
    int 值;
    int 宽 = 2;
    switch (模式[i + 1]) {
      case 'Y': 值 = 分.tm_year + 1900, 宽 = 4; break;
      case 'm': 值 = 分.tm_mon + 1; break;
      case 'd': 值 = 分.tm_mday; break;
      case 'H': 值 = 分.tm_hour; break;
      case 'M': 值 = 分.tm_min; break;
      case 'S': 值 = 分.tm_sec; break;
      // Only the "%" is consumed here; the next character gets its own round, so "%%Y" yields "%"
      // and then the year.
      default: r += c; continue;
    }
    std::snprintf(数, sizeof 数, "%0*d", 宽, 值);
    r += 数;
    ++i;
  }
  return r;
}
