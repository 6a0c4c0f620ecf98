#pragma once
// Pictures drawn in the interpreter's process, as `vendrel render` draws
// them: with a Qt application of the same offscreen kind, on a thread of
// its own (made on the first picture and kept until the interpreter ends),
// one picture at a time.

#include <cstdint>

#include "display/picture_view.h"
#include "display/qt/network_picture.h"
#include "python/shared_network.h"

namespace vendrel::python {

// Draws `network` between its iterations. The image is null when memory
// ran out.
NetworkPicture drawOffscreen(SharedNetwork& network, const PictureFraming& framing);

// Ends the Qt application and its thread, if they were made (at the
// interpreter's exit).
void endOffscreenPictures();

// The pixels of `image` as rows of red, green and blue bytes, top row
// first: width * height * 3 bytes at `out`.
void copyRgb(const QImage& image, std::uint8_t* out);

}  // namespace vendrel::python
