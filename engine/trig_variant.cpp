/*
 * Picks the trig variant for the process. widestThatRuns keeps the last entry of kTrigVariants
 * that processorRuns accepts. chooseTrigVariant matches a request against each nameOf and
 * otherwise falls back to that widest, with a problem message. trigChoice makes one choice, from
 * the environment or the build request, and caches it.
 */
#include "engine/trig_variant.h"

#include <cstdlib>

namespace vendrel {

namespace {
// The build option VENDREL_TRIG (CMakeLists.txt), empty unless given.
#if defined(VENDREL_TRIG_BUILD_VARIANT)
constexpr std::string_view kBuildRequest = VENDREL_TRIG_BUILD_VARIANT;
#else
constexpr std::string_view kBuildRequest;
#endif

TrigVariant widestThatRuns() {
  TrigVariant widest = TrigVariant::scalar;
  for (const TrigVariant v : kTrigVariants) {
    if (processorRuns(v)) widest = v;
  }
  return widest;
}
}  // namespace

TrigChoice chooseTrigVariant(std::string_view request) {
  TrigChoice choice{widestThatRuns(), {}};
  if (request.empty()) return choice;
  // Matching is exact and case-sensitive: "AVX" is reported as not a variant, while a known name
  // this processor cannot run still leaves the widest in place.
  for (const TrigVariant v : kTrigVariants) {
    if (request != nameOf(v)) continue;
    if (processorRuns(v)) {
      choice.variant = v;
    } else {
      choice.problem = "this processor cannot run the " + std::string(request) + " variant; " +
                       nameOf(choice.variant) + " runs instead";
    }
    return choice;
  }
  choice.problem = "'" + std::string(request) + "' is not a variant (scalar, sse2, avx or avx512); " +
                   nameOf(choice.variant) + " runs instead";
  return choice;
}

const TrigChoice& trigChoice() {
  static const TrigChoice choice = [] {
    const char* forced = std::getenv("VENDREL_TRIG");
    return chooseTrigVariant(forced != nullptr && *forced != '\0' ? std::string_view(forced) : kBuildRequest);
  }();
  return choice;
}

}  // namespace vendrel
