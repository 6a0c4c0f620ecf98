/*
 * Finds the box around every node's circle by widening it one node at a time over each cell, then
 * builds a view centred on that box. The view's scale is the larger of the two spans divided by
 * the pixels left after a 5% margin on each side.
 */
#include "display/framing.h"

#include <algorithm>
#include <cmath>

namespace vendrel {

namespace {
constexpr double kMarginShare = 0.05;

void include(WorldBounds& b, const Node& node) {
  // A negative size counts by its magnitude, so the box still spans the whole circle.
  const double r = std::abs(node.size);
  if (!std::isfinite(node.x) || !std::isfinite(node.y) || !std::isfinite(r)) return;
  // The first finite node sets the box outright, so the zero defaults never pull it towards the
  // origin.
  if (b.empty) {
    b = {false, node.x - r, node.y - r, node.x + r, node.y + r};
    return;
  }
  b.minX = std::min(b.minX, node.x - r);
  b.minY = std::min(b.minY, node.y - r);
  b.maxX = std::max(b.maxX, node.x + r);
  b.maxY = std::max(b.maxY, node.y + r);
}
}  // namespace

WorldBounds networkBounds(const Network& network) {
  WorldBounds bounds;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) include(bounds, *node);
  }
  return bounds;
}

ViewMapping frameBounds(const WorldBounds& bounds, int width, int height) {
  ViewMapping view{width, height, 1.0, 0.0, 0.0};
  if (bounds.empty) return view;
  view.centerX = bounds.minX / 2 + bounds.maxX / 2;  // halves first: no overflow for huge extents
  view.centerY = bounds.minY / 2 + bounds.maxY / 2;
  const double usable = 1.0 - 2 * kMarginShare;
  const double spanX = bounds.maxX - bounds.minX;
  const double spanY = bounds.maxY - bounds.minY;
  // Example: spans of 200 by 50 on 800x600 give 200/720 ≈ 0.278 and 50/540 ≈ 0.093, and the larger
  // one, 0.278, makes the wider span fit.
  const double scale = std::max(width > 0 ? spanX / (width * usable) : 0.0,
                                height > 0 ? spanY / (height * usable) : 0.0);
  // A single-point box, a surface with no positive side, or an overflowing span gives 0 or
  // infinity here, and the scale stays 1.
  if (scale > 0 && std::isfinite(scale)) view.scale = scale;
  return view;
}

}  // namespace vendrel
