#include "display/view_state.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vendrel {

void ViewState::zoomBy(double factor) {
  const double scale = m_dScale * factor;
  if (std::isnormal(scale)) m_dScale = scale;
}

void ViewState::RecenterOn(int px, int py, int width, int height) {
  const LogicalPoint l = mapping(width, height).pixelToLogical(px, py);
  const double x = m_dCenterX + l.x * m_dScale;
  const double y = m_dCenterY + l.y * m_dScale;
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  m_dCenterX = x;
  m_dCenterY = y;
}

std::string ViewState::PositionText(int px, int py, int width, int height) const {
  const PointF world = mapping(width, height).pixelToWorld(px, py);
  char text[32];
  std::snprintf(text, sizeof text, "%d,%d", truncateToInt(world.x), truncateToInt(world.y));
  return text;
}

int truncateToInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (v <= kLow) return std::numeric_limits<int>::min();
  if (v >= kHigh) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

}  // namespace vendrel
