// How fast a network runs with a view open: iterations per second of a
// running document with no view, then with one view of the desktop program
// repainting on its refresh timer, showing the whole network and zoomed in on
// a small part of it. Each measurement opens the network afresh, lets it run
// for the warm-up time and then counts the iterations of the measured time;
// the modes take turns, round after round. Printed are the median rates and,
// as the share of the rate without a view, the median of each round's ratio.
//
//   view_rate [--family mixed] [--nodes 100000] [--seconds 8] [--warmup 2] [--rounds 3]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/vendrelapp_doc.h"
#include "bench/desktop_session.h"
#include "files/network_generator.h"

namespace vendrel::bench {
namespace {

struct Settings : RunOptions {
  Settings() : RunOptions{NetworkFamily::Mixed, 100000, 8, 2} {}
  int rounds = 3;
};

enum class Mode { Headless, WholeNetwork, ZoomedIn };
constexpr Mode kModes[] = {Mode::Headless, Mode::WholeNetwork, Mode::ZoomedIn};
constexpr const char* kModeNames[] = {"no view", "view, whole network", "view, zoomed in"};
constexpr double kZoomIn = 20.0;  // per axis, from the whole network

class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

struct Measured {
  double perSecond = 0;
  double paintsPerSecond = 0;
};

// Iterations per second over the measured time, after the warm-up.
template <typename Wait>
Measured countWhileRunning(CVendrelappDoc& doc, const Settings& settings, Wait wait) {
  doc.OnRunGo();
  wait(settings.warmup);
  QElapsedTimer clock;
  const std::uint32_t first = iterationOf(doc);
  clock.start();
  wait(settings.seconds);
  const std::uint32_t last = iterationOf(doc);
  const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  doc.OnRunStop();
  return {static_cast<double>(last - first) / elapsed, 0};
}

Measured headless(const std::string& path, const Settings& settings) {
  CVendrelappDoc doc;
  if (!doc.OnOpenDocument(path)) {
    std::fprintf(stderr, "view_rate: cannot open %s\n", path.c_str());
    std::exit(1);
  }
  return countWhileRunning(doc, settings, [](double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  });
}

Measured withView(const std::string& path, const Settings& settings, bool zoomed, const QString& settingsFile) {
  DesktopSession session(path, settingsFile, zoomed ? kZoomIn : 1.0);
  CVendrelappView& view = session.view();
  PaintCounter counter;
  view.installEventFilter(&counter);
  int paintsBefore = 0;
  Measured result = countWhileRunning(session.doc(), settings, [&](double seconds) {
    paintsBefore = counter.paints;
    runEvents(seconds);
  });
  result.paintsPerSecond = (counter.paints - paintsBefore) / settings.seconds;
  view.removeEventFilter(&counter);
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace
}  // namespace vendrel::bench

int main(int argc, char** argv) {
  using namespace vendrel;
  using namespace vendrel::bench;
  Settings settings;
  if (!parseRunOptions(argc, argv, settings, "--rounds", settings.rounds)) {
    return usageError("view_rate", "[--rounds R]");
  }
  offscreenUnlessTold();
  QApplication qt(argc, argv);
  QTemporaryDir scratch;
  const std::string path = scratch.filePath("network.inp").toStdString();
  writeNetworkScript(path, settings.family, settings.nodes);
  const QString settingsFile = scratch.filePath("settings.ini");

  std::vector<double> rates[3];
  std::vector<double> paints[3];
  for (int round = 0; round < settings.rounds; ++round) {
    for (const Mode mode : kModes) {
      const auto m = static_cast<std::size_t>(mode);
      const Measured measured = mode == Mode::Headless
                                    ? headless(path, settings)
                                    : withView(path, settings, mode == Mode::ZoomedIn, settingsFile);
      rates[m].push_back(measured.perSecond);
      paints[m].push_back(measured.paintsPerSecond);
      std::printf("round %d, %-20s %8.2f iterations/s, %5.2f paints/s\n", round + 1, kModeNames[m],
                  measured.perSecond, measured.paintsPerSecond);
      std::fflush(stdout);
    }
  }
  // Each round's rates against the same round's run without a view, so that
  // a machine whose load drifts between rounds still compares like with like.
  std::printf("\n%s, %llu nodes, medians of %d rounds of %.0f s:\n", std::string(nameOf(settings.family)).c_str(),
              static_cast<unsigned long long>(settings.nodes), settings.rounds, settings.seconds);
  for (const Mode mode : kModes) {
    const auto m = static_cast<std::size_t>(mode);
    std::vector<double> ratios;
    for (std::size_t r = 0; r < rates[m].size(); ++r) ratios.push_back(rates[m][r] / rates[0][r]);
    std::printf("  %-20s %8.2f iterations/s  %5.1f%% of no view  %5.2f paints/s\n", kModeNames[m], median(rates[m]),
                100.0 * median(ratios), median(paints[m]));
  }
  return 0;
}
