#include "app/repaint_pacer.h"

#include <algorithm>

namespace vendrel {

void RepaintPacer::painted(Clock::duration held, Clock::duration painting, Clock::time_point end) {
  // A clock that went back gives no negative rest.
  held = std::max(held, Clock::duration::zero());
  painting = std::max(painting, Clock::duration::zero());
  rest_ = std::max(kRestPerPainting * painting, kRestPerHold * held);
  lastEnd_ = end;
  painted_ = true;
}

bool RepaintPacer::due(Clock::time_point now) const { return !painted_ || now - lastEnd_ >= rest_; }

}  // namespace vendrel
