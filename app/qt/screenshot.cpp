#include "app/qt/screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/qt/child_frame.h"
#include "app/qt/main_frame.h"
#include "app/qt/picture_file.h"
#include "app/qt/vendrelapp_app.h"
#include "app/qt/vendrelapp_view.h"

namespace vendrel {

namespace {

constexpr int kRunMilliseconds = 1500;
// The longest wait for the views' pictures of the networks as they stand.
constexpr int kPictureMilliseconds = 60000;

void runFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Asks every view for a picture of its network as it stands and turns the
// event loop until all are on show (or the wait runs out).
void waitForPictures(CMainFrame& frame) {
  std::vector<std::pair<CVendrelappView*, std::uint64_t>> asked;
  for (CChildFrame* child : frame.childFrames()) asked.emplace_back(child->view(), child->view()->RequestPicture());
  QElapsedTimer waited;
  waited.start();
  auto allShown = [&] {
    return std::ranges::all_of(asked, [](const auto& a) { return a.first->ShowsPicture(a.second); });
  };
  while (!allShown() && waited.elapsed() < kPictureMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

}  // namespace

int takeScreenshot(CVendrelappApp& app, const std::string& path) {
  CMainFrame& frame = app.mainFrame();
  frame.show();
  frame.mdiArea().tileSubWindows();
  QCoreApplication::processEvents();
  for (CChildFrame* child : frame.childFrames()) {
    if (CVendrelappDoc* doc = child->view()->GetDocument()) doc->OnRunGo();
  }
  runFor(kRunMilliseconds);
  for (CChildFrame* child : frame.childFrames()) {
    if (CVendrelappDoc* doc = child->view()->GetDocument()) doc->OnRunStop();
    // Framed on what the network has become.
    child->view()->OnViewZoomFit();
  }
  QCoreApplication::processEvents();
  waitForPictures(frame);
  frame.OnTimer();
  QCoreApplication::processEvents();

  const WriteResult written = writePngFile(frame.grab().toImage(), path);
  if (!written.ok) {
    std::fprintf(stderr, "vendrelapp: %s\n", written.describe().c_str());
    return 1;
  }
  return 0;
}

}  // namespace vendrel
