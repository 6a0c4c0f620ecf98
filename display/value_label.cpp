#include "display/value_label.h"

#include "engine/geometry.h"

namespace vendrel {

namespace {
constexpr float kLabelTenthsPerPixelScale = 30.0f;  // label size in tenths of a point, per pixel per world unit
constexpr Rgb kLabelColour{20, 150, 20};
constexpr std::string_view kLabelFace = "Arial";
}  // namespace

std::optional<TextStyle> valueLabelStyle(const Surface& dc, float pixelsPerUnit) {
  const std::int32_t tenths = truncToInt32(kLabelTenthsPerPixelScale * pixelsPerUnit);
  const int height = dc.pointFontHeight(tenths);
  if (height <= 0) return std::nullopt;
  return TextStyle{kLabelFace, height, kLabelColour};
}

}  // namespace vendrel
