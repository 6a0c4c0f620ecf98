// The benchmark program: the library's console output, and with
// --benchmark_out=FILE a CSV table of every result (bench/csv_reporter.h).

#include <benchmark/benchmark.h>

#include <string_view>

#include "bench/csv_reporter.h"

int main(int argc, char** argv) {
  bool toFile = false;
  for (int i = 1; i < argc; ++i) toFile = toFile || std::string_view(argv[i]).starts_with("--benchmark_out=");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::ConsoleReporter console;
  vendrel::bench::CsvReporter csv;
  benchmark::RunSpecifiedBenchmarks(&console, toFile ? &csv : nullptr);
  benchmark::Shutdown();
  return 0;
}
