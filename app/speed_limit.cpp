#include "app/speed_limit.h"

namespace vendrel {

namespace {

// Rounded up, so that a second never holds more than `perSecond` periods.
std::chrono::nanoseconds periodOf(std::int32_t perSecond) {
  constexpr std::int64_t kSecond = 1'000'000'000;
  return std::chrono::nanoseconds((kSecond + perSecond - 1) / perSecond);
}

}  // namespace

void SpeedLimit::iterated(Clock::time_point end) {
  // At full speed the clock is not read: a limit set later holds from the
  // iteration after its first.
  if (limited()) {
    lastEnd_ = end;
  } else {
    lastEnd_.reset();
  }
}

std::optional<SpeedLimit::Clock::time_point> SpeedLimit::heldUntil(Clock::time_point now) const {
  const std::int32_t perSecond = get();
  if (perSecond <= 0 || !lastEnd_) return std::nullopt;
  const Clock::time_point due = *lastEnd_ + periodOf(perSecond);
  if (now >= due) return std::nullopt;
  return due;
}

std::string speedLimitText(std::int32_t perSecond) {
  if (perSecond <= 0) return "Full speed";
  return std::to_string(perSecond) + " per second";
}

}  // namespace vendrel
