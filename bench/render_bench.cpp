// Drawing: a network of 100k nodes, every one of them in view, painted into
// an offscreen image of a full-HD window with signals and values shown.

#include <benchmark/benchmark.h>

#include "bench/bench_networks.h"
#include "display/draw_mode.h"
#include "display/framing.h"
#include "display/qt/network_image.h"
#include "display/qt/offscreen_gui.h"

namespace vendrel::bench {

namespace {

constexpr std::int64_t kDrawnNodes = 100000;

void render(benchmark::State& state) {
  static OffscreenGui gui;
  const Network& network = *sharedNetwork(NetworkFamily::Mixed, kDrawnNodes).network;
  const ViewMapping view = frameBounds(networkBounds(network), 1920, 1080);
  for (auto _ : state) {
    const QImage image = drawNetworkImage(network, view, DRAW_SIGNALS | DRAW_VALUES);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["nodes"] = static_cast<double>(network.nodeCount());
}

const int registered =
    (benchmark::RegisterBenchmark("render/mixed/100000", render)
         ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime(),
     0);

}  // namespace
}  // namespace vendrel::bench
