/*
 * Checks the engine's angle and rounding helpers against plain definitions: reduceByWholeTurns
 * against a loop that steps by kTwoPi, and the range it keeps for huge and infinite angles; the
 * low two bits and saturating int32 conversion of a truncated double; and bearing, which measures
 * from +y toward +x into [0, 2*pi).
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vendrel {
namespace {

// The literal stepping loop, as the reference for ordinary values.
double stepWholeTurns(double a) {
  while (a >= kTwoPi) a -= kTwoPi;
  while (a < 0) a += kTwoPi;
  return a;
}

TEST(Geometry, ReductionEqualsSteppingBitForBitUpTo1024Turns) {
  // The range is about 1024 turns each way, since 1024 * kTwoPi is about 6434, and the comparison
  // is exact, not within a tolerance.
  for (double a = -6433.9; a <= 6433.9; a += 0.37) {
    EXPECT_EQ(reduceByWholeTurns(a), stepWholeTurns(a)) << a;
  }
  // Where the remainder and the steps differ in the last bits.
  EXPECT_EQ(reduceByWholeTurns(1067.35610405713 + kQuarterPi), stepWholeTurns(1067.35610405713 + kQuarterPi));
  EXPECT_EQ(reduceByWholeTurns(kWholeTurnSteppingLimit), stepWholeTurns(kWholeTurnSteppingLimit));
  EXPECT_EQ(reduceByWholeTurns(kTwoPi), 0.0);
  EXPECT_EQ(reduceByWholeTurns(-0.5), kTwoPi - 0.5);
}

TEST(Geometry, ReductionEndsForHugeAndInfiniteAngles) {
  // Past the stepping limit only the range [0, kTwoPi) is checked, not a particular value.
  for (const double a : {1e300, -1e300, 1e17, -3e9, std::numeric_limits<double>::max()}) {
    const double r = reduceByWholeTurns(a);
    EXPECT_GE(r, 0.0) << a;
    EXPECT_LT(r, kTwoPi) << a;
  }
  EXPECT_EQ(reduceByWholeTurns(std::numeric_limits<double>::infinity()), 0.0);
}

TEST(Geometry, LowTwoBitsFollowTwosComplement) {
  EXPECT_EQ(lowTwoBitsOfTrunc(5.9), 1);
  EXPECT_EQ(lowTwoBitsOfTrunc(-1.5), 3);  // trunc -1
  EXPECT_EQ(lowTwoBitsOfTrunc(-4.0), 0);
  // A double this large is a multiple of a high power of two, so its low two bits are 0.
  EXPECT_EQ(lowTwoBitsOfTrunc(1e300), 0);
  EXPECT_EQ(lowTwoBitsOfTrunc(std::nan("")), 0);
}

TEST(Geometry, TruncToInt32SaturatesAndTruncatesTowardZero) {
  EXPECT_EQ(truncToInt32(12.9), 12);
  EXPECT_EQ(truncToInt32(-12.9), -12);
  EXPECT_EQ(truncToInt32(1e300), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(truncToInt32(-1e300), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(truncToInt32(std::nan("")), 0);
}

TEST(Geometry, BearingPointsAlongTheDirectionConvention) {
  EXPECT_DOUBLE_EQ(bearing(0, 0, 0, 10), 0.0);          // +y
  EXPECT_DOUBLE_EQ(bearing(0, 0, 10, 0), kHalfPi);      // +x
  EXPECT_DOUBLE_EQ(bearing(0, 0, 0, -10), kPi);         // -y
  EXPECT_DOUBLE_EQ(bearing(0, 0, -10, 0), 3 * kHalfPi); // -x, wrapped into [0, 2*pi)
}

}  // namespace
}  // namespace vendrel
