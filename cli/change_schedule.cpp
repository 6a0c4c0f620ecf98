/*
 * Turns FILE@K arguments into changes and applies them as a run's iteration count grows. The
 * constructor sorts them by count once. applyDue then moves one cursor forward, so each change is
 * tried at most once, and a count lower than an earlier one applies nothing.
 */
#include "cli/change_schedule.h"

#include <algorithm>

#include "cli/exit_codes.h"
#include "cli/load_network.h"
#include "cli/options.h"
#include "cli/out_of_memory.h"
#include "files/change_file.h"

namespace vendrel::cli {

ScheduledChange parseScheduledChange(std::string_view argument) {
  const std::size_t at = argument.rfind('@');
  if (at == std::string_view::npos) return {std::string(argument), 0};
  const std::optional<std::uint64_t> count = parseWholeNumber(argument.substr(at + 1));
  if (!count) return {std::string(argument), 0};
  return {std::string(argument.substr(0, at)), *count};
}

ChangeSchedule::ChangeSchedule(std::vector<ScheduledChange> changes) : changes_(std::move(changes)) {
  std::stable_sort(changes_.begin(), changes_.end(),
                   [](const ScheduledChange& a, const ScheduledChange& b) { return a.at < b.at; });
}

int ChangeSchedule::applyDue(std::uint64_t count, Network& network) {
  int status = kExitOk;
  // A file that fails still moves the cursor past it, so it is never retried.
  for (; next_ < changes_.size() && changes_[next_].at <= count; ++next_) {
    nowDoing("reading " + changes_[next_].path);
    const ReadResult result = applyChangeFile(changes_[next_].path, network);
    status = worseStatus(status, reportRead(result, "applying stopped there; statements before it were applied"));
  }
  return status;
}

}  // namespace vendrel::cli
