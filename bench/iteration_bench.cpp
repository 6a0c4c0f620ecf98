// The iteration of generated networks: nanoseconds per node and iteration,
// for the whole iteration and for each of its four passes, beside the floor
// (one streaming pass over as many node-sized records) and the heap that the
// network takes per node.
//
// Each family and size is one network, read once and run a few iterations
// before the first measurement; repetitions continue it, so every run
// measures the same iterations of the same network (the file benchmarks
// only read it).

#include <benchmark/benchmark.h>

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

using Clock = std::chrono::steady_clock;

double nanos(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::nano>(to - from).count();
}

void iteration(benchmark::State& state, NetworkFamily family) {
  const std::int64_t size = state.range(0);
  const double floor = floorFor(size);
  LoadedNetwork& loaded = sharedNetwork(family, size);
  Network& network = *loaded.network;
  double passes[4] = {};
  double nodeIterations = 0;
  for (auto _ : state) {
    nodeIterations += static_cast<double>(network.nodeCount());
    const Clock::time_point t0 = Clock::now();
    network.movePass();
    const Clock::time_point t1 = Clock::now();
    network.forcePass();
    const Clock::time_point t2 = Clock::now();
    network.logicPass();
    const Clock::time_point t3 = Clock::now();
    network.latchPass();
    const Clock::time_point t4 = Clock::now();
    passes[0] += nanos(t0, t1);
    passes[1] += nanos(t1, t2);
    passes[2] += nanos(t2, t3);
    passes[3] += nanos(t3, t4);
  }
  const double total = passes[0] + passes[1] + passes[2] + passes[3];
  state.counters["ns_node_iter"] = total / nodeIterations;
  state.counters["move_ns"] = passes[0] / nodeIterations;
  state.counters["force_ns"] = passes[1] / nodeIterations;
  state.counters["logic_ns"] = passes[2] / nodeIterations;
  state.counters["latch_ns"] = passes[3] / nodeIterations;
  state.counters["floor_ns"] = floor;
  state.counters["x_floor"] = total / nodeIterations / floor;
  state.counters["bytes_node"] = loaded.bytesPerNode;
  state.counters["nodes"] = static_cast<double>(network.nodeCount());
}

void floorPass(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  for (auto _ : state) state.counters["floor_ns"] = floorNanosPerRecord(size);
}

void registerAll() {
  for (const NetworkFamily family : kNetworkFamilies) {
    for (const std::int64_t size : kSizes) {
      benchmark::RegisterBenchmark(("iteration/" + std::string(nameOf(family))).c_str(), iteration, family)
          ->Arg(size)
          ->Iterations(iterationsFor(size))
          ->Repetitions(5)
          ->ReportAggregatesOnly(true)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  for (const std::int64_t size : kSizes) {
    benchmark::RegisterBenchmark("floor", floorPass)->Arg(size)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

const int registered = (registerAll(), 0);

}  // namespace
}  // namespace vendrel::bench
