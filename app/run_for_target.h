#pragma once
// Run For: a run that stops by itself after a number of works (iterations).
// The simulation thread, having made the last of them, rests in its park
// from then on; the interface thread sees that it has and turns the rest
// into a halt. The thread never writes the pause flag itself, which stays
// the interface's alone.

#include <atomic>
#include <cstdint>

namespace vendrel {

class RunForTarget {
 public:
  // Interface thread, while the simulation is parked: `count` (at least 1)
  // more works, then stop.
  void start(std::uint32_t count) {
    left_.store(count);
    active_.store(1);
  }
  // Interface thread: the run goes on without end, or stops for good.
  void cancel() { active_.store(0); }
  bool active() const { return active_.load() != 0; }
  // True once the works are done and the run not yet stopped.
  bool reached() const { return active() && left_.load() == 0; }

  // Simulation thread, after each work.
  void worked() {
    if (!active()) return;
    if (const std::uint32_t left = left_.load(); left > 0) left_.store(left - 1);
  }

 private:
  std::atomic<std::int32_t> active_{0};
  std::atomic<std::uint32_t> left_{0};  // written by the thread only while active
};

}  // namespace vendrel
