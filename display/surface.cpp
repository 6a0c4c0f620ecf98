#include "display/surface.h"

#include <algorithm>
#include <limits>

namespace vendrel {

int Surface::pointFontHeight(std::int64_t tenthsOfPoint) const {
  if (tenthsOfPoint <= 0) return 0;
  // Sizes come from int32 truncations and pixels per inch is an int, so the
  // product fits in 64 bits.
  const std::int64_t height = static_cast<std::int64_t>(pixelsPerInchY()) * tenthsOfPoint / 720;
  return static_cast<int>(std::clamp<std::int64_t>(height, 0, std::numeric_limits<int>::max()));
}

}  // namespace vendrel
