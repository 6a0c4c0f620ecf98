#include "display/node_culling.h"

#include <algorithm>
#include <cmath>

#include "display/draw_mode.h"
#include "display/kind_symbols.h"
#include "display/value_label.h"

namespace vendrel {

namespace {
// Beyond the shapes' geometry: half the pen's width, a pixel of smoothing,
// and slack for the truncation of points and radii.
constexpr double kInkMargin = 4.0;
constexpr double kSignalDotFraction = 0.125;

// Characters of `value` in decimal, its sign included.
int labelLength(std::int32_t value) {
  std::int64_t magnitude = value;
  int length = 1;
  if (magnitude < 0) {
    magnitude = -magnitude;
    ++length;
  }
  for (; magnitude >= 10; magnitude /= 10) ++length;
  return length;
}
}  // namespace

NodeCulling::NodeCulling(const Surface& dc, const PictureFrame& frame, int mode) : frame_(frame) {
  if (!frame_.drawable()) return;
  drawsAnything_ = (mode & (DRAW_BODIES | DRAW_SIGNALS)) != 0;
  pixelsPerUnit_ = frame_.pixelsPerUnit();
  const auto style = valueLabelStyle(dc, pixelsPerUnit_);
  drawsLabels_ = (mode & DRAW_SIGNALS) != 0 && (mode & DRAW_VALUES) != 0 && style.has_value();
  area_ = dc.visibleArea();
  if (area_ && drawsLabels_) {
    for (int length = 1; length <= kValueLabelLength; ++length) {
      labelReach_[static_cast<std::size_t>(length)] = dc.textReach(*style, kValueLabelCharacters, length);
    }
  }
}

bool NodeCulling::overlaps(double left, double bottom, double right, double top) const {
  // Written so that a NaN bound counts as overlapping: such a node is drawn.
  return !(right < area_->left || left > area_->right || top < area_->bottom || bottom > area_->top);
}

NodeCulling::Reach NodeCulling::reachOf(double size) const {
  // Side vectors' coordinates are truncations of size * scale * sin or cos.
  const double side = std::max(std::fabs(frame_.sideScaleX(size)), std::fabs(frame_.sideScaleY(size)));
  const double radius = std::fabs(static_cast<double>(pixelsPerUnit_) * size);
  const SymbolReach symbol = symbolReach();
  // Strokes and dots end within `steps` side vectors of the centre (one more
  // pixel for truncated fractional points), dots reach a fraction of the
  // radius beyond, the circle the radius; signal dots sit one side vector out.
  const double dots = std::max(symbol.dotFraction, kSignalDotFraction) * radius;
  return {side, std::max(radius, std::max(symbol.steps, 1.0) * side + 1.0 + dots) + kInkMargin};
}

std::optional<NodeCulling::WorldBox> NodeCulling::centresThatMayShow(double largestSize) const {
  if (!drawsAnything_ || !std::isfinite(largestSize)) return std::nullopt;
  // The reach of mayShow() for the largest size: every term grows with it.
  const Reach largest = reachOf(std::fabs(largestSize));
  const double side = largest.side;
  double reach = largest.body;
  bool bounded = area_.has_value();
  if (drawsLabels_) {
    for (const auto& label : labelReach_) {
      if (!label) continue;
      const double text = std::max({std::fabs(label->left), std::fabs(label->right), std::fabs(label->bottom),
                                    std::fabs(label->top)});
      reach = std::max(reach, side + text);
    }
    for (int length = 1; length <= kValueLabelLength; ++length) {
      bounded = bounded && labelReach_[static_cast<std::size_t>(length)].has_value();
    }
  }
  if (!std::isfinite(reach)) return std::nullopt;
  // The centre's pixel before truncation, within a pixel of the truncated
  // one that mayShow tests; and in any case within the visibility limit.
  constexpr double kLimit = 10002.0;
  constexpr double kSlack = 2.0;
  double left = -kLimit;
  double right = kLimit;
  double bottom = -kLimit;
  double top = kLimit;
  if (bounded) {
    left = std::max(left, area_->left - reach - kSlack);
    right = std::min(right, area_->right + reach + kSlack);
    bottom = std::max(bottom, area_->bottom - reach - kSlack);
    top = std::min(top, area_->top + reach + kSlack);
  }
  if (!(left <= right && bottom <= top)) return std::nullopt;
  // Back to world units, widened by a few pixels and a relative margin for
  // the rounding of the mapping.
  auto toWorld = [](double low, double high, double centre, double unitsPerPixel) {
    double a = centre + low * unitsPerPixel;
    double b = centre + high * unitsPerPixel;
    if (a > b) std::swap(a, b);
    const double margin = 4 * std::fabs(unitsPerPixel) + (std::fabs(a) + std::fabs(b)) * 0x1p-40;
    return std::pair{a - margin, b + margin};
  };
  const auto [worldLeft, worldRight] =
      toWorld(left, right, frame_.centerX, frame_.visibleWidth / frame_.extent.width);
  const auto [worldBottom, worldTop] =
      toWorld(bottom, top, frame_.centerY, frame_.visibleHeight / frame_.extent.height);
  const WorldBox box{worldLeft, worldBottom, worldRight, worldTop};
  if (!(std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.bottom) && std::isfinite(box.top))) {
    return std::nullopt;
  }
  return box;
}

bool NodeCulling::drawsOnlyCentreMarks(double largestSize) const {
  if (!drawsAnything_ || drawsLabels_ || !std::isfinite(largestSize)) return false;
  const double size = std::fabs(largestSize);
  return std::fabs(static_cast<double>(pixelsPerUnit_) * size) < 1.0 && std::fabs(frame_.sideScaleX(size)) < 1.0 &&
         std::fabs(frame_.sideScaleY(size)) < 1.0;
}

bool NodeCulling::mayShow(const NodeLook& node) const {
  if (!drawsAnything_) return false;
  const auto centre = frame_.centreOf(node.x, node.y);
  if (!centre) return false;
  if (!area_) return true;

  const auto [side, reach] = reachOf(node.size);
  const double cx = centre->x;
  const double cy = centre->y;
  if (overlaps(cx - reach, cy - reach, cx + reach, cy + reach)) return true;

  if (!drawsLabels_) return false;
  int longest = 0;
  for (const std::int32_t value : node.signal) {
    if (value != 0) longest = std::max(longest, labelLength(value));
  }
  if (longest == 0) return false;
  const auto& labelReach = labelReach_[static_cast<std::size_t>(longest)];
  if (!labelReach) return true;
  // A label hangs from the middle of a side: one side vector from the centre.
  const LogicalBox& text = *labelReach;
  return overlaps(cx - side + text.left, cy - side + text.bottom, cx + side + text.right, cy + side + text.top);
}

}  // namespace vendrel
