#pragma once
// A picture of a network as a view shows it, drawn into an image or onto
// any painter (a window's buffer, a printer).

#include <QImage>
#include <QPainter>

#include "display/draw_mode.h"
#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

// Resolution given to pictures, so that label sizes do not depend on the
// screen of the machine that draws them.
inline constexpr int kPictureDotsPerInch = 96;

// Draws `network` on `painter`, whose client area is view.width x
// view.height device pixels from its origin: all bodies first, then the
// marks that `showFlags` asks for. Leaves the background alone. (A
// NetworkPainter, which this uses, gives the same picture in two steps, for
// a network that must not be held still while it is painted.)
void paintNetwork(QPainter& painter, const Network& network, const ViewMapping& view, int showFlags);

// Paints `network` on a white image of view.width x view.height pixels: all
// bodies first, then the marks that `showFlags` (DRAW_SIGNALS, DRAW_VALUES)
// asks for. Returns a null image when the size is not positive or the image
// cannot be allocated. Text needs a QGuiApplication.
QImage drawNetworkImage(const Network& network, const ViewMapping& view, int showFlags);

}  // namespace vendrel
