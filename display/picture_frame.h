#pragma once
// Where the world lands on a surface: (centerX, centerY) is the world point
// shown at the surface's centre, visibleWidth and visibleHeight the surface's
// size in world units. Shared by drawing and by the test of what can show, so
// that both place a node on the very same pixel.

#include <optional>

#include "display/surface.h"

namespace vendrel {

struct Pixel {
  int x = 0;
  int y = 0;
};

struct PictureFrame {
  Extent extent;
  double centerX = 0;
  double centerY = 0;
  double visibleWidth = 0;
  double visibleHeight = 0;

  // False when the surface or the visible area has no width or no height:
  // nothing is drawn then.
  bool drawable() const {
    return extent.width > 0 && extent.height > 0 && visibleWidth != 0 && visibleHeight != 0;
  }

  // The logical pixel of a node centred at (x, y), each coordinate truncated;
  // nothing when it lands more than 10000 pixels from the surface's centre on
  // either axis (such nodes are not drawn).
  std::optional<Pixel> centreOf(double x, double y) const {
    const auto px = visibleCoordinate(extent.width * (x - centerX) / visibleWidth);
    const auto py = visibleCoordinate(extent.height * (y - centerY) / visibleHeight);
    if (!px || !py) return std::nullopt;
    return Pixel{*px, *py};
  }

  // Pixels per world unit, as the body's radius and the labels are sized.
  float pixelsPerUnit() const { return static_cast<float>(extent.width / visibleWidth); }

  // Pixels per world unit along each axis, as the side vectors are scaled:
  // size * these bound the side vectors' coordinates.
  double sideScaleX(double size) const { return extent.width * size / visibleWidth; }
  double sideScaleY(double size) const { return extent.height * size / visibleHeight; }

 private:
  static constexpr double kVisibleLimit = 10000.0;  // pixels from the centre, inclusive

  // trunc(value) when that lies within the visibility range. The test is made
  // on the double, so a far-away node is rejected before any conversion.
  static std::optional<int> visibleCoordinate(double value) {
    if (!(value > -kVisibleLimit - 1.0 && value < kVisibleLimit + 1.0)) return std::nullopt;
    return static_cast<int>(value);
  }
};

}  // namespace vendrel
