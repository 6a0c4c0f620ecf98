#include "display/value_label.h"

#include "engine/geometry.h"

namespace vendrel {

namespace {
constexpr float kLabelTenthsPerPixelScale = 30.0f;  // label size in tenths of a point, per pixel per world unit
constexpr Rgb kLabelColour{20, 150, 20};
constexpr std::string_view kLabelFace = "Arial";
}  // namespace

TextStyle valueLabelStyle(const Surface& dc, float pixelsPerUnit) {
  const std::int32_t tenths = truncToInt32(kLabelTenthsPerPixelScale * pixelsPerUnit);
  return TextStyle{kLabelFace, dc.pointFontHeight(tenths), kLabelColour};
}

}  // namespace vendrel
