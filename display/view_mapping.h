#pragma once
// How a view shows the world: the client area's size in pixels, the world
// units per pixel and the world point at the centre.
//
// Logical coordinates (those the renderer draws in) have one unit per pixel,
// the origin at the client centre, found with integer halves, and y growing
// upwards.

namespace vendrel {

struct PointF {
  double x = 0;
  double y = 0;
};

struct LogicalPoint {
  int x = 0;
  int y = 0;
};

struct ViewMapping {
  int width = 0;   // client area, pixels
  int height = 0;
  double scale = 1.0;  // world units per pixel
  double centerX = 0.0;
  double centerY = 0.0;

  // The client area's size in world units, as drawNetwork wants it.
  double visibleWidth() const { return width * scale; }
  double visibleHeight() const { return height * scale; }

  // Client pixel (px, py), y down from the top, to logical coordinates.
  LogicalPoint pixelToLogical(int px, int py) const { return {px - width / 2, height / 2 - py}; }
  // Logical coordinates to the client pixel grid (fractions kept).
  PointF logicalToPixel(double lx, double ly) const { return {width / 2 + lx, height / 2 - ly}; }

  PointF logicalToWorld(double lx, double ly) const { return {lx * scale + centerX, ly * scale + centerY}; }
  PointF pixelToWorld(int px, int py) const {
    const LogicalPoint l = pixelToLogical(px, py);
    return logicalToWorld(l.x, l.y);
  }
};

}  // namespace vendrel
