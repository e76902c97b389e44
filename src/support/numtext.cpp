/*
 * Turns doubles into decimal text that reads back to the same value, and checks a text against a
 * strict number grammar before converting it.
 */
#include "support/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

std::string 浮点转串(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char b[64];
  std::to_chars_result r{};
  // 0.1 stops at 15 digits, while 0.1 + 0.2 needs 17 (0.30000000000000004); 17 digits identify
  // every double, so the last round cannot miss.
  for (int 精度 = 15; 精度 <= 17; ++精度) {
    r = std::to_chars(b, b + sizeof b, v, std::chars_format::general, 精度);
    double 回 = 0;
    std::from_chars(b, r.ptr, 回);
    if (回 == v) break;
  }
  return std::string(b, r.ptr);
}

std::optional<double> 串转浮点(std::string_view t) {
  size_t i = 0, n = t.size();
  auto 位 = [&] {
    size_t a = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    return i - a;
  };
  if (i < n && t[i] == '-') ++i;
  size_t 数字 = 位();
  if (i < n && t[i] == '.') {
    ++i;
    数字 += 位();
  }
  // Digits on both sides of the point are added up, so "5." and ".5" pass while "-" and "." do
  // not.
  if (数字 == 0) return std::nullopt;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (位() == 0) return std::nullopt;
  }
  // Trailing blanks lie outside the range that from_chars must consume completely.
  size_t 体止 = i;
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i != n) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + 体止, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range: strtod gives the infinity or zero it rounds to.
    v = std::strtod(std::string(t.substr(0, 体止)).c_str(), nullptr);
  } else if (r.ptr != t.data() + 体止) {
    return std::nullopt;
  }
  return v;
}
