/*
 * Angle helpers for the plane: bearings from an arc tangent, reduction of headings into one turn,
 * and conversions of doubles to small integers that are defined for every double, NaN included.
 */
#include "engine/geometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/trig.h"

namespace vendrel {

double bearing(double fromX, double fromY, double px, double py) {
  return bearingOfArcTangent(arcTangent(py - fromY, px - fromX));
}

double reduceByWholeTurns(double angle) {
  if (std::isnan(angle)) return angle;
  if (std::fabs(angle) > kWholeTurnSteppingLimit) {
    angle = std::fmod(angle, kTwoPi);  // exact; |result| < 2*pi
    if (std::isnan(angle)) return 0.0;  // an infinite heading
  }
  while (angle >= kTwoPi) angle -= kTwoPi;
  while (angle < 0) angle += kTwoPi;
  return angle;
}

int lowTwoBitsOfTrunc(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  // Below 2^62 the value fits in int64_t, and & 3 gives the two's complement low bits; for example
  // trunc(-5.7) = -5 gives 3.
  if (std::fabs(t) < kLimit) return static_cast<int>(static_cast<std::int64_t>(t) & 3);
  return 0;  // whole doubles this large are multiples of 4 (or infinite)
}

std::int32_t truncToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = 2147483647.0;
  constexpr double kMin = -2147483648.0;
  // Clamping before the cast matters because converting an out-of-range double to int32 is
  // undefined behaviour.
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace vendrel
