/*
 * Frames the whole network by default, then lets an explicit centre or scale from the caller
 * replace either part on its own.
 */
#include "display/picture_view.h"

#include "display/framing.h"

namespace vendrel {

ViewMapping pictureView(const Network& network, const PictureFraming& framing) {
  ViewMapping view = frameBounds(networkBounds(network), framing.width, framing.height);
  if (framing.center) {
    view.centerX = framing.center->x;
    view.centerY = framing.center->y;
  }
  if (framing.scale) view.scale = *framing.scale;
  return view;
}

}  // namespace vendrel
