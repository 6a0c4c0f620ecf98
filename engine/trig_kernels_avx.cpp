// The AVX variant of the batched trigonometry (trig_kernels.h), compiled for
// AVX alone: it runs only where processorRuns says so.

#include <sleef.h>

#include <cstddef>

#include "engine/trig_kernels.h"

namespace vendrel {

namespace {
void sinCos8Avx(const double* angles, double* sines, double* cosines) {
  for (std::size_t k = 0; k < 8; k += 4) {
    const Sleef___m256d_2 r = Sleef_cinz_sincosd4_u10avx(_mm256_loadu_pd(angles + k));
    _mm256_storeu_pd(sines + k, r.x);
    _mm256_storeu_pd(cosines + k, r.y);
  }
}

void arcTangent8Avx(const double* y, const double* x, double* out) {
  for (std::size_t k = 0; k < 8; k += 4) {
    _mm256_storeu_pd(out + k, Sleef_cinz_atan2d4_u10avx(_mm256_loadu_pd(y + k), _mm256_loadu_pd(x + k)));
  }
}
}  // namespace

extern const TrigKernels kTrigKernelsAvx;
const TrigKernels kTrigKernelsAvx{sinCos8Avx, arcTangent8Avx};

}  // namespace vendrel
