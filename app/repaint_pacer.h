#pragma once
// Whether a refresh tick repaints a view. A picture that takes long to paint
// (a large network in full view) is repainted less often: after each paint
// the view waits at least twice as long as the paint took, so painting takes
// at most a third of the interface thread's time and the menus, the other
// views and the simulation keep their share of the processor. Quick pictures
// are repainted on every tick as before.

#include <chrono>

namespace vendrel {

class RepaintPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRestPerPaint = 2;  // rest after a paint, in multiples of its duration

  // Records a paint that ran from `start` to `end`.
  void painted(Clock::time_point start, Clock::time_point end);
  // True when a tick at `now` should repaint: always before the first paint.
  bool due(Clock::time_point now) const;

 private:
  Clock::duration lastDuration_{};
  Clock::time_point lastEnd_{};
  bool painted_ = false;
};

}  // namespace vendrel
