#pragma once
// The variants of the batched trigonometry (trig.h): the same SLEEF
// functions at four vector widths, each computing exactly what the scalar
// entry computes, eight values a call. Which one runs is chosen once, at
// start-up (trig_variant.h). The kernels of AVX and AVX-512 are compiled
// for those instruction sets in files of their own, which include nothing
// but this header and SLEEF's, so that no code of theirs that the linker
// could share with other files needs those instructions.

#include <cstdint>

namespace vendrel {

enum class TrigVariant : std::uint8_t { scalar, sse2, avx, avx512 };

inline constexpr TrigVariant kTrigVariants[] = {TrigVariant::scalar, TrigVariant::sse2, TrigVariant::avx,
                                                TrigVariant::avx512};

struct TrigKernels {
  void (*sinCos8)(const double* angles, double* sines, double* cosines);
  void (*arcTangent8)(const double* y, const double* x, double* out);
};

// The kernels of a variant, or null where this build has none (the vector
// ones exist on x86 only).
const TrigKernels* trigKernels(TrigVariant variant);

// Whether this processor (and its system) runs the variant's instructions.
bool processorRuns(TrigVariant variant);

const char* nameOf(TrigVariant variant);

}  // namespace vendrel
