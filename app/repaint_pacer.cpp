#include "app/repaint_pacer.h"

namespace vendrel {

void RepaintPacer::painted(Clock::time_point start, Clock::time_point end) {
  lastDuration_ = end > start ? end - start : Clock::duration::zero();
  lastEnd_ = end;
  painted_ = true;
}

bool RepaintPacer::due(Clock::time_point now) const {
  return !painted_ || now - lastEnd_ >= kRestPerPaint * lastDuration_;
}

}  // namespace vendrel
