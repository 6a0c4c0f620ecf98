#pragma once
// A live "done/total, rate, time left" line on a terminal's standard error.

#include <chrono>
#include <cstdint>

namespace vendrel::cli {

class ProgressLine {
 public:
  // Draws nothing unless `enabled` and standard error is a terminal.
  ProgressLine(bool enabled, std::uint64_t total);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Cheap to call every iteration; redraws a few times a second.
  void update(std::uint64_t done) {
    if (active_ && (done & 63) == 0) maybeDraw(done);
  }
  void finish(std::uint64_t done);

 private:
  void maybeDraw(std::uint64_t done);
  void draw(std::uint64_t done);

  bool active_;
  std::uint64_t total_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace vendrel::cli
