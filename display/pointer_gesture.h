#pragma once
// What a press of the pointer's button over a view turns out to be: a click
// where it went down, when the pointer comes up again before it has gone the
// platform's drag distance, or otherwise a drag that moves the picture with
// the pointer from the moment it went down.

#include <optional>

namespace vendrel {

class PointerGesture {
 public:
  struct Point {
    int x = 0;
    int y = 0;
  };

  // `dragDistance`: how far (the sum of the moves along both axes, in
  // pixels) the pointer goes before a press becomes a drag.
  explicit PointerGesture(int dragDistance) : dragDistance_(dragDistance) {}

  void press(int x, int y);
  // The pointer at (x, y) while the button is down: how many pixels the
  // picture moves now, right and down; nothing before the press has become
  // a drag, or when the button is not down.
  std::optional<Point> move(int x, int y);
  // The button comes up: where the click was, when the press was one.
  std::optional<Point> release();

  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }

 private:
  int dragDistance_;
  bool pressed_ = false;
  bool dragging_ = false;
  Point pressedAt_;
  Point last_;  // where the picture was last moved to follow
};

}  // namespace vendrel
