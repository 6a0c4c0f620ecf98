#pragma once
// A running desktop program for tests: offscreen, with scripted dialogs and
// its settings in a temporary file, so that nothing waits for a person and
// nothing touches the user's own settings.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/qt/child_frame.h"
#include "app/qt/main_frame.h"
#include "app/qt/shell_dialogs.h"
#include "app/qt/vendrelapp_app.h"
#include "app/qt/vendrelapp_view.h"
#include "tests/support/temp_dir.h"

namespace vendrel::test {

class ScriptedDialogs final : public ShellDialogs {
 public:
  // Answers to file dialogs, in order; nullopt is Cancel. With none left,
  // every dialog is cancelled.
  std::deque<std::optional<std::string>> files;
  std::vector<FileRequest> fileRequests;
  std::vector<std::string> messages;
  // Answers to yes-or-no questions, in order; with none left, No.
  std::deque<bool> answers;
  std::vector<std::string> questions;
  // Answers to "Save changes to ...?", in order; with none left, Discard,
  // so that a test that closes an edited network without caring goes on as
  // it did. The questions go to `questions`.
  std::deque<SaveAnswer> saveAnswers;
  // Answers to number dialogs, in order; nullopt (or none left) is Cancel.
  std::deque<std::optional<std::int64_t>> numbers;
  // Plays the user's part in a modal dialog and returns its result; without
  // one, dialogs are cancelled.
  std::function<int(QDialog&)> onModal;
  // Where a printout goes: a PDF file; empty cancels the print dialog.
  std::string pdfPath;

  void showMessage(const std::string& text) override { messages.push_back(text); }
  bool askYesNo(const std::string& question) override;
  SaveAnswer askSaveChanges(const std::string& question) override;
  std::optional<std::int64_t> askNumber(const std::string& title, const std::string& label, std::int64_t lowest,
                                        std::int64_t highest, std::int64_t initial) override;
  int runModal(QDialog& dialog) override;
  bool setUpPrinter(QPrinter& printer, QWidget* parent) override;

 protected:
  std::optional<std::string> chooseFile(const FileRequest& request) override;
};

class GuiTest : public ::testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;

  CMainFrame& frame() { return app->mainFrame(); }
  DocTemplate& documents() { return app->docTemplate(); }
  std::size_t documentCount() { return documents().documents().size(); }
  CVendrelappView* activeView() { return frame().activeView(); }
  CVendrelappDoc& activeDoc();

  // Chooses a command as a menu item or button would.
  void command(int id) { frame().OnCommand(id); }
  // Opens `path` through File > Open.
  DocTemplate::OpenDocument* openThroughDialog(const std::string& path);
  // The current menu bar's popup with this title, opened so that its items
  // show their current state.
  QMenu* openMenu(const QString& title);
  // The item of command `id` in the opened popup `title`.
  QAction* menuItem(const QString& title, int id);
  QAction* toolButton(int id);

  // Asks `view` for a picture of what it shows now and turns the event loop
  // until that picture is on show; false when it does not come.
  bool waitForPicture(CVendrelappView& view);
  // What `view` shows on screen.
  QImage screenOf(CVendrelappView& view);

  // Writes a file in the test's directory and returns its path.
  std::string write(const std::string& name, const std::string& text) { return dir.write(name, text); }

  TempDir dir;
  ScriptedDialogs dialogs;
  std::unique_ptr<QSettings> settings;
  std::unique_ptr<CVendrelappApp> app;
};

// Two linked nodes, the second lit after one iteration.
inline constexpr const char* kSmallScript = "node a not 0 0 0 8\nnode b wire 16 0 0 8\nconnect a b\n";

}  // namespace vendrel::test
