#pragma once
// What one view of a network shows: its zoom, the world point at the centre
// of its client area and which signal marks it draws. Every view starts at
// the world origin, one world unit per pixel, with signal dots and values on.

#include <string>

#include "display/draw_mode.h"
#include "display/framing.h"
#include "display/view_mapping.h"

namespace vendrel {

struct ViewState {
  static constexpr double kZoomInFactor = 0.6666666666666666;  // the double nearest 2/3
  static constexpr double kZoomOutFactor = 1.5;

  double m_dScale = 1.0;  // world units per pixel
  double m_dCenterX = 0.0;
  double m_dCenterY = 0.0;
  int m_nShowFlags = DRAW_SIGNALS | DRAW_VALUES;

  // The mapping for a client area of width x height pixels.
  ViewMapping mapping(int width, int height) const { return {width, height, m_dScale, m_dCenterX, m_dCenterY}; }

  // Zooming has no set limit, but a step that would take the scale out of the
  // positive normal doubles (to zero or infinity, after some 1700 steps one
  // way) is ignored: from there no zoom could bring the picture back.
  void ZoomIn() { zoomBy(kZoomInFactor); }
  void ZoomOut() { zoomBy(kZoomOutFactor); }
  // Zooms by `factor` (kZoomInFactor or kZoomOutFactor) keeping the world
  // point under client pixel (px, py) where it is on the screen.
  void ZoomAt(double factor, int px, int py, int width, int height);

  // Centres and scales a client area of width x height pixels on `bounds`
  // with a small margin (framing.h); an empty network leaves the view as
  // it is.
  void ShowWhole(const WorldBounds& bounds, int width, int height);

  // Moves the picture by (dx, dy) pixels, right and down: the world point
  // under one pixel comes under the pixel that far from it. A move that
  // would leave the centre not finite is refused.
  void PanByPixels(double dx, double dy);

  // Makes the world point under client pixel (px, py) the new centre. A
  // centre that would not be finite is refused.
  void RecenterOn(int px, int py, int width, int height);

  // "x,y": the world position under client pixel (px, py), each coordinate
  // truncated towards zero (and held within the int range).
  std::string PositionText(int px, int py, int width, int height) const;

  void ToggleSignals() { m_nShowFlags ^= DRAW_SIGNALS; }
  void ToggleSignalValues() { m_nShowFlags ^= DRAW_VALUES; }
  bool ShowsSignals() const { return (m_nShowFlags & DRAW_SIGNALS) != 0; }
  bool ShowsSignalValues() const { return (m_nShowFlags & DRAW_VALUES) != 0; }

 private:
  void zoomBy(double factor);
  void setCentre(double x, double y);
};

// trunc(v) as an int, saturating at the int bounds; NaN gives 0.
int truncateToInt(double v);

}  // namespace vendrel
