// How long the desktop program keeps its user waiting: one window shows the
// whole of a running network while another thread posts input at a steady
// pace, in turn opening the View menu, zooming out, clicking the middle of
// the view, opening the menu again, zooming back in and clicking. Each input
// notes how long it waited before the interface thread took it up (what
// it then does, and the paint it asks for, hold up the inputs after it).
// Printed are the median, the 90th and 99th percentiles and the longest
// wait, with the network's iterations per second meanwhile.
//
//   view_latency [--family mixed] [--nodes 1000000] [--seconds 30] [--warmup 3] [--every 50]
//
// --every is the pace in milliseconds. Runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/command_ids.h"
#include "app/qt/main_frame.h"
#include "bench/desktop_session.h"

namespace vendrel::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Settings : RunOptions {
  Settings() : RunOptions{NetworkFamily::Mixed, 1000000, 30, 3} {}
  int everyMs = 50;
};

enum class Input { Menu, ZoomOut, Click, MenuAgain, ZoomIn, ClickAgain };
constexpr int kInputKinds = 6;

const QEvent::Type kProbeType = static_cast<QEvent::Type>(QEvent::registerEventType());

class ProbeEvent final : public QEvent {
 public:
  ProbeEvent(Input input, Clock::time_point posted) : QEvent(kProbeType), input(input), posted(posted) {}
  Input input;
  Clock::time_point posted;
};

// Takes the inputs up on the interface thread: notes the wait, then acts.
class Probe final : public QObject {
 public:
  explicit Probe(DesktopSession& session) : session_(session), menu_(viewMenu()) {}

  std::vector<double> waitsMs;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kProbeType) return QObject::event(e);
    const auto& probe = static_cast<const ProbeEvent&>(*e);
    waitsMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - probe.posted).count());
    act(probe.input);
    return true;
  }

 private:
  QMenu* viewMenu() {
    for (QAction* action : session_.app().mainFrame().menuBar()->actions()) {
      if (action->menu() != nullptr && action->text() == QStringLiteral("&View")) return action->menu();
    }
    std::fprintf(stderr, "view_latency: no View menu\n");
    std::exit(1);
  }

  void act(Input input) {
    CMainFrame& frame = session_.app().mainFrame();
    switch (input) {
      case Input::Menu:
      case Input::MenuAgain:
        // Shown, painted and closed again as the event loop turns.
        menu_->popup(frame.mapToGlobal(QPoint(40, 40)));
        QTimer::singleShot(0, menu_, &QMenu::hide);
        return;
      case Input::ZoomOut:
        frame.OnCommand(ID_VIEW_ZOOMOUT);
        return;
      case Input::ZoomIn:
        frame.OnCommand(ID_VIEW_ZOOMIN);
        return;
      case Input::Click:
      case Input::ClickAgain:
        click();
        return;
    }
  }

  // A click on the middle of the view, which keeps the centre where it is.
  void click() {
    CVendrelappView& view = session_.view();
    const QPointF at(view.width() / 2, view.height() / 2);
    const QPointF global = view.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
  }

  DesktopSession& session_;
  QMenu* menu_;
};

// Qt's notes on what the offscreen platform cannot do (grab the keyboard
// for a menu) would drown the figures; anything serious still shows.
void seriousOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "view_latency: %s\n", qPrintable(message));
}

// The value below which a share `p` of the sorted `values` lie.
double percentile(const std::vector<double>& sorted, double p) {
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

int measure(const Settings& settings, const std::string& path, const QString& settingsFile) {
  DesktopSession session(path, settingsFile);
  CVendrelappDoc& doc = session.doc();
  doc.OnRunGo();
  runEvents(settings.warmup);

  Probe probe(session);
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> posted{0};
  const std::uint32_t firstIteration = iterationOf(doc);
  QElapsedTimer clock;
  clock.start();
  // Posted from a thread of its own, so that the pace holds whatever the
  // interface thread is doing.
  std::thread poster([&] {
    auto next = Clock::now();
    for (int i = 0; !stop.load(); ++i) {
      next += std::chrono::milliseconds(settings.everyMs);
      std::this_thread::sleep_until(next);
      QCoreApplication::postEvent(&probe, new ProbeEvent(static_cast<Input>(i % kInputKinds), Clock::now()));
      posted.fetch_add(1);
    }
  });
  runEvents(settings.seconds);
  stop.store(true);
  poster.join();
  // Inputs still queued count with their whole wait.
  while (probe.waitsMs.size() < posted.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  const std::uint32_t lastIteration = iterationOf(doc);
  doc.OnRunStop();

  std::vector<double> waits = probe.waitsMs;
  std::sort(waits.begin(), waits.end());
  std::printf("%s, %llu nodes, whole network in view, one input every %d ms for %.0f s:\n",
              std::string(nameOf(settings.family)).c_str(), static_cast<unsigned long long>(settings.nodes),
              settings.everyMs, settings.seconds);
  std::printf("  %zu inputs waited: median %.1f ms, 90th percentile %.1f ms, 99th percentile %.1f ms, longest %.1f ms\n",
              waits.size(), percentile(waits, 0.5), percentile(waits, 0.9), percentile(waits, 0.99), waits.back());
  std::printf("  the network meanwhile: %.2f iterations/s\n", static_cast<double>(lastIteration - firstIteration) / elapsed);
  return 0;
}

}  // namespace
}  // namespace vendrel::bench

int main(int argc, char** argv) {
  using namespace vendrel::bench;
  Settings settings;
  if (!parseRunOptions(argc, argv, settings, "--every", settings.everyMs)) {
    return usageError("view_latency", "[--every MS]");
  }
  offscreenUnlessTold();
  qInstallMessageHandler(seriousOnly);
  QApplication qt(argc, argv);
  QTemporaryDir scratch;
  const std::string path = scratch.filePath("network.inp").toStdString();
  writeNetworkScript(path, settings.family, settings.nodes);
  return measure(settings, path, scratch.filePath("settings.ini"));
}
