#pragma once
// Whether a refresh tick asks for a new picture of a view. A picture that
// takes long to make is asked for less often, so that a large network is
// held up little and its painter takes only part of a processor: after
// each picture the view rests at least twice as long as painting it took
// (painting takes at most a third of the painter's processor) and
// thirty-nine times as long as the simulation was held while the picture's
// nodes were copied (the simulation is held at most a fortieth of the
// time). Quick pictures are made on every tick.

#include <chrono>

namespace vendrel {

class RepaintPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kRestPerPainting = 2;
  static constexpr int kRestPerHold = 39;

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
