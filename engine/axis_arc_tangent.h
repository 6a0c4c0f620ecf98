#pragma once
// A shortcut of the arc tangents (trig.h) for directions along an axis.
//
// Networks laid out on a grid link their nodes along rows and columns, so
// that one of the two differences of a link is exactly zero. There the arc
// tangent is one of the constants 0, pi/2 and pi with the signs the rules of
// atan2 give, and SLEEF's function gives exactly those bits (TrigAxis tests
// every sign and magnitude against it): a batch that lies wholly on the axes
// needs no call at all.

#include <cmath>
#include <cstddef>

#include "engine/geometry.h"
#include "engine/trig.h"

namespace vendrel {

// Whether (x, y) lies on an axis: one of them zero, of either sign, and the
// other not NaN (a NaN takes the general path, which passes it on).
inline bool onAxis(double y, double x) { return (y == 0 && x == x) || (x == 0 && y == y); }

// arcTangent(y, x) for (x, y) on an axis.
inline double arcTangentOnAxis(double y, double x) {
  if (y == 0) return std::copysign(std::signbit(x) ? kPi : 0.0, y);
  return std::copysign(kHalfPi, y);
}

// Whether all eight (x[k], y[k]) lie on an axis; one test for the batch.
inline bool allOnAxes(const double* y, const double* x) {
  bool all = true;
  for (std::size_t k = 0; k < kTrigBatch; ++k) all &= onAxis(y[k], x[k]);
  return all;
}

}  // namespace vendrel
