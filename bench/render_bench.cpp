// Drawing: networks of 100k and 1M nodes painted into an offscreen image of
// a full-HD window with signals and values shown, with every node in view,
// and 100k zoomed in on a small part around its middle; and the copy
// that a paint holds the simulation for, of 100k and 1M nodes in view and of
// a small part of 1M nodes.

#include <benchmark/benchmark.h>

#include <QPainter>

#include "bench/bench_networks.h"
#include "display/draw_mode.h"
#include "display/framing.h"
#include "display/qt/network_image.h"
#include "display/qt/network_painter.h"
#include "display/qt/offscreen_gui.h"

namespace vendrel::bench {

namespace {

constexpr std::int64_t kDrawnNodes = 100000;

// How much closer than the whole network the zoomed view is, per axis.
constexpr double kZoomIn = 20.0;

void render(benchmark::State& state, std::int64_t nodes, bool zoomed) {
  static OffscreenGui gui;
  const Network& network = *sharedNetwork(NetworkFamily::Mixed, nodes).network;
  ViewMapping view = frameBounds(networkBounds(network), 1920, 1080);
  if (zoomed) view.scale /= kZoomIn;
  for (auto _ : state) {
    const QImage image = drawNetworkImage(network, view, DRAW_SIGNALS | DRAW_VALUES);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["nodes"] = static_cast<double>(network.nodeCount());
}

// What the desktop program holds the simulation for while it paints: copying
// out the nodes that can show, with every node in view or zoomed in.
void capture(benchmark::State& state, std::int64_t nodes, bool zoomed) {
  static OffscreenGui gui;
  const Network& network = *sharedNetwork(NetworkFamily::Mixed, nodes).network;
  ViewMapping view = frameBounds(networkBounds(network), 1920, 1080);
  if (zoomed) view.scale /= kZoomIn;
  QImage image(view.width, view.height, QImage::Format_RGB32);
  QPainter painter(&image);
  NetworkCopy copy;
  NetworkPainter picture(painter, view, DRAW_SIGNALS | DRAW_VALUES, copy);
  for (auto _ : state) {
    picture.capture(network);
    benchmark::DoNotOptimize(copy.looks.data());
  }
  // Nodes copied, or, zoomed out so far that every node is a dot, pixels.
  state.counters["nodes"] = static_cast<double>(copy.dotsOnly ? copy.marks.count() : copy.looks.size());
}

void registerRender(const char* name, std::int64_t nodes, bool zoomed) {
  benchmark::RegisterBenchmark(name, [nodes, zoomed](benchmark::State& state) { render(state, nodes, zoomed); })
      ->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void registerCapture(const char* name, std::int64_t nodes, bool zoomed) {
  benchmark::RegisterBenchmark(name, [nodes, zoomed](benchmark::State& state) { capture(state, nodes, zoomed); })
      ->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}

const int registered = (registerRender("render/mixed/100000", kDrawnNodes, false),
                        registerRender("render/mixed/100000/zoomed", kDrawnNodes, true),
                        registerRender("render/mixed/1000000", 1000000, false),
                        registerCapture("render/mixed/100000/capture", kDrawnNodes, false),
                        registerCapture("render/mixed/1000000/capture", 1000000, false),
                        registerCapture("render/mixed/1000000/capture/zoomed", 1000000, true), 0);

}  // namespace
}  // namespace vendrel::bench
