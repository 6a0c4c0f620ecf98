#include "app/qt/screenshot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <cstdio>

#include "app/qt/child_frame.h"
#include "app/qt/main_frame.h"
#include "app/qt/vendrelapp_app.h"
#include "app/qt/vendrelapp_view.h"
#include "display/framing.h"
#include "files/replacing_file.h"

namespace vendrel {

namespace {

constexpr int kRunMilliseconds = 1500;

void frameOnNetwork(CVendrelappView& view) {
  CVendrelappDoc* doc = view.GetDocument();
  if (doc == nullptr) return;
  WorldBounds bounds;
  {
    CVendrelappDoc::PauseScope hold(*doc);
    bounds = networkBounds(doc->GetNetwork());
  }
  const ViewMapping framed = frameBounds(bounds, view.width(), view.height());
  view.state().m_dScale = framed.scale;
  view.state().m_dCenterX = framed.centerX;
  view.state().m_dCenterY = framed.centerY;
}

void runFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

bool writePng(const QImage& image, const std::string& path, std::string& problem) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    problem = path + ": the picture could not be encoded";
    return false;
  }
  ReplacingFile file(path);
  if (!file.opened()) {
    problem = file.openResult().describe();
    return false;
  }
  file.stream().write(bytes.constData(), bytes.size());
  const WriteResult written = file.commit();
  if (!written.ok) problem = written.describe();
  return written.ok;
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
    frameOnNetwork(*child->view());
  }
  frame.OnTimer();
  QCoreApplication::processEvents();

  std::string problem;
  if (!writePng(frame.grab().toImage(), path, problem)) {
    std::fprintf(stderr, "vendrelapp: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace vendrel
