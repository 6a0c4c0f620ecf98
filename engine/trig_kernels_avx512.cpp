// The AVX-512 variant of the batched trigonometry (trig_kernels.h), compiled
// for AVX-512F alone: it runs only where processorRuns says so.

#include <sleef.h>

#include "engine/trig_kernels.h"

namespace vendrel {

namespace {
void sinCos8Avx512(const double* angles, double* sines, double* cosines) {
  const Sleef___m512d_2 r = Sleef_cinz_sincosd8_u10avx512fnofma(_mm512_loadu_pd(angles));
  _mm512_storeu_pd(sines, r.x);
  _mm512_storeu_pd(cosines, r.y);
}

void arcTangent8Avx512(const double* y, const double* x, double* out) {
  _mm512_storeu_pd(out, Sleef_cinz_atan2d8_u10avx512fnofma(_mm512_loadu_pd(y), _mm512_loadu_pd(x)));
}
}  // namespace

extern const TrigKernels kTrigKernelsAvx512;
const TrigKernels kTrigKernelsAvx512{sinCos8Avx512, arcTangent8Avx512};

}  // namespace vendrel
