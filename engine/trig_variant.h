#pragma once
// Which variant of the batched trigonometry (trig_kernels.h) this process
// runs, chosen once at start-up: the widest the processor has, unless the
// environment variable VENDREL_TRIG or the build option of the same name
// forces one (scalar, sse2, avx or avx512), so that each can be run and
// compared on one machine. Every variant gives the same bits.

#include <string>
#include <string_view>

#include "engine/trig_kernels.h"

namespace vendrel {

// The variant asked for, or the widest that runs where it cannot be had,
// with why: an unknown name, or one this processor cannot run.
struct TrigChoice {
  TrigVariant variant = TrigVariant::scalar;
  std::string problem;  // empty when the request was met
};

// The variant for a request: a name, or empty for the widest that runs.
TrigChoice chooseTrigVariant(std::string_view request);

// The choice of this process, made at its first use: from VENDREL_TRIG if it
// is set and not empty, else from the build option, else the widest.
const TrigChoice& trigChoice();

}  // namespace vendrel
