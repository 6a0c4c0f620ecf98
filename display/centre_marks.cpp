#include "display/centre_marks.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/visible_cells.h"

namespace vendrel {

namespace {
// A mark covers the pixel right of and below its point (in logical units,
// y up: x from X to X + 1, y from Y - 1 to Y); any noted beyond this margin
// around the visible area cannot touch it.
constexpr double kMarginPixels = 2.0;
// Centres beyond the visibility limit are not drawn.
constexpr double kLimit = 10001.0;
// The most pixels noted: a picture of 16384 by 16384 pixels and more.
constexpr std::int64_t kMostBits = std::int64_t{1} << 29;
constexpr std::size_t kWordBits = 64;
}  // namespace

bool CentreMarks::start(const NodeCulling& culling) {
  bits_.clear();
  columns_ = rows_ = 0;
  const auto& area = culling.visibleArea();
  if (!area) return false;
  const double left = std::max(std::floor(area->left) - kMarginPixels, -kLimit);
  const double right = std::min(std::ceil(area->right) + kMarginPixels, kLimit);
  const double bottom = std::max(std::floor(area->bottom) - kMarginPixels, -kLimit);
  const double top = std::min(std::ceil(area->top) + kMarginPixels, kLimit);
  if (!(std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top))) return false;
  frame_ = culling.frame();
  if (left > right || bottom > top) return true;  // nothing can show
  left_ = static_cast<std::int64_t>(left);
  bottom_ = static_cast<std::int64_t>(bottom);
  columns_ = static_cast<std::int64_t>(right) - left_ + 1;
  rows_ = static_cast<std::int64_t>(top) - bottom_ + 1;
  if (columns_ * rows_ > kMostBits) return false;
  bits_.assign(static_cast<std::size_t>((columns_ * rows_ + 63) / 64), 0);
  return true;
}

void CentreMarks::add(double x, double y) {
  const auto centre = frame_.centreOf(x, y);
  if (!centre) return;
  const std::int64_t column = centre->x - left_;
  const std::int64_t row = centre->y - bottom_;
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return;
  const auto bit = static_cast<std::size_t>(row * columns_ + column);
  bits_[bit / kWordBits] |= std::uint64_t{1} << (bit % kWordBits);
}

bool CentreMarks::collect(const Network& network, const NodeCulling& culling) {
  if (!culling.drawsOnlyCentreMarks(network.largestSize()) || !start(culling)) {
    bits_.clear();
    columns_ = rows_ = 0;
    return false;
  }
  if (bits_.empty()) return true;
  forEachNodeInCellsThatMayShow(network, culling, [this](const Node& node) { add(node.x, node.y); });
  return true;
}

void CentreMarks::draw(Surface& dc, std::stop_token stop) const {
  constexpr std::size_t kWordsBetweenStopChecks = 256;
  for (std::size_t word = 0; word < bits_.size(); ++word) {
    if (word % kWordsBetweenStopChecks == 0 && stop.stop_requested()) return;
    for (std::uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
      const auto bit = static_cast<std::int64_t>(word * kWordBits + static_cast<std::size_t>(std::countr_zero(bits)));
      const int x = static_cast<int>(left_ + bit % columns_);
      const int y = static_cast<int>(bottom_ + bit / columns_);
      dc.moveTo(x, y);
      dc.lineTo(x, y);
    }
  }
}

std::size_t CentreMarks::count() const {
  std::size_t marks = 0;
  for (const std::uint64_t word : bits_) marks += static_cast<std::size_t>(std::popcount(word));
  return marks;
}

}  // namespace vendrel
