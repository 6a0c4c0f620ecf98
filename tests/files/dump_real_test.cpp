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

TEST(DumpReal, CommonMagnitudesAndTheEdgesOfEachPowerOfTen) {
  // Positions, angles, speeds and sizes mostly lie between 2^-18 and 2^18.
  std::mt19937_64 random(12);
  for (int i = 0; i < 300000; ++i) {
    const std::uint32_t exponentField = 108 + static_cast<std::uint32_t>(random() % 38);
    const auto bits = static_cast<std::uint32_t>(random() & 0x807fffffu) | (exponentField << 23);
    const double value = static_cast<double>(std::bit_cast<float>(bits));
    ASSERT_EQ(byDumpReal(value), byPrintf(value)) << std::hexfloat << value;
  }
  // Around each power of ten, and around where six digits round up to it.
  for (int power = -7; power <= 7; ++power) {
    for (const double edge : {std::pow(10.0, power), std::pow(10.0, power) * (1 - 5e-7)}) {
      float value = std::nextafter(std::nextafter(static_cast<float>(edge), 0.0f), 0.0f);
      for (int step = 0; step < 40; ++step, value = std::nextafter(value, 1e30f)) {
        for (const double each : {static_cast<double>(value), -static_cast<double>(value)}) {
          EXPECT_EQ(byDumpReal(each), byPrintf(each)) << std::hexfloat << each;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vendrel
