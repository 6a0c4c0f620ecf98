#pragma once
// Iterations per second of a document, from the iteration counts the shell
// reads on its refresh ticks.

#include <chrono>
#include <cstdint>
#include <deque>

namespace vendrel {

class IterationRate {
 public:
  using Clock = std::chrono::steady_clock;

  // Records the count seen at `when` (times never go backwards).
  void sample(std::uint32_t count, Clock::time_point when);
  // Iterations per second over about the last second of samples; 0 until
  // two samples lie apart. The counter wraps at 2^32 like the network's.
  double perSecond() const;
  std::uint32_t lastCount() const { return samples_.empty() ? 0 : samples_.back().count; }

 private:
  struct Sample {
    std::uint32_t count;
    Clock::time_point when;
  };
  std::deque<Sample> samples_;
};

}  // namespace vendrel
