#pragma once
// The view of a picture of a network, as `vendrel render` and the Python
// module ask for it: a size in pixels, and a centre and scale that default
// to the whole network framed with a margin.

#include <optional>

#include "display/draw_mode.h"
#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

inline constexpr int kLargestPictureSide = 16384;

struct PictureFraming {
  int width = 800;
  int height = 600;
  std::optional<PointF> center;  // default: middle of the network's extent
  std::optional<double> scale;   // default: the network fits with a margin
  int showFlags = DRAW_SIGNALS | DRAW_VALUES;
};

ViewMapping pictureView(const Network& network, const PictureFraming& framing);

}  // namespace vendrel
