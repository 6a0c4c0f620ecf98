#pragma once
// The sines, cosines and arc tangents of the simulation and its pictures:
// the same bits on every machine.
//
// The C library's sin, cos and atan2 pick their code by processor, and two
// paths may differ in the last bit; a network in motion turns such a bit
// into a different evolution. These are SLEEF's deterministic functions
// instead (the "cinz" ones: no fused multiply-add, 1.0 ULP), which give the
// same bits on every processor and in every vector width. A sine and a
// cosine are always the two halves of one sincos of the angle, also where
// only one of them is needed: SLEEF's separate sin and cos may round
// otherwise.
//
// One value at a time runs the scalar entry; eight at a time run the widest
// variant the processor has (trig_kernels.h), chosen once at start-up, which
// gives the same bits. A NaN in gives the NaN the C library would give.

#include <cstddef>

namespace vendrel {

struct SinCos {
  double sin = 0;
  double cos = 1;
};

// The sine and cosine of `angle`.
SinCos sinCos(double angle);

// The angle of (x, y) from the x axis, in [-pi, pi], as atan2(y, x).
double arcTangent(double y, double x);

// How many values the batched functions take at once.
inline constexpr std::size_t kTrigBatch = 8;

// sinCos of angles[0..8), into sines and cosines.
void sinCos8(const double* angles, double* sines, double* cosines);

// arcTangent(y[k], x[k]) for k in [0, 8), into out.
void arcTangent8(const double* y, const double* x, double* out);

}  // namespace vendrel
