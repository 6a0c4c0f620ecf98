/*
 * Shared pieces of the desktop benchmark tools: reading name-value options, a usage message, an
 * offscreen Qt platform by default, writing a generated script, and a session that opens the
 * application on a file with its view framed to the network. A session is built first; runEvents
 * then lets the interface work for a while, and iterationOf reads where the network has got to.
 */
#include "bench/desktop_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/qt/child_frame.h"
#include "app/qt/main_frame.h"
#include "display/framing.h"

namespace vendrel::bench {

// Messages go to stderr instead of a dialog, so no run waits on a button.
void SilentDialogs::showMessage(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

bool parseRunOptions(int argc, char** argv, RunOptions& options, const std::string& extraName, int& extra) {
  // Arguments come in pairs: "tool --nodes 1000 --seconds 5" has argc 5 and reads pairs at i = 1
  // and 3.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--family") {
      const auto family = networkFamilyNamed(value);
      if (!family) return false;
      options.family = *family;
    } else if (name == "--nodes") {
      // strtoull, atof and atoi give 0 on text that is not a number, which the final check rejects
      // for nodes, seconds and the extra value.
      options.nodes = std::strtoull(value, nullptr, 10);
    } else if (name == "--seconds") {
      options.seconds = std::atof(value);
    } else if (name == "--warmup") {
      options.warmup = std::atof(value);
    } else if (name == extraName) {
      extra = std::atoi(value);
    } else {
      return false;
    }
  }
  // An even argc leaves a name without a value, which fails here.
  return argc % 2 == 1 && options.nodes > 0 && options.seconds > 0 && options.warmup >= 0 && extra > 0;
}

int usageError(const char* tool, const char* extraUsage) {
  std::fprintf(stderr, "usage: %s [--family lattice|crowd|mixed] [--nodes N] [--seconds S] [--warmup S] %s\n", tool,
               extraUsage);
  return 2;
}

void offscreenUnlessTold() {
  // Only an unset or empty variable is replaced, so a platform chosen in the environment stands.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void writeNetworkScript(const std::string& path, NetworkFamily family, std::uint64_t nodes) {
  std::ofstream out(path, std::ios::binary);
  writeGeneratedNetwork(family, nodes, 7, out);
}

DesktopSession::DesktopSession(const std::string& path, const QString& settingsFile, double zoomIn)
    : store_(settingsFile, QSettings::IniFormat), app_(dialogs_, store_) {
  // On failure the application's own reason is printed and the process exits with status 1.
  if (!app_.InitInstance({QString::fromStdString(path)})) {
    std::fprintf(stderr, "%s\n", app_.startProblem().c_str());
    std::exit(1);
  }
  app_.mainFrame().activeChild()->showMaximized();
  view_ = app_.mainFrame().activeView();
  // Lets the maximize take effect before the view's width and height are read for framing.
  QCoreApplication::processEvents();
  ViewMapping framing;
  {
    const CVendrelappDoc::PauseScope hold(doc());
    framing = frameBounds(networkBounds(doc().GetNetwork()), view_->width(), view_->height());
  }
  ViewState& state = view_->state();
  // With a framing scale of 4 and zoomIn 2, the view's scale becomes 2.
  state.m_dScale = framing.scale / zoomIn;
  state.m_dCenterX = framing.centerX;
  state.m_dCenterY = framing.centerY;
}

void runEvents(double seconds) {
  QEventLoop loop;
  // The seconds become whole milliseconds: 1.5 gives 1500.
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

std::uint32_t iterationOf(CVendrelappDoc& doc) {
  // Reads the network's own counter inside the pause bracket, not the count the thread last
  // published.
  const CVendrelappDoc::PauseScope hold(doc);
  return doc.GetNetwork().iteration;
}

}  // namespace vendrel::bench
