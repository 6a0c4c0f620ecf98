#pragma once
// The picture of a network that `vendrel render` writes and the Python
// module hands back, drawn as a window shows it, and its PNG encoding: one
// path for both, so that they give the same pixels.
//
// Text needs a QGuiApplication (display/qt/offscreen_gui.h) while a picture
// is drawn.

#include <QByteArray>
#include <QImage>
#include <optional>

#include "display/picture_view.h"

namespace vendrel {

struct NetworkPicture {
  ViewMapping view;
  QImage image;  // null when there was no memory for it
};

NetworkPicture drawPicture(const Network& network, const PictureFraming& framing);

// The PNG file of `image`; nullopt when it could not be encoded.
std::optional<QByteArray> encodePng(const QImage& image);

}  // namespace vendrel
