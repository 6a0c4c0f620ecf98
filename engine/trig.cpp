#include "engine/trig.h"

#include <sleef.h>

#include <cmath>

#include "engine/axis_arc_tangent.h"
#include "engine/trig_kernels.h"
#include "engine/trig_variant.h"

namespace vendrel {

namespace {
const TrigKernels& kernels() {
  static const TrigKernels& chosen = *trigKernels(trigChoice().variant);
  return chosen;
}
}  // namespace

// SLEEF answers every NaN with a NaN of its own; the C library, which gave
// these values before, passes the argument's on (for atan2, x's if both are
// NaN), and a dump shows the difference ("-nan" or "nan").
namespace {
double nanOf(double y, double x) { return std::isnan(x) ? x : y; }

// Whether any of eight values is NaN: one test of the batch, without a
// branch per value, since NaN is rare (a dump may hold one).
bool anyNaN(const double* v) {
  bool any = false;
  for (std::size_t k = 0; k < kTrigBatch; ++k) any |= v[k] != v[k];
  return any;
}
}  // namespace

SinCos sinCos(double angle) {
  if (std::isnan(angle)) return {angle, angle};
  const Sleef_double_2 r = Sleef_cinz_sincosd1_u10purec(angle);
  return {r.x, r.y};
}

double arcTangent(double y, double x) {
  if (std::isnan(y) || std::isnan(x)) return nanOf(y, x);
  if (onAxis(y, x)) return arcTangentOnAxis(y, x);
  return Sleef_cinz_atan2d1_u10purec(y, x);
}

void sinCos8(const double* angles, double* sines, double* cosines) {
  kernels().sinCos8(angles, sines, cosines);
  if (!anyNaN(angles)) return;
  for (std::size_t k = 0; k < kTrigBatch; ++k) {
    if (std::isnan(angles[k])) sines[k] = cosines[k] = angles[k];
  }
}

void arcTangent8(const double* y, const double* x, double* out) {
  if (allOnAxes(y, x)) {
    for (std::size_t k = 0; k < kTrigBatch; ++k) out[k] = arcTangentOnAxis(y[k], x[k]);
    return;
  }
  kernels().arcTangent8(y, x, out);
  if (!anyNaN(y) && !anyNaN(x)) return;
  for (std::size_t k = 0; k < kTrigBatch; ++k) {
    if (std::isnan(y[k]) || std::isnan(x[k])) out[k] = nanOf(y[k], x[k]);
  }
}

}  // namespace vendrel
