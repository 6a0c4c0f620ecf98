/*
 * Carries out ViewState's zooming, framing, panning and position text. Each change works out the
 * new scale or centre first and leaves the view as it was when the scale would not be a positive
 * normal double or the centre would not be finite. Every write of the centre goes through
 * setCentre.
 */
#include "display/view_state.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vendrel {

void ViewState::zoomBy(double factor) {
  const double scale = m_dScale * factor;
  if (std::isnormal(scale)) m_dScale = scale;
}

void ViewState::ZoomAt(double factor, int px, int py, int width, int height) {
  const double scale = m_dScale * factor;
  if (!std::isnormal(scale)) return;
  const LogicalPoint l = mapping(width, height).pixelToLogical(px, py);
  // The world point l * scale + centre stays the same.
  const double x = m_dCenterX + l.x * (m_dScale - scale);
  const double y = m_dCenterY + l.y * (m_dScale - scale);
  // Checked before the scale is written, so a refused zoom changes neither the scale nor the
  // centre.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  m_dScale = scale;
  setCentre(x, y);
}

void ViewState::ShowWhole(const WorldBounds& bounds, int width, int height) {
  if (bounds.empty) return;
  const ViewMapping framed = frameBounds(bounds, width, height);
  if (!std::isnormal(framed.scale) || !std::isfinite(framed.centerX) || !std::isfinite(framed.centerY)) return;
  m_dScale = framed.scale;
  setCentre(framed.centerX, framed.centerY);
}

void ViewState::PanByPixels(double dx, double dy) {
  // Logical y grows upwards, pixels downwards.
  setCentre(m_dCenterX - dx * m_dScale, m_dCenterY + dy * m_dScale);
}

void ViewState::RecenterOn(int px, int py, int width, int height) {
  const LogicalPoint l = mapping(width, height).pixelToLogical(px, py);
  setCentre(m_dCenterX + l.x * m_dScale, m_dCenterY + l.y * m_dScale);
}

void ViewState::setCentre(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  m_dCenterX = x;
  m_dCenterY = y;
}

std::string ViewState::PositionText(int px, int py, int width, int height) const {
  const PointF world = mapping(width, height).pixelToWorld(px, py);
  char text[32];
  // Two ints and a comma take at most 23 characters, so the buffer always holds the text.
  std::snprintf(text, sizeof text, "%d,%d", truncateToInt(world.x), truncateToInt(world.y));
  return text;
}

int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  // Bounds are compared as doubles so that the cast below only ever sees values inside the int
  // range.
  if (v <= kLow) return std::numeric_limits<int>::min();
  if (v >= kHigh) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace vendrel
