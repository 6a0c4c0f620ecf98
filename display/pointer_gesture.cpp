/*
 * Tracks one press at a time. A move stays silent until the pointer has gone dragDistance along
 * both axes together, and a release reports a click only if no drag began.
 */
#include "display/pointer_gesture.h"

#include <cstdlib>

namespace vendrel {

void PointerGesture::press(int x, int y) {
  pressed_ = true;
  dragging_ = false;
  pressedAt_ = {x, y};
  last_ = pressedAt_;
}

std::optional<PointerGesture::Point> PointerGesture::move(int x, int y) {
  if (!pressed_) return std::nullopt;
  if (!dragging_) {
    const int travelled = std::abs(x - pressedAt_.x) + std::abs(y - pressedAt_.y);
    if (travelled < dragDistance_) return std::nullopt;
    dragging_ = true;  // the picture catches up with the whole way from the press
  }
  // The first drag step counts from the press: with a press at (10, 10) and a distance of 4, a
  // move to (13, 12) travels 5 and returns (3, 2).
  const Point step{x - last_.x, y - last_.y};
  last_ = {x, y};
  return step;
}

std::optional<PointerGesture::Point> PointerGesture::release() {
  const bool click = pressed_ && !dragging_;
  pressed_ = false;
  dragging_ = false;
  if (!click) return std::nullopt;
  return pressedAt_;
}

}  // namespace vendrel
