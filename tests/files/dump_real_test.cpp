// How dumps spell reals, against the printf spelling they have always had.

#include "files/dump_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace vendrel {
namespace {

// printf's "%g " of the single-precision value, or of the double where that
// lies beyond the single-precision range.
std::string byPrintf(double value) {
  const bool beyondFloat = std::isfinite(value) && std::fabs(value) > FLT_MAX;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g ", beyondFloat ? value : static_cast<double>(static_cast<float>(value)));
  return buf;
}

std::string byDumpReal(double value) {
  char buf[kDumpRealMaxLength];
  const char* end = writeDumpReal(buf, value);
  return std::string(buf, static_cast<std::size_t>(end - buf));
}

TEST(DumpReal, SpelledAsPrintfSpellsTheSinglePrecisionValue) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double awkward[] = {
      0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
      FLT_MAX, -FLT_MAX, std::nextafter(static_cast<double>(FLT_MAX), kInf), DBL_MAX, -DBL_MAX, FLT_MIN,
      FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_TRUE_MIN / 2, DBL_TRUE_MIN, DBL_MIN, 1e-46, 1e39, -1e39, 1e300,
      0.5, 96, 1234.5678, 0.000012345678, 6.2831852, 999999.5, 9999995, 0.0001, 0.00001, 100000, 1000000,
      999999, 123456789, 1.5e-5, 2.5, 0.125, 1e-5, 9.999995e-5,
  };
  for (const double value : awkward) EXPECT_EQ(byDumpReal(value), byPrintf(value)) << value;

  // Every kind of float: random bit patterns (subnormals, infinities, NaNs
  // with payloads included), and doubles beyond and between floats.
  std::mt19937_64 random(11);
  for (int i = 0; i < 300000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    const double asFloat = static_cast<double>(std::bit_cast<float>(bits));
    ASSERT_EQ(byDumpReal(asFloat), byPrintf(asFloat)) << std::hexfloat << asFloat;
    const double asDouble = std::bit_cast<double>(random());
    ASSERT_EQ(byDumpReal(asDouble), byPrintf(asDouble)) << std::hexfloat << asDouble;
  }
}

}  // namespace
}  // namespace vendrel
