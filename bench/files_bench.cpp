// Saving and reading: dumps written and read back, and input scripts written
// and read, in MB/s of file, beside reading the same file's bytes and
// nothing more.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "bench/bench_networks.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/script_writer.h"

namespace vendrel::bench {

namespace {

constexpr std::int64_t kFileNodes = 1000000;
constexpr NetworkFamily kFileFamily = NetworkFamily::Mixed;

// The dump that the read and byte benchmarks use lives here, apart from the file dumpWrite keeps
// overwriting, so timing writes never changes what the reads take in.
std::string dumpPath() { return scratchDirectory() + "/mixed-1000000.dmp"; }

// The lambda runs on the first call only; if it throws, the static is left uninitialised and the
// next call tries the write again.
const std::string& dumpFile() {
  static const std::string path = [] {
    const WriteResult written = writeDumpFile(*sharedNetwork(kFileFamily, kFileNodes).network, dumpPath());
    if (!written.ok) throw std::runtime_error(written.describe());
    return dumpPath();
  }();
  return path;
}

// std::filesystem::file_size throws if the file is missing, so callers use it only after the file
// has been written.
std::int64_t fileBytes(const std::string& path) {
  return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Each iteration overwrites the same file, so the bytes counted are iterations times the size of
// the last write; with Iterations(1) that is one file.
void dumpWrite(benchmark::State& state) {
  const Network& network = *sharedNetwork(kFileFamily, kFileNodes).network;
  const std::string path = scratchDirectory() + "/written.dmp";
  for (auto _ : state) {
    const WriteResult written = writeDumpFile(network, path);
    if (!written.ok) state.SkipWithError(written.describe().c_str());
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// The network has run a few iterations: writing it as a script finds much
// that a script cannot hold, as a running network would.
void scriptWrite(benchmark::State& state) {
  const Network& network = *sharedNetwork(kFileFamily, kFileNodes).network;
  const std::string path = scratchDirectory() + "/written.inp";
  for (auto _ : state) {
    const ScriptWriteResult written = writeScriptFile(network, path);
    if (!written.written.ok) state.SkipWithError(written.written.describe().c_str());
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// Allocation happens before the start stamp and teardown happens inside the pause, so the manual
// time set here covers readDumpFile alone.
void dumpRead(benchmark::State& state) {
  const std::string& path = dumpFile();
  for (auto _ : state) {
    // A fresh network each iteration means every read starts from empty, never adding to what a
    // previous read left.
    auto network = std::make_unique<Network>();
    const Clock::time_point start = Clock::now();
    const ReadResult read = readDumpFile(path, *network);
    state.SetIterationTime(seconds(start, Clock::now()));
    if (!read.complete()) state.SkipWithError(read.describe().c_str());
    state.PauseTiming();
    // Freeing here, paused, keeps the destructor of a million-node network out of both manual and
    // automatic time.
    network.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// Same shape as dumpRead, on the input script that the shared helper provides for the same family
// and size.
void scriptRead(benchmark::State& state) {
  const std::string& path = scriptFile(kFileFamily, kFileNodes);
  for (auto _ : state) {
    auto network = std::make_unique<Network>();
    const Clock::time_point start = Clock::now();
    const ReadResult read = readInputFile(path, *network);
    state.SetIterationTime(seconds(start, Clock::now()));
    if (!read.complete()) state.SkipWithError(read.describe().c_str());
    state.PauseTiming();
    network.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// The bytes of a file into memory in one piece, and nothing more: what any
// reader of the whole file has to pay.
void readBytes(benchmark::State& state, const std::string& (*file)()) {
  const std::string& path = file();
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(fileBytes(path)), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

// readBytes takes a function with no arguments, and scriptFile needs two, so this fixes them.
const std::string& mixedScript() { return scriptFile(kFileFamily, kFileNodes); }

// Each benchmark runs one iteration per repetition, five times, and reports only the aggregates;
// reads use the manual time their loops set, while the rest use real time.
void registerAll() {
  benchmark::RegisterBenchmark("files/dump_write/mixed/1000000", dumpWrite)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("files/dump_read/mixed/1000000", dumpRead)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("files/dump_bytes/mixed/1000000", readBytes, dumpFile)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("files/script_write/mixed/1000000", scriptWrite)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("files/script_read/mixed/1000000", scriptRead)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("files/script_bytes/mixed/1000000", readBytes, mixedScript)
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Initialising this constant calls registerAll during static initialisation, so the benchmarks are
// registered before main runs them.
const int registered = (registerAll(), 0);

}  // namespace
}  // namespace vendrel::bench
