#include "display/qt/network_painter.h"

#include "display/draw_mode.h"
#include "display/renderer.h"

namespace vendrel {

NetworkPainter::NetworkPainter(QPainter& painter, const ViewMapping& view, int showFlags,
                               std::vector<NodeLook>& looks)
    : surface_(painter, {view.width, view.height}), view_(view), showFlags_(showFlags), looks_(looks) {}

void NetworkPainter::capture(const Network& network) {
  looks_.clear();
  const PictureFrame frame{surface_.windowExtent(), view_.centerX, view_.centerY, view_.visibleWidth(),
                           view_.visibleHeight()};
  // Whatever either pass below can show.
  collectLooks(network, NodeCulling(surface_, frame, DRAW_BODIES | showFlags_), looks_);
}

void NetworkPainter::paint() {
  const double visibleWidth = view_.visibleWidth();
  const double visibleHeight = view_.visibleHeight();
  drawLooks(looks_, surface_, view_.centerX, view_.centerY, visibleWidth, visibleHeight, DRAW_BODIES);
  if (showFlags_ & (DRAW_SIGNALS | DRAW_VALUES)) {
    drawLooks(looks_, surface_, view_.centerX, view_.centerY, visibleWidth, visibleHeight, showFlags_);
  }
}

}  // namespace vendrel
