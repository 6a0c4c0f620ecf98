#include "display/qt/network_image.h"

#include <QPainter>

#include "display/qt/qt_surface.h"
#include "display/renderer.h"

namespace vendrel {

namespace {
// QImage keeps resolution in dots per metre, rounded to whole dots.
constexpr int kDotsPerMetre = static_cast<int>(kPictureDotsPerInch / 0.0254 + 0.5);
}

void paintNetwork(QPainter& painter, const Network& network, const ViewMapping& view, int showFlags) {
  QtSurface surface(painter, {view.width, view.height});
  const double visibleWidth = view.visibleWidth();
  const double visibleHeight = view.visibleHeight();
  drawNetwork(network, surface, view.centerX, view.centerY, visibleWidth, visibleHeight, DRAW_BODIES);
  if (showFlags & (DRAW_SIGNALS | DRAW_VALUES)) {
    drawNetwork(network, surface, view.centerX, view.centerY, visibleWidth, visibleHeight, showFlags);
  }
}

QImage drawNetworkImage(const Network& network, const ViewMapping& view, int showFlags) {
  if (view.width <= 0 || view.height <= 0) return {};
  QImage image(view.width, view.height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintNetwork(painter, network, view, showFlags);
  return image;
}

}  // namespace vendrel
