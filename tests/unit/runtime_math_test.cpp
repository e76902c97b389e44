// The runtime's sine, cosine, tangent, logarithm, exponential and power,
// reached through their builtins in real programs: the special values and
// messages exactly, and accuracy against the C library over sampled ranges.
// A sampling program draws its own arguments from a wrapping generator and
// prints each argument's and result's bit patterns; the test recomputes the
// result with libm and measures the distance in units in the last place.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "runtime_program_util.h"

#if defined(__x86_64__) && defined(__linux__)

using namespace 运行时程序;

namespace {

// Distance in representable doubles; infinities of the same sign are 0
// apart, NaN against anything else counts as far.
uint64_t ulp距离(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : UINT64_MAX;
  if (a == b) return 0;
  auto 序 = [](double x) {
    int64_t i = std::bit_cast<int64_t>(x);
    return i < 0 ? INT64_MIN - i : i;
  };
  int64_t x = 序(a), y = 序(b);
  return x > y ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y)
               : static_cast<uint64_t>(y) - static_cast<uint64_t>(x);
}

// A program that draws 个数 arguments with 取样 (tovik statements that set x,
// and y for two-argument cases, from the 64-bit state s and a second draw t)
// and prints "x y result" as bit patterns.
std::string 取样程序(int 个数, const std::string& 取样, const std::string& 式) {
  return "变量 s = 88172645463325252\n"
         "变量 t = 0\n"
         "变量 x = 0.0\n"
         "变量 y = 0.0\n"
         "变量 i = 0\n"
         "当 i < " + std::to_string(个数) + ":\n"
         "    s = 原加(原乘(s, 6364136223846793005), 1442695040888963407)\n"
         "    t = 原加(原乘(s, 2862933555777941757), 3037000493)\n" +
         取样 +
         "    打印(原载荷(x), 原载荷(y), 原载荷(" + 式 + "))\n"
         "    i = i + 1\n";
}

struct 样本 {
  double x, y, 得;
};

std::vector<样本> 跑取样(int 个数, const std::string& 取样, const std::string& 式) {
  结果 r = 跑(取样程序(个数, 取样, 式));
  EXPECT_EQ(r.错, "");
  EXPECT_EQ(r.码, 0);
  std::vector<样本> v;
  std::istringstream in(r.出);
  int64_t a, b, c;
  while (in >> a >> b >> c)
    v.push_back({std::bit_cast<double>(a), std::bit_cast<double>(b), std::bit_cast<double>(c)});
  EXPECT_EQ(v.size(), static_cast<size_t>(个数));
  return v;
}

template <class F>
void 核对精度(const std::vector<样本>& v, F 参照, uint64_t 容差, const char* 名) {
  for (const 样本& s : v) {
    const double 要 = 参照(s.x, s.y);
    EXPECT_LE(ulp距离(s.得, 要), 容差) << 名 << "(" << std::hexfloat << s.x << ", " << s.y << ") = " << s.得 << ", libm "
                       << 要;
  }
}

// x: a float of random mantissa and sign whose binary exponent is drawn from
// [lo, hi] (biased exponents), so that every magnitude range gets its share.
std::string 对数均匀(const std::string& 变量名, int lo, int hi, bool 带符号) {
  return "    " + 变量名 + " = 原标签(((" + std::to_string(lo) + " + 原无符号右移(s, 1) % " +
         std::to_string(hi - lo + 1) + ") << 52) | (t & 0xFFFFFFFFFFFFF)" +
         (带符号 ? " | (s & 0x8000000000000000)" : "") + ", 6)\n";
}

// x uniform in [a, b).
std::string 均匀(const std::string& 变量名, const std::string& a, const std::string& b) {
  return "    " + 变量名 + " = " + a + " + (" + b + " - " + a + ") * (原无符号右移(t, 11) * 1.1102230246251565e-16)\n";
}

}  // namespace

TEST(RuntimeMath, TrigonometryAgainstLibm) {
  // small and moderate arguments, then every binary exponent up to the largest finite
  for (const std::string& 取样 : {均匀("x", "-10.0", "10.0"), 对数均匀("x", 900, 2046, true)}) {
    核对精度(跑取样(1500, 取样, "正弦(x)"), [](double x, double) { return std::sin(x); }, 2, "sin");
    核对精度(跑取样(1500, 取样, "余弦(x)"), [](double x, double) { return std::cos(x); }, 2, "cos");
    核对精度(跑取样(1500, 取样, "正切(x)"), [](double x, double) { return std::tan(x); }, 3, "tan");
  }
}

TEST(RuntimeMath, TrigonometryNearMultiplesOfHalfPi) {
  // the doubles nearest k·π/2 lose the most to cancellation in the reduction
  std::vector<double> 参数 = {1.5707963267948966, 3.141592653589793,
                              4.71238898038469, 6.283185307179586, 1e22, 1e300,
                              std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 0.7853981633974483,
                              0.7853981633974484, 1e-10};
  for (int k = 3; k < 2000000; k = k * 7 + 1) 参数.push_back(std::nearbyint(k) * 1.5707963267948966);
  std::string 驱动;
  for (double x : 参数)
    for (double v : {x, -x}) {
      const std::string 参 = "原标签(" + std::to_string(std::bit_cast<int64_t>(v)) + ", 6)";
      驱动 += "打印(原载荷(正弦(" + 参 + ")), 原载荷(余弦(" + 参 + ")), 原载荷(正切(" + 参 + ")))\n";
    }
  结果 r = 跑(驱动);
  ASSERT_EQ(r.错, "");
  std::istringstream in(r.出);
  for (double x : 参数)
    for (double v : {x, -x}) {
      int64_t s, c, t;
      ASSERT_TRUE(in >> s >> c >> t);
      EXPECT_LE(ulp距离(std::bit_cast<double>(s), std::sin(v)), 2u) << std::hexfloat << v;
      EXPECT_LE(ulp距离(std::bit_cast<double>(c), std::cos(v)), 2u) << std::hexfloat << v;
      EXPECT_LE(ulp距离(std::bit_cast<double>(t), std::tan(v)), 3u) << std::hexfloat << v;
    }
  // 6381956970095103·2^797 is the double closest to a multiple of π/2 (the
  // remainder is 4.687e-19); the C library misses its cosine by 8 ulps, so the
  // reference comes from an exact reduction with 2400 bits of π
  const std::string 难 = "原标签(" + std::to_string(std::bit_cast<int64_t>(std::ldexp(6381956970095103.0, 797))) + ", 6)";
  核对表("", {
                 {"原载荷(正弦(" + 难 + ")) == 原载荷(1.0)", "真"},
                 {"正弦(" + 难 + ") == 1.0", "真"},
                 {"原载荷(余弦(" + 难 + "))", std::to_string(std::bit_cast<int64_t>(-0x1.14ae72e6ba22fp-61))},
                 {"原载荷(正切(" + 难 + "))", std::to_string(std::bit_cast<int64_t>(-0x1.d9ba9a7975636p+60))},
                 {"原载荷(余弦(0.0 - " + 难 + "))", std::to_string(std::bit_cast<int64_t>(-0x1.14ae72e6ba22fp-61))},
                 {"原载荷(正切(0.0 - " + 难 + "))", std::to_string(std::bit_cast<int64_t>(0x1.d9ba9a7975636p+60))},
             });
}

TEST(RuntimeMath, ExponentialAndLogarithmAgainstLibm) {
  for (const std::string& 取样 : {均匀("x", "-745.0", "709.7"), 均匀("x", "-1.0", "1.0"), 对数均匀("x", 900, 1030, true)})
    核对精度(跑取样(1500, 取样, "指数(x)"), [](double x, double) { return std::exp(x); }, 1, "exp");
  // every binary exponent, subnormals included, and the neighbourhood of 1
  for (const std::string& 取样 : {对数均匀("x", 0, 2046, false), 均匀("x", "0.5", "2.0"), 均匀("x", "0.999", "1.001")})
    核对精度(跑取样(1500, 取样, "对数(x)"), [](double x, double) { return std::log(x); }, 1, "log");
}

TEST(RuntimeMath, PowerAgainstLibm) {
  // float exponents whose results stay finite, bases near 1 with huge exponents
  // (where e^(y·ln x) in plain doubles would lose hundreds of ulps), integer
  // exponents of any size, subnormal results
  const std::string 实指数 = 均匀("x", "0.001", "1000.0") + 均匀("y", "-100.0", "100.0");
  核对精度(跑取样(1500, 实指数, "幂(x, y)"), [](double x, double y) { return std::pow(x, y); }, 2, "pow");
  const std::string 近一 = 均匀("x", "0.9999", "1.0001") + 均匀("y", "-5000000.0", "5000000.0");
  核对精度(跑取样(1500, 近一, "幂(x, y)"), [](double x, double y) { return std::pow(x, y); }, 2, "pow");
  auto 整样 = 跑取样(1500, 均匀("x", "-3.0", "3.0") + "    y = (t % 1300) * 1.0\n", "幂(x, 转整数(y))");
  核对精度(整样, [](double x, double y) { return std::pow(x, y); }, 2, "pow_int");
  // |n| up to 2^29 by repeated squaring, up to 2^43 through the logarithm
  auto 大整 = 跑取样(1500, 均匀("x", "0.99999999", "1.00000001") + "    y = (t >> 34) * 1.0\n", "幂(x, 转整数(y))");
  核对精度(大整, [](double x, double y) { return std::pow(x, y); }, 2, "pow_bigint");
  auto 巨整 = 跑取样(1500, 均匀("x", "0.99999999999995", "1.00000000000005") + "    y = (t >> 20) * 1.0\n",
                     "幂(x, 转整数(y))");
  核对精度(巨整, [](double x, double y) { return std::pow(x, y); }, 2, "pow_hugeint");
  auto 次正规 = 跑取样(300, 均匀("x", "1.5", "2.5") + "    y = (-1000 - t % 600) * 1.0\n", "幂(x, 转整数(y))");
  核对精度(次正规, [](double x, double y) { return std::pow(x, y); }, 1, "pow_subnormal");
}

TEST(RuntimeMath, SpecialValues) {
  const std::string 前置 = R"(
变量 无穷 = 原标签(0x7FF0000000000000, 6)
变量 负无穷 = 原标签(0xFFF0000000000000, 6)
变量 非数 = 原标签(0x7FF8000000000000, 6)
变量 负零 = 原标签(0x8000000000000000, 6)
函数 是非数(v):
    返回 v != v
函数 位(v):
    返回 原载荷(v)
)";
  核对表(前置, {
                   {"是非数(正弦(非数))", "真"},
                   {"是非数(正弦(无穷))", "真"},
                   {"是非数(余弦(负无穷))", "真"},
                   {"是非数(正切(无穷))", "真"},
                   {"类型(正弦(0))", "浮点"},
                   {"位(正弦(0))", "0"},
                   {"位(正弦(负零)) == 位(负零)", "真"},
                   {"位(正切(负零)) == 位(负零)", "真"},
                   {"余弦(0)", "1"},
                   {"正弦(1)", "0.8414709848078965"},
                   {"是非数(对数(0))", "真"},
                   {"是非数(对数(负零))", "真"},
                   {"是非数(对数(-1))", "真"},
                   {"是非数(对数(非数))", "真"},
                   {"位(对数(1))", "0"},
                   {"对数(无穷)", "inf"},
                   {"是非数(指数(非数))", "真"},
                   {"指数(无穷)", "inf"},
                   {"位(指数(负无穷))", "0"},
                   {"指数(0)", "1"},
                   {"指数(709.78) < 无穷", "真"},
                   {"指数(709.79)", "inf"},
                   {"位(指数(-745.2))", "0"},
                   {"位(指数(-745.1))", "1"},
                   {"幂(2, 10)", "1024"},
                   {"类型(幂(2, 3))", "浮点"},
                   {"幂(-2, 3)", "-8"},
                   {"幂(10, -2)", "0.01"},
                   {"幂(0, 0)", "1"},
                   {"幂(非数, 0)", "1"},
                   {"是非数(幂(非数, 1))", "真"},
                   {"位(幂(负零, 3)) == 位(负零)", "真"},
                   {"位(幂(负零, 2))", "0"},
                   {"位(幂(无穷, -1))", "0"},
                   {"位(幂(负无穷, -1)) == 位(负零)", "真"},
                   {"幂(负无穷, 3)", "-inf"},
                   {"幂(2, 1024)", "inf"},
                   {"位(幂(2, -1074))", "1"},
                   {"位(幂(2, -1075))", "0"},
                   {"幂(1, 9223372036854775807)", "1"},
                   {"幂(-1, -9223372036854775807)", "-1"},
                   // a float exponent goes through the logarithm of the base
                   {"是非数(幂(-2.0, 2.0))", "真"},
                   {"是非数(幂(0.0, 0.5))", "真"},
                   {"是非数(幂(2.0, 非数))", "真"},
                   {"是非数(幂(1.0, 无穷))", "真"},
                   {"是非数(幂(无穷, 0.0))", "真"},
                   {"幂(无穷, 0.5)", "inf"},
                   {"位(幂(无穷, -0.5))", "0"},
                   {"幂(2.0, 无穷)", "inf"},
                   {"位(幂(0.5, 无穷))", "0"},
                   {"幂(4, 0.5)", "2"},
                   {"幂(1.0, 1e300)", "1"},
               });
  核对错误表(前置, {
                     {"正弦(\"a\")", "「正弦」需要数值参数(收到 字符串)"},
                     {"余弦([1])", "「余弦」需要数值参数(收到 数组)"},
                     {"正切(真)", "「正切」需要数值参数(收到 布尔)"},
                     {"对数(nil)", "「对数」需要数值参数(收到 空值)"},
                     {"指数({})", "「指数」需要数值参数(收到 字典)"},
                     {"幂([], \"a\")", "「幂」需要数值参数(收到 数组)"},
                     {"幂(2, \"a\")", "「幂」需要数值参数(收到 字符串)"},
                     {"幂(0, -1)", "除以零"},
                     {"幂(负零, -3)", "除以零"},
                 });
}

#endif
