/*
 * Creates a Qt GUI application for windowless use, with a handler that passes only critical and
 * fatal messages to standard error, and undoes both on destruction.
 */
#include "display/qt/offscreen_gui.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace vendrel {

namespace {
void reportSeriousOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "vendrel: %s\n", qPrintable(message));
}
}  // namespace

OffscreenGui::OffscreenGui() {
  // With an application already there, app_ stays empty, so the destructor restores nothing.
  if (QCoreApplication::instance() != nullptr) return;
  // Leaves an explicit choice alone; the tool must work without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  previousHandler_ = qInstallMessageHandler(reportSeriousOnly);
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenGui::~OffscreenGui() {
  if (!app_) return;
  app_.reset();
  // Restored only after the application is gone, so Qt's messages during teardown still go through
  // the filter.
  qInstallMessageHandler(previousHandler_);
}

}  // namespace vendrel
