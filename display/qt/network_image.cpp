/*
 * Paints a network through a NetworkPainter, which captures it into a local copy and then paints
 * that copy. drawNetworkImage wraps this in a white RGB image with a fixed resolution and
 * antialiasing.
 */
#include "display/qt/network_image.h"

#include <QPainter>

#include "display/qt/network_painter.h"

namespace vendrel {

namespace {
// QImage keeps resolution in dots per metre, rounded to whole dots.
constexpr int kDotsPerMetre = static_cast<int>(kPictureDotsPerInch / 0.0254 + 0.5);
}

void paintNetwork(QPainter& painter, const Network& network, const ViewMapping& view, int showFlags) {
  // The copy lives only for this call, so capture must run before paint, and both must run here.
  NetworkCopy copy;
  NetworkPainter picture(painter, view, showFlags, copy);
  picture.capture(network);
  picture.paint();
}

QImage drawNetworkImage(const Network& network, const ViewMapping& view, int showFlags) {
  if (view.width <= 0 || view.height <= 0) return {};
  QImage image(view.width, view.height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  // kDotsPerMetre is 96 / 0.0254 ≈ 3779.53, rounded to 3780.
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
