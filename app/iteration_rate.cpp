#include "app/iteration_rate.h"

namespace vendrel {

namespace {
constexpr auto kWindow = std::chrono::seconds(1);
}

void IterationRate::sample(std::uint32_t count, Clock::time_point when) {
  samples_.push_back({count, when});
  // Keep the newest sample that is at least a window old, as the base.
  while (samples_.size() > 2 && when - samples_[1].when >= kWindow) samples_.pop_front();
}

double IterationRate::perSecond() const {
  if (samples_.size() < 2) return 0.0;
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const std::chrono::duration<double> span = last.when - first.when;
  if (span.count() <= 0.0) return 0.0;
  const std::uint32_t done = last.count - first.count;  // modulo 2^32, as the counter runs
  return static_cast<double>(done) / span.count();
}

}  // namespace vendrel
