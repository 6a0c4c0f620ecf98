/*
 * Copies what of a network can show into the NetworkCopy passed in, then paints that copy on a
 * QtSurface over the caller's painter. capture must run before paint, because paint reads only the
 * copy.
 */
#include "display/qt/network_painter.h"

#include "display/draw_mode.h"
#include "display/node_culling.h"
#include "display/renderer.h"

namespace vendrel {

NetworkPainter::NetworkPainter(QPainter& painter, const ViewMapping& view, int showFlags, NetworkCopy& copy)
    : surface_(painter, {view.width, view.height}), view_(view), showFlags_(showFlags), copy_(copy) {}

void NetworkPainter::capture(const Network& network) {
  // Cleared here because collectLooks only appends, so a reused copy would otherwise keep the last
  // picture's nodes.
  copy_.looks.clear();
  const PictureFrame frame{surface_.windowExtent(), view_.centerX, view_.centerY, view_.visibleWidth(),
                           view_.visibleHeight()};
  // Whatever either pass below can show.
  const NodeCulling culling(surface_, frame, DRAW_BODIES | showFlags_);
  copy_.dotsOnly = copy_.marks.collect(network, culling);
  if (!copy_.dotsOnly) collectLooks(network, culling, copy_.looks);
}

void NetworkPainter::paint(std::stop_token stop) {
  if (copy_.dotsOnly) {
    // Bodies and signal dots alike leave the same marks.
    copy_.marks.draw(surface_, stop);
    return;
  }
  const double visibleWidth = view_.visibleWidth();
  const double visibleHeight = view_.visibleHeight();
  // Every body is drawn before any signal mark, so no neighbour's body is painted over a dot or
  // label.
  drawLooks(copy_.looks, surface_, view_.centerX, view_.centerY, visibleWidth, visibleHeight, DRAW_BODIES, stop);
  if (showFlags_ & (DRAW_SIGNALS | DRAW_VALUES)) {
    drawLooks(copy_.looks, surface_, view_.centerX, view_.centerY, visibleWidth, visibleHeight, showFlags_, stop);
  }
}

}  // namespace vendrel
