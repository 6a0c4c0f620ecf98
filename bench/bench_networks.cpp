/*
 * Writes generated network scripts into a temporary directory, reads and warms them up, measures
 * the heap they take through malloc's counters, and times a plain memory-streaming pass as a floor
 * for per-node costs. scriptFile and sharedNetwork keep function-local maps keyed by family and
 * node count, so a script is written, and a shared network read, at most once per process.
 * sharedNetwork reads through loadScript, which reads through scriptFile. bytesPerNode adds the
 * recorded heap growth to the network's store bytes.
 */
#include "bench/bench_networks.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "files/input_file.h"

namespace vendrel::bench {

namespace {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vendrel-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string; a
    // failure throws before any benchmark runs.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ec;
    // The error_code overload keeps removal failures from throwing out of a destructor during
    // static destruction.
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

const std::string& scratchDirectory() {
  // Made on first call and destroyed, with its directory, at program exit.
  static const ScratchDirectory directory;
  return directory.path();
}

const std::string& scriptFile(NetworkFamily family, std::int64_t nodes) {
  static std::map<std::pair<NetworkFamily, std::int64_t>, std::string> files;
  // try_emplace adds an empty path only for a new key; fresh then says the script has yet to be
  // written.
  auto [it, fresh] = files.try_emplace({family, nodes});
  if (fresh) {
    it->second = scratchDirectory() + "/" + std::string(nameOf(family)) + "-" + std::to_string(nodes) + ".inp";
    std::ofstream out(it->second, std::ios::binary);
    writeGeneratedNetwork(family, static_cast<std::uint64_t>(nodes), kSeed, out);
    if (!out) throw std::runtime_error("cannot write " + it->second);
  }
  return it->second;
}

// Blocks the allocator maps on their own (the node store's, for one) count
// as well as the heap proper.
std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

LoadedNetwork loadScript(NetworkFamily family, std::int64_t nodes, int warmUp) {
  const std::string& path = scriptFile(family, nodes);
  // Hands free heap memory back to the system before the baseline is taken.
  malloc_trim(0);
  LoadedNetwork loaded;
  const std::size_t heapBefore = heapInUse();
  loaded.network = std::make_unique<Network>();
  const ReadResult read = readInputFile(path, *loaded.network);
  if (!read.complete()) throw std::runtime_error(read.describe());
  for (int i = 0; i < warmUp; ++i) loaded.network->iterate();
  // Taken after the loop, so the growth covers both the reading and the warm-up iterations.
  loaded.addHeapGrowth(heapBefore);
  return loaded;
}

void LoadedNetwork::addHeapGrowth(std::size_t heapBefore) {
  // Signed subtraction: a heap that shrank gives a negative step instead of a wrapped huge one.
  heapBytes += static_cast<std::ptrdiff_t>(heapInUse()) - static_cast<std::ptrdiff_t>(heapBefore);
}

double bytesPerNode(const LoadedNetwork& loaded) {
  const auto heap = static_cast<double>(loaded.heapBytes);
  const double stores = static_cast<double>(loaded.network->storeBytes());
  // With 48,000,000 heap bytes, 16,000,000 store bytes and 1,000,000 nodes this gives 64 bytes per
  // node.
  return (heap + stores) / static_cast<double>(loaded.network->nodeCount());
}

LoadedNetwork& sharedNetwork(NetworkFamily family, std::int64_t nodes) {
  static std::map<std::pair<NetworkFamily, std::int64_t>, LoadedNetwork> networks;
  auto [it, fresh] = networks.try_emplace({family, nodes});
  // Only the first request for a key reads the network; later callers share the same object and
  // whatever it has since run.
  if (fresh) it->second = loadScript(family, nodes, kWarmUp);
  return it->second;
}

namespace {
// A record of the size of a node, as 64-bit words.
struct Record {
  // The node's size in whole 64-bit words, rounded down.
  std::uint64_t words[sizeof(Node) / sizeof(std::uint64_t)];
};
}  // namespace

double floorNanosPerRecord(std::int64_t records) {
  std::vector<Record> data(static_cast<std::size_t>(records));
  // Writing every record before timing makes the first pass touch memory that is already in use.
  for (std::size_t i = 0; i < data.size(); ++i) std::fill(std::begin(data[i].words), std::end(data[i].words), i);
  std::vector<double> times;
  for (int pass = 0; pass < 5; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    for (Record& r : data) {
      for (std::uint64_t& w : r.words) w += 1;
    }
    benchmark::ClobberMemory();
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(records));
  }
  benchmark::DoNotOptimize(data.data());
  benchmark::ClobberMemory();
  // nth_element puts the third smallest of the five times at index 2, the median.
  std::nth_element(times.begin(), times.begin() + 2, times.end());
  return times[2];
}

}  // namespace vendrel::bench
