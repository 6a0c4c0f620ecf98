/*
 * Turns node looks into surface calls. Each node gets a frame from the PictureFrame: a centre
 * pixel, two side vectors and a pixel radius. From it come its body circle, its kind symbol
 * strokes and, when asked, a dot and value label on each of four sides. drawNetwork culls while
 * walking the network; collectLooks stores the culled looks, which drawLooks later draws, checking
 * a stop token. Shapes under one pixel leave a zero-length line at the centre.
 */
#include "display/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "display/kind_symbols.h"
#include "display/node_culling.h"
#include "display/value_label.h"
#include "display/visible_cells.h"
#include "engine/geometry.h"
#include "engine/trig.h"

namespace vendrel {

namespace {

// Signal dots get an eighth of the body radius: a body radius of 40 pixels gives dots of radius 5.
constexpr double kSignalDotFraction = 0.125;
constexpr Rgb kSymbolDotColour{0, 0, 0};
constexpr Rgb kSignalColour{255, 0, 0};

// Where one node lands on the surface.
struct NodeFrame {
  Pixel centre;
  Pixel side0;  // from the centre to the middle of side 0 (the front)
  Pixel side1;  // from the centre to the middle of side 1
  float pixelsPerUnit = 0;
  double radius = 0;  // of the body, in pixels
};

// Sums are made in 64 bits and saturated here, so far-off points stick at the int limits instead
// of wrapping.
int clampToInt(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Pixel sideVector(const NodeLook& node, double turn, const PictureFrame& p) {
  const double width = p.extent.width;
  const double height = p.extent.height;
  const SinCos t = sinCos(node.angle + turn);
  // sin scales by extent over visible width, cos by extent over visible height. With width 800,
  // visibleWidth 400, height 600, visibleHeight 300 and size 10, angle 0 gives (0, 20) and a
  // quarter turn gives (20, 0).
  return {truncToInt32(width * node.size * t.sin / p.visibleWidth),
          truncToInt32(height * node.size * t.cos / p.visibleHeight)};
}

std::optional<NodeFrame> frameOf(const NodeLook& node, const PictureFrame& p) {
  const auto centre = p.centreOf(node.x, node.y);
  // A node whose centre cannot be placed gets no frame and is not drawn.
  if (!centre) return std::nullopt;
  NodeFrame frame;
  frame.centre = *centre;
  frame.side0 = sideVector(node, 0.0, p);
  frame.side1 = sideVector(node, kHalfPi, p);
  frame.pixelsPerUnit = p.pixelsPerUnit();
  // Taken from pixelsPerUnit, not from the side vectors, so the radius is one number even when the
  // x and y scales differ.
  frame.radius = static_cast<double>(frame.pixelsPerUnit) * node.size;
  return frame;
}

bool isWhole(double value) { return value == std::trunc(value); }

// The point a side-0 steps and b side-1 steps from the centre. Whole steps
// are exact integer sums; fractional ones are computed in floating point and
// truncated.
Pixel pointAt(const NodeFrame& f, double a, double b) {
  // pointAt(f, 1, 0) is exactly centre + side0; (0.5, 0) goes through doubles and is truncated.
  if (isWhole(a) && isWhole(b)) {
    const auto ia = static_cast<std::int64_t>(a);
    const auto ib = static_cast<std::int64_t>(b);
    return {clampToInt(f.centre.x + ia * f.side0.x + ib * f.side1.x),
            clampToInt(f.centre.y + ia * f.side0.y + ib * f.side1.y)};
  }
  return {truncToInt32(f.centre.x + a * f.side0.x + b * f.side1.x),
          truncToInt32(f.centre.y + a * f.side0.y + b * f.side1.y)};
}

// Shapes too small to draw leave a zero-length line at the node's centre.
void markCentre(Surface& dc, const NodeFrame& f) {
  dc.moveTo(f.centre.x, f.centre.y);
  dc.lineTo(f.centre.x, f.centre.y);
}

void circle(Surface& dc, Pixel centre, int radius) {
  const std::int64_t r = radius;
  dc.ellipse(clampToInt(centre.x - r), clampToInt(centre.y - r), clampToInt(centre.x + r),
             clampToInt(centre.y + r));
}

void drawBody(Surface& dc, const NodeFrame& f) {
  if (f.radius >= 1.0) {
    circle(dc, f.centre, truncToInt32(f.radius));
  } else {
    markCentre(dc, f);
  }
}

// A dot of `fraction` of the body's radius at `at`, filled with `fill` or,
// without one, with the current brush.
void drawDot(Surface& dc, const NodeFrame& f, Pixel at, double fraction, std::optional<Rgb> fill) {
  // The brush is selected only with a fill and restored after, so selections and restores stay
  // paired.
  if (fill) dc.selectSolidBrush(*fill);
  const double radius = f.radius * fraction;
  if (radius >= 1.0) {
    circle(dc, at, truncToInt32(radius));
  } else {
    // A dot under one pixel marks the node's centre, not `at`.
    markCentre(dc, f);
  }
  if (fill) dc.restoreBrush();
}

void drawStroke(Surface& dc, const NodeFrame& f, const SymbolStroke& stroke) {
  const Pixel first = pointAt(f, stroke.a1, stroke.b1);
  // The three stroke types each return; no other type is handled.
  switch (stroke.type) {
    case SymbolStroke::Type::Line: {
      const Pixel second = pointAt(f, stroke.a2, stroke.b2);
      dc.moveTo(first.x, first.y);
      dc.lineTo(second.x, second.y);
      return;
    }
    case SymbolStroke::Type::OpenDot:
      drawDot(dc, f, first, stroke.fraction, std::nullopt);
      return;
    case SymbolStroke::Type::FilledDot:
      drawDot(dc, f, first, stroke.fraction, kSymbolDotColour);
      return;
  }
}

void drawLabel(Surface& dc, const NodeFrame& f, Pixel at, std::int32_t value) {
  // Without a style from valueLabelStyle no label is drawn.
  const auto style = valueLabelStyle(dc, f.pixelsPerUnit);
  if (style) dc.drawText(at.x, at.y, std::to_string(value), *style);
}

// Side i's midpoint is side 0's vector turned by i quarter turns; whole
// turns keep the point exact.
constexpr int kQuarterCos[4] = {1, 0, -1, 0};
constexpr int kQuarterSin[4] = {0, 1, 0, -1};

void drawSignalMarks(Surface& dc, const NodeFrame& f, const NodeLook& node, bool withValues) {
  for (int side = 0; side < 4; ++side) {
    // Side 1 lands at centre + side1, side 2 at centre − side0, side 3 at centre − side1.
    const Pixel at = pointAt(f, kQuarterCos[side], kQuarterSin[side]);
    const std::int32_t value = node.signal[static_cast<std::size_t>(side)];
    // A zero signal gets an open dot in the current brush; any other value a red filled one.
    drawDot(dc, f, at, kSignalDotFraction, value != 0 ? std::optional<Rgb>(kSignalColour) : std::nullopt);
    // Labels show only nonzero values, and only when DRAW_VALUES is set along with DRAW_SIGNALS.
    if (value != 0 && withValues) drawLabel(dc, f, at, value);
  }
}

void drawLook(const NodeLook& node, Surface& dc, const PictureFrame& picture, int mode) {
  const auto frame = frameOf(node, picture);
  if (!frame) return;
  if (mode & DRAW_BODIES) {
    drawBody(dc, *frame);
    for (const SymbolStroke& stroke : kindSymbol(node.kind)) drawStroke(dc, *frame, stroke);
  }
  // Signals come after the body and symbol, so within one node they sit on top.
  if (mode & DRAW_SIGNALS) drawSignalMarks(dc, *frame, node, (mode & DRAW_VALUES) != 0);
}

PictureFrame pictureOn(const Surface& dc, double centerX, double centerY, double visibleWidth,
                       double visibleHeight) {
  return {dc.windowExtent(), centerX, centerY, visibleWidth, visibleHeight};
}

// Calls f(look) for every node that may show, in drawing order.
template <typename F>
void forEachLookThatMayShow(const Network& network, const NodeCulling& culling, F f) {
  // Cells that cannot show are skipped whole; each remaining node is then checked on its own look.
  forEachNodeInCellsThatMayShow(network, culling, [&](const Node& node) {
    const NodeLook look = lookOf(node);
    if (culling.mayShow(look)) f(look);
  });
}

}  // namespace

void drawNode(const Node& node, Surface& dc, double centerX, double centerY, double visibleWidth,
              double visibleHeight, int mode) {
  const PictureFrame picture = pictureOn(dc, centerX, centerY, visibleWidth, visibleHeight);
  // A frame that cannot be drawn leaves the surface untouched.
  if (!picture.drawable()) return;
  drawLook(lookOf(node), dc, picture, mode);
}

void drawNetwork(const Network& network, Surface& dc, double centerX, double centerY, double visibleWidth,
                 double visibleHeight, int mode) {
  const PictureFrame picture = pictureOn(dc, centerX, centerY, visibleWidth, visibleHeight);
  if (!picture.drawable()) return;
  // Culling is built from the same mode, so only what that mode draws decides what may show.
  const NodeCulling culling(dc, picture, mode);
  forEachLookThatMayShow(network, culling, [&](const NodeLook& look) { drawLook(look, dc, picture, mode); });
}

void drawLooks(std::span<const NodeLook> looks, Surface& dc, double centerX, double centerY, double visibleWidth,
               double visibleHeight, int mode, std::stop_token stop) {
  const PictureFrame picture = pictureOn(dc, centerX, centerY, visibleWidth, visibleHeight);
  if (!picture.drawable()) return;
  const NodeCulling culling(dc, picture, mode);
  constexpr std::size_t kBetweenStopChecks = 1024;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // Stop is checked at looks 0, 1024, 2048 and so on, so up to 1023 more looks may be drawn
    // after a stop request.
    if (i % kBetweenStopChecks == 0 && stop.stop_requested()) return;
    if (culling.mayShow(looks[i])) drawLook(looks[i], dc, picture, mode);
  }
}

void collectLooks(const Network& network, const NodeCulling& culling, std::vector<NodeLook>& looks) {
  // Appends without clearing; capture clears the vector first.
  forEachLookThatMayShow(network, culling, [&](const NodeLook& look) { looks.push_back(look); });
}

}  // namespace vendrel
