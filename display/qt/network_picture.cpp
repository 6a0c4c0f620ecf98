#include "display/qt/network_picture.h"

#include <QBuffer>

#include "display/qt/network_image.h"

namespace vendrel {

NetworkPicture drawPicture(const Network& network, const PictureSpec& spec) {
  const ViewMapping view = pictureView(network, spec);
  return {view, drawNetworkImage(network, view, spec.showFlags)};
}

std::optional<QByteArray> encodePng(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return png;
}

}  // namespace vendrel
