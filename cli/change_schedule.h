#pragma once
// Change files given to `vendrel run` as FILE[@K], each applied once when the
// run reaches iteration count K (before that iteration runs; K = N means
// after the last one). Files due at the same count apply in the order given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network.h"

namespace vendrel::cli {

struct ScheduledChange {
  std::string path;
  std::uint64_t at = 0;
};

// Splits FILE@K at the last '@' when all that follows it is a whole number;
// otherwise the whole argument is the file name and K is 0.
ScheduledChange parseScheduledChange(std::string_view argument);

class ChangeSchedule {
 public:
  explicit ChangeSchedule(std::vector<ScheduledChange> changes);

  const std::vector<ScheduledChange>& changes() const { return changes_; }

  // Whether a change not applied yet is due at `count`.
  bool hasDue(std::uint64_t count) const { return next_ < changes_.size() && changes_[next_].at <= count; }

  // Applies every change due at `count` that has not been applied yet,
  // reporting problems on standard error; returns the worst exit status.
  int applyDue(std::uint64_t count, Network& network);

 private:
  std::vector<ScheduledChange> changes_;  // ordered by `at`, then as given
  std::size_t next_ = 0;
};

}  // namespace vendrel::cli
