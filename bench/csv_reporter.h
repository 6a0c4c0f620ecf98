#pragma once
// Results as one CSV table whose columns are every counter that any
// benchmark reported (a cell stays empty where a benchmark has no such
// counter): the library's own CSV writer wants the same counters in every
// row.

#include <benchmark/benchmark.h>

#include <vector>

namespace vendrel::bench {

class CsvReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<Run> runs_;
};

}  // namespace vendrel::bench
