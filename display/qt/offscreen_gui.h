#pragma once
// The Qt application object that text rendering needs, for programs that
// never open a window.

#include <QtGlobal>
#include <memory>

class QGuiApplication;

namespace vendrel {

class OffscreenGui {
 public:
  // Chooses Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise,
  // and creates a QGuiApplication unless one exists already. Meanwhile Qt's
  // own chatter (warnings about the session, fonts and the like) is kept off
  // standard error, which belongs to the tool; critical errors still show.
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  int argc_ = 1;
  char programName_[8] = "vendrel";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace vendrel
