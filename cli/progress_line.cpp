/*
 * Draws a progress line on standard error that each redraw overwrites with a carriage return.
 * Redraws come at most once per 200 ms, and when the line is active the destructor ends it with a
 * newline.
 */
#include "cli/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace vendrel::cli {

using Clock = std::chrono::steady_clock;

ProgressLine::ProgressLine(bool enabled, std::uint64_t total)
    : active_(enabled && isatty(STDERR_FILENO) == 1), total_(total), start_(Clock::now()), lastDraw_(start_) {}

ProgressLine::~ProgressLine() {
  if (active_) std::fputc('\n', stderr);
}

void ProgressLine::maybeDraw(std::uint64_t done) {
  const auto now = Clock::now();
  // Calls that come within 200 ms of the last drawing return without drawing, so the line is
  // redrawn at most five times a second.
  if (now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  draw(done);
}

void ProgressLine::finish(std::uint64_t done) {
  if (active_) draw(done);
}

void ProgressLine::draw(std::uint64_t done) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  // Time left is the remaining iterations divided by the rate so far: 3000 of 10000 done in 2 s
  // gives 1500 it/s and about 4.7 s left.
  const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0.0;
  // The trailing blanks cover the tail of a longer earlier line, because \r moves back without
  // clearing.
  std::fprintf(stderr, "\r%llu/%llu iterations  %.0f it/s  %.0f s left   ",
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_), rate, left);
  std::fflush(stderr);
}

}  // namespace vendrel::cli
