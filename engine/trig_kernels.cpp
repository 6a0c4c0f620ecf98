// The scalar and SSE2 variants of the batched trigonometry, the table of
// all of them and the processor's part in choosing one (trig_kernels.h). The
// AVX and AVX-512 variants are built for their instruction sets in files of
// their own.

#include "engine/trig_kernels.h"

#include <sleef.h>

#include <cstddef>

#include "engine/trig.h"

namespace vendrel {

#if defined(__x86_64__) || defined(__i386__)
// In trig_kernels_avx.cpp and trig_kernels_avx512.cpp.
extern const TrigKernels kTrigKernelsAvx;
extern const TrigKernels kTrigKernelsAvx512;
#define VENDREL_TRIG_X86 1
#endif

namespace {

void sinCos8Scalar(const double* angles, double* sines, double* cosines) {
  for (std::size_t k = 0; k < kTrigBatch; ++k) {
    const Sleef_double_2 r = Sleef_cinz_sincosd1_u10purec(angles[k]);
    sines[k] = r.x;
    cosines[k] = r.y;
  }
}

void arcTangent8Scalar(const double* y, const double* x, double* out) {
  for (std::size_t k = 0; k < kTrigBatch; ++k) out[k] = Sleef_cinz_atan2d1_u10purec(y[k], x[k]);
}

constexpr TrigKernels kScalar{sinCos8Scalar, arcTangent8Scalar};

#if defined(VENDREL_TRIG_X86)
void sinCos8Sse2(const double* angles, double* sines, double* cosines) {
  for (std::size_t k = 0; k < kTrigBatch; k += 2) {
    const Sleef___m128d_2 r = Sleef_cinz_sincosd2_u10sse2(_mm_loadu_pd(angles + k));
    _mm_storeu_pd(sines + k, r.x);
    _mm_storeu_pd(cosines + k, r.y);
  }
}

void arcTangent8Sse2(const double* y, const double* x, double* out) {
  for (std::size_t k = 0; k < kTrigBatch; k += 2) {
    _mm_storeu_pd(out + k, Sleef_cinz_atan2d2_u10sse2(_mm_loadu_pd(y + k), _mm_loadu_pd(x + k)));
  }
}

constexpr TrigKernels kSse2{sinCos8Sse2, arcTangent8Sse2};
#endif

}  // namespace

const TrigKernels* trigKernels(TrigVariant variant) {
  switch (variant) {
    case TrigVariant::scalar:
      return &kScalar;
#if defined(VENDREL_TRIG_X86)
    case TrigVariant::sse2:
      return &kSse2;
    case TrigVariant::avx:
      return &kTrigKernelsAvx;
    case TrigVariant::avx512:
      return &kTrigKernelsAvx512;
#endif
    default:
      return nullptr;
  }
}

const char* nameOf(TrigVariant variant) {
  switch (variant) {
    case TrigVariant::scalar:
      return "scalar";
    case TrigVariant::sse2:
      return "sse2";
    case TrigVariant::avx:
      return "avx";
    case TrigVariant::avx512:
      return "avx512";
  }
  return "?";
}

bool processorRuns(TrigVariant variant) {
  if (trigKernels(variant) == nullptr) return false;
#if defined(VENDREL_TRIG_X86)
  // The checks include the system's saving of the wider registers.
  __builtin_cpu_init();
  switch (variant) {
    case TrigVariant::scalar:
      return true;
    case TrigVariant::sse2:
      return __builtin_cpu_supports("sse2") != 0;
    case TrigVariant::avx:
      return __builtin_cpu_supports("avx") != 0;
    case TrigVariant::avx512:
      return __builtin_cpu_supports("avx512f") != 0;
  }
  return false;
#else
  return variant == TrigVariant::scalar;
#endif
}

}  // namespace vendrel
