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
// Both arguments are finite, so the plain sum can only overflow, never be NaN.
inline double addFinite(double a, double b) {
  const double sum = a + b;
  return std::isfinite(sum) ? sum : saturated(sum);
}

// a - b with the same saturation (a - b and a + (-b) are the same bits).
inline double subtractFinite(double a, double b) { return addFinite(a, -b); }

}  // namespace vendrel
