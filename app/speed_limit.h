#pragma once
// A cap on how many iterations a running simulation makes per second, so
// that a small network can be watched as it goes. An iteration may begin
// only a whole period (one second divided by the limit, rounded up to the
// nanosecond) after the previous one ended: iterations end at least a
// period apart, and no second of the clock holds more than the limit of
// them. Full speed (0) never holds the simulation. Results are the same at
// every speed; only the time between iterations changes.
//
// The shell sets the limit; the simulation thread notes the end of each
// iteration and asks, while it rests between iterations, until when it
// must wait.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/command_ids.h"

namespace vendrel {

class SpeedLimit {
 public:
  using Clock = std::chrono::steady_clock;

  // The limits the desktop program offers, iterations per second; 0 is full
  // speed.
  static constexpr std::array<std::int32_t, 8> kChoices = {0, 1, 2, 5, 10, 30, 100, 1000};
  static_assert(kChoices.size() <= kSpeedCommandCount, "each choice has a command id");

  // Interface thread. A negative limit counts as full speed.
  void set(std::int32_t perSecond) { perSecond_.store(perSecond > 0 ? perSecond : 0); }
  std::int32_t get() const { return perSecond_.load(); }
  bool limited() const { return get() > 0; }

  // Simulation thread: an iteration ended at `end`.
  void iterated(Clock::time_point end);
  // Simulation thread: the time until which the next iteration must wait,
  // seen at `now`; nothing when it may begin at once.
  std::optional<Clock::time_point> heldUntil(Clock::time_point now) const;

 private:
  std::atomic<std::int32_t> perSecond_{0};
  std::optional<Clock::time_point> lastEnd_;  // the simulation thread's alone
};

// "Full speed", or "10 per second".
std::string speedLimitText(std::int32_t perSecond);

}  // namespace vendrel
