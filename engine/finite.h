#pragma once
// Keeping the state of a network finite.
//
// Every position, velocity and heading a reader accepts is finite, but sums
// of two enormous values overflow. Where that can happen the engine uses
// these instead of a plain `+`: they give exactly the same bits whenever the
// plain sum is finite, and only otherwise do anything different.

#include <cmath>
#include <limits>

namespace vendrel {

inline constexpr double kLargestFinite = std::numeric_limits<double>::max();

// The largest finite double with the sign of v (used for an overflowed value).
inline double saturated(double v) { return std::copysign(kLargestFinite, v); }

// a + b, or the largest finite value of the sum's sign where it overflows.
// Of two finite values the sum can only overflow; it is NaN only where a value
// was not finite to begin with (a dump may hold "nan" or "inf"), and then the
// update is dropped so that it cannot spread to `a`.
inline double addFinite(double a, double b) {
  const double sum = a + b;
  if (std::isfinite(sum)) return sum;
  return std::isnan(sum) ? a : saturated(sum);
}

// a - b with the same saturation (a - b and a + (-b) are the same bits).
inline double subtractFinite(double a, double b) { return addFinite(a, -b); }

}  // namespace vendrel
