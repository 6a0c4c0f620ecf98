#include "display/picture_view.h"

#include "display/framing.h"

namespace vendrel {

ViewMapping pictureView(const Network& network, const PictureSpec& spec) {
  ViewMapping view = frameBounds(networkBounds(network), spec.width, spec.height);
  if (spec.center) {
    view.centerX = spec.center->x;
    view.centerY = spec.center->y;
  }
  if (spec.scale) view.scale = *spec.scale;
  return view;
}

}  // namespace vendrel
