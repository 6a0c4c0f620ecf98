/*
 * Keeps every run as it is reported and writes the table only in Finalize, since the set of
 * counter columns is known only once all runs are in.
 */
#include "bench/csv_reporter.h"

#include <ostream>
#include <set>
#include <string>

namespace vendrel::bench {

namespace {
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Quotes are doubled: a"b is written as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
}  // namespace

// Returning true lets the runs go ahead; the context is not written.
bool CsvReporter::ReportContext(const Context&) { return true; }

void CsvReporter::ReportRuns(const std::vector<Run>& runs) { runs_.insert(runs_.end(), runs.begin(), runs.end()); }

void CsvReporter::Finalize() {
  // A std::set keeps each counter name once, sorted, which fixes the column order.
  std::set<std::string> counters;
  for (const Run& run : runs_) {
    for (const auto& [name, counter] : run.counters) counters.insert(name);
  }
  std::ostream& out = GetOutputStream();
  out << "name,iterations,real_time,cpu_time,time_unit,error";
  for (const std::string& name : counters) out << ',' << name;
  out << '\n';
  for (const Run& run : runs_) {
    out << quoted(run.benchmark_name()) << ',' << run.iterations << ',' << run.GetAdjustedRealTime() << ','
        << run.GetAdjustedCPUTime() << ',' << benchmark::GetTimeUnitString(run.time_unit) << ','
        << (run.error_occurred ? quoted(run.error_message) : "");
    for (const std::string& name : counters) {
      out << ',';
      // A run without this counter leaves its cell empty.
      if (const auto it = run.counters.find(name); it != run.counters.end()) out << it->second.value;
    }
    out << '\n';
  }
  out.flush();
}

}  // namespace vendrel::bench
