// The benchmark program: the library's console output, and with
// --benchmark_out=FILE a CSV table of every result (bench/csv_reporter.h).

#include <benchmark/benchmark.h>

#include "bench/csv_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::ConsoleReporter console;
  vendrel::bench::CsvReporter csv;
  benchmark::RunSpecifiedBenchmarks(&console, &csv);
  benchmark::Shutdown();
  return 0;
}
