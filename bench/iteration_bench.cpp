// The iteration of generated networks: nanoseconds per node and iteration,
// for the whole iteration and for each of its four passes (wall-clock, and
// processor time of all threads), on one thread and on two, beside the floor
// (one streaming pass over as many node-sized records) and the memory that
// the network takes per node once measured, scratch of its threads included.
//
// Each family and size is one network, read once and run a few iterations
// before the first measurement; repetitions continue it, so every run
// measures the same iterations of the same network (the file benchmarks
// only read it).

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <map>

#include "bench/bench_networks.h"

namespace vendrel::bench {

namespace {

// Iterations per repetition: about the same work for every size.
std::int64_t iterationsFor(std::int64_t nodes) { return std::max<std::int64_t>(4, 2000000 / nodes); }

double floorFor(std::int64_t nodes) {
  static std::map<std::int64_t, double> floors;
  auto [it, fresh] = floors.try_emplace(nodes);
  if (fresh) it->second = floorNanosPerRecord(nodes);
  return it->second;
}

// Wall-clock and processor time (of every thread of the process) at one
// moment, in nanoseconds. Processor time says what the work cost when other
// programs share the machine.
struct Stamp {
  double wall;
  double cpu;
};

Stamp now() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  return {std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now().time_since_epoch()).count(),
          static_cast<double>(cpu.tv_sec) * 1e9 + static_cast<double>(cpu.tv_nsec)};
}

void iteration(benchmark::State& state, NetworkFamily family, unsigned threads) {
  const std::int64_t size = state.range(0);
  const double floor = floorFor(size);
  LoadedNetwork& loaded = sharedNetwork(family, size);
  Network& network = *loaded.network;
  const std::size_t heapBefore = heapInUse();
  network.setThreads(threads);
  // Every other iteration is timed whole, as iterate() runs it (on one
  // thread it damps in the logic pass rather than in a walk of its own);
  // the others call the passes one by one to time each. Both give the same
  // bits, so the network runs on just the same.
  Stamp whole{};
  Stamp passes[4] = {};
  double wholeNodeIterations = 0;
  double passNodeIterations = 0;
  bool timeWhole = true;
  for (auto _ : state) {
    const auto nodes = static_cast<double>(network.nodeCount());
    if (timeWhole) {
      const Stamp start = now();
      network.iterate();
      const Stamp end = now();
      whole.wall += end.wall - start.wall;
      whole.cpu += end.cpu - start.cpu;
      wholeNodeIterations += nodes;
    } else {
      Stamp t[5];
      t[0] = now();
      network.movePass();
      t[1] = now();
      network.forcePass();
      t[2] = now();
      network.logicPass();
      t[3] = now();
      network.latchPass();
      t[4] = now();
      for (int i = 0; i < 4; ++i) {
        passes[i].wall += t[i + 1].wall - t[i].wall;
        passes[i].cpu += t[i + 1].cpu - t[i].cpu;
      }
      passNodeIterations += nodes;
    }
    timeWhole = !timeWhole;
  }
  const char* names[4] = {"move", "force", "logic", "latch"};
  for (int i = 0; i < 4 && passNodeIterations > 0; ++i) {
    state.counters[std::string(names[i]) + "_ns"] = passes[i].wall / passNodeIterations;
    state.counters[std::string(names[i]) + "_cpu"] = passes[i].cpu / passNodeIterations;
  }
  state.counters["ns_node_iter"] = whole.wall / wholeNodeIterations;
  state.counters["cpu_node_iter"] = whole.cpu / wholeNodeIterations;
  state.counters["floor_ns"] = floor;
  state.counters["x_floor"] = whole.wall / wholeNodeIterations / floor;
  loaded.addHeapGrowth(heapBefore);
  state.counters["bytes_node"] = bytesPerNode(loaded);
  state.counters["nodes"] = static_cast<double>(network.nodeCount());
}

void floorPass(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  for (auto _ : state) state.counters["floor_ns"] = floorNanosPerRecord(size);
}

void registerAll() {
  for (const NetworkFamily family : kNetworkFamilies) {
    for (const std::int64_t size : kSizes) {
      for (const unsigned threads : {1U, 2U}) {
        const std::string name = "iteration/" + std::string(nameOf(family)) +
                                 (threads == 1 ? std::string() : "/threads:" + std::to_string(threads));
        benchmark::RegisterBenchmark(name.c_str(), iteration, family, threads)
            ->Arg(size)
            ->Iterations(iterationsFor(size))
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
  for (const std::int64_t size : kSizes) {
    benchmark::RegisterBenchmark("floor", floorPass)->Arg(size)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

const int registered = (registerAll(), 0);

}  // namespace
}  // namespace vendrel::bench
