#include "python/offscreen_pictures.h"

#include <memory>
#include <mutex>

#include "display/qt/offscreen_gui.h"

namespace vendrel::python {

namespace {

// The process has one Qt application, whichever thread draws: it and the
// drawing are kept to one picture at a time.
struct Offscreen {
  std::mutex mutex;
  std::unique_ptr<OffscreenGui> gui;
};

Offscreen& offscreen() {
  static Offscreen state;
  return state;
}

}  // namespace

NetworkPicture drawOffscreen(SharedNetwork& network, const PictureSpec& spec) {
  Offscreen& state = offscreen();
  const std::lock_guard lock(state.mutex);
  if (!state.gui) state.gui = std::make_unique<OffscreenGui>();
  SharedNetwork::Turn turn = network.turn();
  return drawPicture(turn.network(), spec);
}

void endOffscreenPictures() {
  Offscreen& state = offscreen();
  const std::lock_guard lock(state.mutex);
  state.gui.reset();
}

void copyRgb(const QImage& image, std::uint8_t* out) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);  // no copy when it is one already
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      *out++ = static_cast<std::uint8_t>(qRed(row[x]));
      *out++ = static_cast<std::uint8_t>(qGreen(row[x]));
      *out++ = static_cast<std::uint8_t>(qBlue(row[x]));
    }
  }
}

}  // namespace vendrel::python
