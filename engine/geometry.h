#pragma once
// Angles, bearings and the exact constants of the plane.
//
// An angle a denotes the direction (sin a, cos a): 0 points toward +y and
// pi/2 toward +x. Headings are kept in [0, 2*pi).

#include <cstdint>

namespace vendrel {

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kQuarterPi = 0.7853981633974483;
inline constexpr double kThreePi = 9.42477796076938;
inline constexpr double kTwoOverPi = 0.6366197723675814;

// Bearing of (px, py) seen from (fromX, fromY), in [0, 2*pi).
double bearing(double fromX, double fromY, double px, double py);

// The bearing whose arc tangent arcTangent(py - fromY, px - fromX) is
// `arcTangent` (trig.h): bearing() from an arc tangent computed elsewhere,
// in a batch.
inline double bearingOfArcTangent(double arcTangent) {
  double b = kHalfPi - arcTangent;
  if (b < 0) b += kTwoPi;
  return b;
}

// Beyond this magnitude (1024 turns, about 6434 radians) a heading is brought
// into one turn by the floating-point remainder; up to it, by stepping whole
// turns, which costs at most 1024 steps and keeps the rounding of each step.
inline constexpr double kWholeTurnSteppingLimit = 1024 * kTwoPi;

// Brings an angle into [0, 2*pi) by whole turns: subtract 2*pi while >= 2*pi,
// then add 2*pi while < 0. Up to kWholeTurnSteppingLimit this is that loop,
// bit for bit; beyond it, where stepping would take long (and far beyond, a
// step would no longer change the value), it reduces by the floating-point
// remainder so that it always ends. A NaN comes back unchanged.
double reduceByWholeTurns(double angle);

// The low two bits of trunc(value), as two's complement would give them.
// Defined for every double (values beyond any integer type included; NaN
// gives 0). Used where a product is truncated and taken modulo 4.
int lowTwoBitsOfTrunc(double value);

// trunc(value) as a signed 32-bit integer, saturating at the type's bounds
// (NaN gives 0). Every float-to-integer conversion that may see far-away
// values goes through this.
std::int32_t truncToInt32(double value);

}  // namespace vendrel
