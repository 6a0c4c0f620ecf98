/*
 * Sets up the shared Qt fixture for the GUI tests. A global environment creates one QApplication
 * for the whole run. ScriptedDialogs records each request and answers it from queues the test
 * fills, and GuiTest builds an app on its own settings file and drives it through command ids,
 * menus and toolbar actions. Answers must be queued before the command that asks for them; an
 * empty queue gives a refusal or a cancel.
 */
#include "tests/gui/gui_fixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/document.h"
#include "app/qt/vendrelapp_view.h"

namespace vendrel::test {

namespace {

// One QApplication for the whole executable, on Qt's offscreen platform
// unless the environment asks for another.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The platform must be set before QApplication is constructed; a value already in the
    // environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QApplication needs argc and argv to stay valid for its whole life, so they live in the
  // environment next to it.
  int argc_ = 1;
  char name_[10] = "gui_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Registering during static initialisation has googletest run SetUp before any test; googletest
// owns the environment.
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool ScriptedDialogs::askYesNo(const std::string& question) {
  // The question is recorded even when no answer is queued; in that case the answer is no.
  questions.push_back(question);
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

SaveAnswer ScriptedDialogs::askSaveChanges(const std::string& question) {
  questions.push_back(question);
  if (saveAnswers.empty()) return SaveAnswer::Discard;
  const SaveAnswer answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

std::optional<std::int64_t> ScriptedDialogs::askNumber(const std::string& title, const std::string&, std::int64_t,
                                                      std::int64_t, std::int64_t) {
  // Only the title is recorded; the other parameters are ignored.
  questions.push_back(title);
  if (numbers.empty()) return std::nullopt;
  const auto answer = numbers.front();
  numbers.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::chooseFile(const FileRequest& request) {
  fileRequests.push_back(request);
  if (files.empty()) return std::nullopt;
  auto answer = files.front();
  files.pop_front();
  return answer;
}

int ScriptedDialogs::runModal(QDialog& dialog) {
  // Without an onModal handler, every modal dialog is rejected.
  if (!onModal) return QDialog::Rejected;
  return onModal(dialog);
}

bool ScriptedDialogs::setUpPrinter(QPrinter& printer, QWidget*) {
  // With no pdfPath, printing is declined; otherwise output goes to that PDF file.
  if (pdfPath.empty()) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdfPath));
  return true;
}

GuiTest::GuiTest()
    : settings(std::make_unique<QSettings>(QString::fromStdString(dir.file("settings.ini")), QSettings::IniFormat)),
      app(std::make_unique<CVendrelappApp>(dialogs, *settings)) {
  // Starts with an empty argument list, so no file opens at start.
  EXPECT_TRUE(app->InitInstance({}));
}

// The app is reset first, so it goes before the settings and dialogs it was built on.
GuiTest::~GuiTest() { app.reset(); }

CVendrelappDoc& GuiTest::activeDoc() {
  CVendrelappView* view = activeView();
  EXPECT_NE(view, nullptr);
  return *view->GetDocument();
}

DocTemplate::OpenDocument* GuiTest::openThroughDialog(const std::string& path) {
  // Also returns a document that was already open, since the lookup by full path runs after the
  // command. Returns nullptr when nothing matches.
  dialogs.files.push_back(path);
  command(ID_FILE_OPEN);
  for (const auto& document : documents().documents()) {
    if (document->doc->GetPathName() == fullPath(path)) return document.get();
  }
  return nullptr;
}

QMenu* GuiTest::openMenu(const QString& title) {
  for (QAction* action : frame().menuBar()->actions()) {
    if (action->text() == title && action->menu() != nullptr) {
      // Emitting aboutToShow runs whatever is connected to it, as opening the menu would, before
      // the items are read.
      emit action->menu()->aboutToShow();
      return action->menu();
    }
  }
  ADD_FAILURE() << "no menu " << title.toStdString();
  return nullptr;
}

QAction* GuiTest::menuItem(const QString& title, int id) {
  QMenu* menu = openMenu(title);
  if (menu == nullptr) return nullptr;
  for (QAction* action : menu->actions()) {
    if (commandIdOf(action) == id && action->isVisible()) return action;
  }
  ADD_FAILURE() << "no item " << id << " in " << title.toStdString();
  return nullptr;
}

bool GuiTest::waitForPicture(CVendrelappView& view) {
  // Waits for the picture of this particular request, identified by its serial.
  const std::uint64_t serial = view.RequestPicture();
  // Painting a picture takes a few milliseconds here; far longer only on
  // a machine that is badly stuck.
  constexpr int kPatienceMilliseconds = 60000;
  return QTest::qWaitFor([&] { return view.ShowsPicture(serial); }, kPatienceMilliseconds);
}

QImage GuiTest::screenOf(CVendrelappView& view) { return view.grab().toImage(); }

QAction* GuiTest::toolButton(int id) {
  for (QAction* action : frame().toolBar().actions()) {
    if (commandIdOf(action) == id) return action;
  }
  ADD_FAILURE() << "no button " << id;
  return nullptr;
}

}  // namespace vendrel::test
