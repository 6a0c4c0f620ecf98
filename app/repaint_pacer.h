#pragma once
// Whether a refresh tick repaints a view. A picture that takes long to make
// is repainted less often, so that a large network neither holds its
// simulation for long nor keeps the interface thread busy: after each paint
// the view rests at least twice as long as the painting took (painting takes
// at most a third of the interface thread's time, and the menus, the other
// views and the simulation keep their share of the processor) and nineteen
// times as long as the simulation was held while the picture's nodes were
// copied (the simulation is held at most a twentieth of the time). Quick
// pictures are repainted on every tick.

#include <chrono>

namespace vendrel {

class RepaintPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRestPerPainting = 2;
  static constexpr int kRestPerHold = 19;

  // Records a picture whose nodes were copied in `held` (the simulation
  // waiting meanwhile) and painted in `painting`, finished at `end`.
  void painted(Clock::duration held, Clock::duration painting, Clock::time_point end);
  // True when a tick at `now` should repaint: always before the first paint.
  bool due(Clock::time_point now) const;

 private:
  Clock::duration rest_{};
  Clock::time_point lastEnd_{};
  bool painted_ = false;
};

}  // namespace vendrel
