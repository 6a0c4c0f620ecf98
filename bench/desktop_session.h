#pragma once
// The desktop program as the measuring tools run it: on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise, with no one to answer
// dialogs and its settings in a scratch file, one network open in a
// maximised window that shows all of it (or a part around its middle).

#include <QSettings>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "app/qt/shell_dialogs.h"
#include "app/qt/vendrelapp_app.h"
#include "app/qt/vendrelapp_view.h"
#include "app/vendrelapp_doc.h"
#include "files/network_generator.h"

namespace vendrel::bench {

// Nobody answers: the tools never ask.
class SilentDialogs final : public ShellDialogs {
 public:
  void showMessage(const std::string& text) override;
  bool askYesNo(const std::string&) override { return false; }
  SaveAnswer askSaveChanges(const std::string&) override { return SaveAnswer::Discard; }
  std::optional<std::int64_t> askNumber(const std::string&, const std::string&, std::int64_t, std::int64_t,
                                        std::int64_t) override {
    return std::nullopt;
  }
  int runModal(QDialog&) override { return 0; }
  bool setUpPrinter(QPrinter&, QWidget*) override { return false; }

 protected:
  std::optional<std::string> chooseFile(const FileRequest&) override { return std::nullopt; }
};

// What both tools are told: which generated network, and how long to run.
struct RunOptions {
  NetworkFamily family = NetworkFamily::Mixed;
  std::uint64_t nodes = 0;
  double seconds = 0;
  double warmup = 0;
};

// Reads "--name value" pairs into `options` (--family, --nodes, --seconds,
// --warmup) and the tool's own whole number `extraName` into `extra`.
// False on any other name, a missing value or one out of range.
bool parseRunOptions(int argc, char** argv, RunOptions& options, const std::string& extraName, int& extra);
// Prints how `tool` is called, with its own option `extraUsage`; returns
// the exit status of a usage error.
int usageError(const char* tool, const char* extraUsage);
// Qt's offscreen platform, unless QT_QPA_PLATFORM says otherwise.
void offscreenUnlessTold();

// Writes the generated network of `family` and `nodes` (seed 7) as an input
// script at `path`.
void writeNetworkScript(const std::string& path, NetworkFamily family, std::uint64_t nodes);

class DesktopSession {
 public:
  // Opens `path` in a maximised window framed on the whole network, then
  // zoomed in `zoomIn` times per axis on its middle. Ends the program with a
  // message when the file cannot be opened.
  DesktopSession(const std::string& path, const QString& settingsFile, double zoomIn = 1.0);
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  CVendrelappApp& app() { return app_; }
  CVendrelappView& view() { return *view_; }
  CVendrelappDoc& doc() { return *view_->GetDocument(); }

 private:
  SilentDialogs dialogs_;
  QSettings store_;
  CVendrelappApp app_;
  CVendrelappView* view_ = nullptr;
};

// Keeps the Qt event loop turning for `seconds`.
void runEvents(double seconds);

// The document's iteration count, read inside the pause bracket.
std::uint32_t iterationOf(CVendrelappDoc& doc);

}  // namespace vendrel::bench
