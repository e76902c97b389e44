// Wall-clock time and its local-time text.
#pragma once
#include <string>
#include <string_view>

// Seconds since 1970-01-01 00:00:00 UTC, microsecond resolution.
double 当前时间();

// The pattern with %Y (at least four digits), %m, %d, %H, %M and %S (two
// digits each) replaced by the fields of the instant, cut to whole seconds,
// in local time (UTC when the local offset cannot be found).  Every other
// character, and a "%" before any other character, is copied unchanged.
std::string 格式化时间(double 秒, std::string_view 模式);
