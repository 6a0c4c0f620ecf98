/*
 * Frames a network's picture, draws it through the same image path a view uses, and encodes images
 * as PNG into memory.
 */
#include "display/qt/network_picture.h"

#include <QBuffer>

#include "display/qt/network_image.h"

namespace vendrel {

NetworkPicture drawPicture(const Network& network, const PictureFraming& framing) {
  const ViewMapping view = pictureView(network, framing);
  return {view, drawNetworkImage(network, view, framing.showFlags)};
}

std::optional<QByteArray> encodePng(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A failed save gives nullopt, never a partial array.
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return png;
}

}  // namespace vendrel
