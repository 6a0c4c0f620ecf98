// The Animation Settings dialog and the about box.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <thread>

#include "app/command_ids.h"
#include "app/qt/animation_dlg.h"
#include "tests/app/refusing_stream.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

// Finds a child widget by its object name. EXPECT_NE is used because an ASSERT cannot return from
// a function that returns a value, so a missing control is reported by its name and null is
// returned.
template <class Widget>
Widget* control(QWidget& dialog, const char* name) {
  auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// Gathers the animation dialog's widgets by object name. It works both on a CAnimationDlg built
// directly and on the QDialog that onModal receives.
struct Controls {
  explicit Controls(QWidget& dialog)
      : file(control<QLineEdit>(dialog, "IDC_ANIM_FILE")),
        browse(control<QPushButton>(dialog, "IDC_BROWSE")),
        produce(control<QCheckBox>(dialog, "IDC_PRODUCE_ANIM")),
        iterations(control<QLineEdit>(dialog, "IDC_ITERATIONS")),
        ok(control<QPushButton>(dialog, "IDOK")) {}

  // These two are not negations of each other: a mix of enabled and disabled fields fails both
  // checks.
  bool fieldsEnabled() const { return file->isEnabled() && iterations->isEnabled() && browse->isEnabled(); }
  bool fieldsDisabled() const { return !file->isEnabled() && !iterations->isEnabled() && !browse->isEnabled(); }

  QLineEdit* file;
  QPushButton* browse;
  QCheckBox* produce;
  QLineEdit* iterations;
  QPushButton* ok;
};

TEST_F(GuiTest, AnimationDialogOpensWithDefaultsAndTheBoxEnablesTheFields) {
  CAnimationDlg dlg(dialogs, &frame());
  Controls c(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Animation Settings");
  EXPECT_EQ(c.file->text(), "");
  EXPECT_FALSE(c.produce->isChecked());
  EXPECT_EQ(c.iterations->text(), "3000");
  EXPECT_TRUE(c.fieldsDisabled());

  QTest::mouseClick(c.produce, Qt::LeftButton);
  EXPECT_TRUE(c.fieldsEnabled());
  QTest::mouseClick(c.produce, Qt::LeftButton);
  EXPECT_TRUE(c.fieldsDisabled());

  // Browse puts the chosen path in the field; Cancel leaves it.
  QTest::mouseClick(c.produce, Qt::LeftButton);
  // Answers are taken in order: the first Browse gets the path, and the second gets nullopt, which
  // cancels it.
  dialogs.files = {dir.file("out.anm"), std::nullopt};
  QTest::mouseClick(c.browse, Qt::LeftButton);
  EXPECT_EQ(c.file->text().toStdString(), dir.file("out.anm"));
  QTest::mouseClick(c.browse, Qt::LeftButton);
  EXPECT_EQ(c.file->text().toStdString(), dir.file("out.anm"));
  // Only the first request is checked, which holds the extension and the mode the dialog asks for.
  EXPECT_EQ(dialogs.fileRequests.at(0).defaultExtension, "anm");
  EXPECT_EQ(dialogs.fileRequests.at(0).mode, FileRequest::Mode::OpenOrNew);
}

TEST_F(GuiTest, AnimationDialogRefusesBadIterationsWithTheMessageAndStaysOpen) {
  const std::string notInteger = "Please enter an integer.";
  const std::string range = "Please enter an integer between 1 and 1000000000.";
  struct Case {
    const char* text;
    bool ticked;
    const std::string* message;  // null: accepted
  };
  // The accepted values are the two ends of the range. Just outside are 0, -5 and 1000000001.
  // 2147483647 fits an int but is still out of range, while words and an empty field are not
  // integers at all.
  const Case cases[] = {
      {"1", true, nullptr},          {"1000000000", true, nullptr}, {"0", true, &range},
      {"-5", true, &range},          {"1000000001", true, &range},  {"2147483647", true, &range},
      {"twelve", true, &notInteger}, {"", true, &notInteger},
      {"0", false, &range},  // checked even while the box is not ticked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs.messages.clear();
    CAnimationDlg dlg(dialogs, &frame());
    Controls controls(dlg);
    // setChecked is not a click, so UpdateControls is called afterwards to bring the fields into
    // line with the box.
    controls.produce->setChecked(c.ticked);
    dlg.UpdateControls();
    controls.iterations->setText(QString::fromLatin1(c.text));
    QTest::mouseClick(controls.ok, Qt::LeftButton);
    if (c.message == nullptr) {
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_TRUE(dialogs.messages.empty());
      // For accepted text, the stored value is the field's integer; for example "1000000000" gives
      // 1000000000.
      EXPECT_EQ(dlg.m_nIterationsPerFrame, std::stoi(c.text));
    } else {
      EXPECT_NE(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{*c.message});
      // A refused entry leaves the default of 3000 in place.
      EXPECT_EQ(dlg.m_nIterationsPerFrame, 3000);
    }
  }
}

class AnimationCommandTest : public GuiTest {
 protected:
  // Each test starts with the small network open and active.
  void SetUp() override { ASSERT_NE(openThroughDialog(write("net.inp", kSmallScript)), nullptr); }

  // Tools > Animation, answered with `ticked`, `file` and `iterations`.
  void chooseAnimation(bool ticked, const std::string& file, const char* iterations) {
    // The lambda captures the arguments by reference, and these live only for this call. onModal
    // is therefore cleared after the command, so that no later dialog runs it.
    dialogs.onModal = [&](QDialog& dialog) {
      Controls c(dialog);
      // The box starts unticked, so a click ticks it.
      if (ticked) QTest::mouseClick(c.produce, Qt::LeftButton);
      c.file->setText(QString::fromStdString(file));
      c.iterations->setText(QString::fromLatin1(iterations));
      QTest::mouseClick(c.ok, Qt::LeftButton);
      // A refused OK leaves the dialog without an Accepted result, so the command sees the same
      // result as a cancel.
      return dialog.result();
    };
    command(ID_TOOLS_ANIMATION);
    dialogs.onModal = nullptr;
  }

  // Counts the occurrences of "-1\n", each taken as the end of one frame, moving 3 characters past
  // each match. A text holding two of them counts 2.
  std::size_t framesIn(const std::string& path) {
    const std::string text = readWholeFile(path);
    std::size_t frames = 0;
    for (std::size_t at = 0; (at = text.find("-1\n", at)) != std::string::npos; at += 3) ++frames;
    return frames;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      command(ID_RUN_STEP);
      CVendrelappDoc::PauseScope wait(activeDoc());  // returns once the step is done
    }
  }
};

TEST_F(AnimationCommandTest, ConfirmedSettingsStartTheFileAndOthersChangeNothing) {
  const std::string path = dir.file("net.anm");
  // With the box unticked, OK starts no file and the interval stays at 3000.
  chooseAnimation(false, path, "1");  // OK with the box unticked
  chooseAnimation(true, path, "0");   // refused, then cancelled
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(activeDoc().FrameInterval(), 3000);

  chooseAnimation(true, path, "2");
  EXPECT_EQ(activeDoc().FrameInterval(), 2);
  steps(4);  // frames at counts 0 and 2
  EXPECT_EQ(framesIn(path), 2u);

  chooseAnimation(true, path, "1");  // the same file again starts it anew
  steps(2);
  EXPECT_EQ(framesIn(path), 2u);

  chooseAnimation(true, dir.file("no-such-folder/x.anm"), "1");
  // The first message is the refusal of 0; the second names the folder that does not exist.
  ASSERT_EQ(dialogs.messages.size(), 2u);  // the refused 0, then this
  EXPECT_NE(dialogs.messages[1].find("no-such-folder/x.anm"), std::string::npos);
  steps(1);
  EXPECT_EQ(framesIn(path), 2u) << "the old file was closed";
}

TEST_F(AnimationCommandTest, TheStatusBarSaysWhileAFileIsWrittenAndStopAnimationClosesIt) {
  // The animation pane is found by its object name so that its visibility and tooltip can be
  // checked.
  const QLabel* pane = frame().findChild<QLabel*>("pane3");
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->isHidden());
  EXPECT_FALSE(menuItem("&Tools", ID_TOOLS_STOPANIMATION)->isEnabled());

  const std::string path = dir.file("net.anm");
  chooseAnimation(true, path, "2");
  EXPECT_FALSE(pane->isHidden());
  EXPECT_EQ(frame().paneText(CMainFrame::kAnimationPane), "Animation: net.anm, a frame every 2 iterations");
  EXPECT_EQ(pane->toolTip().toStdString(), path);
  steps(3);  // frames at counts 0 and 2

  ASSERT_TRUE(menuItem("&Tools", ID_TOOLS_STOPANIMATION)->isEnabled());
  command(ID_TOOLS_STOPANIMATION);
  const std::string closed = readWholeFile(path);
  EXPECT_EQ(framesIn(path), 2u);
  EXPECT_EQ(closed.substr(closed.size() - 3), "-1\n") << "it ends with a complete frame";
  steps(2);
  // Steps taken after Stop Animation leave the file exactly as it was.
  EXPECT_EQ(readWholeFile(path), closed);
  EXPECT_TRUE(pane->isHidden());
  EXPECT_FALSE(menuItem("&Tools", ID_TOOLS_STOPANIMATION)->isEnabled());
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("net.anm"));
}

TEST_F(AnimationCommandTest, AFrameThatCannotBeWrittenIsSaidTheRunStopsAndTheStatusBarLetsTheFileGo) {
  const QLabel* pane = frame().findChild<QLabel*>("pane3");
  ASSERT_NE(pane, nullptr);
  // A stream that refuses its first byte, as a full disk does.
  activeDoc().SetAnimation(std::make_unique<test::RefusingStream>(std::make_shared<test::StreamProbe>(), 0), 1);
  frame().OnTimer();
  EXPECT_FALSE(pane->isHidden());
  const std::size_t before = dialogs.messages.size();

  command(ID_RUN_GO);
  while (activeDoc().IsRunning()) std::this_thread::yield();
  frame().OnTimer();

  // Exactly one message is expected, carrying the stream's error text.
  ASSERT_EQ(dialogs.messages.size(), before + 1);
  EXPECT_NE(dialogs.messages.back().find("No space left on device"), std::string::npos) << dialogs.messages.back();
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("run was stopped"));
  EXPECT_TRUE(pane->isHidden());
  EXPECT_TRUE(menuItem("&Run", ID_RUN_GO)->isEnabled());
  EXPECT_FALSE(menuItem("&Tools", ID_TOOLS_STOPANIMATION)->isEnabled());
  // A second tick adds no new message.
  frame().OnTimer();
  EXPECT_EQ(dialogs.messages.size(), before + 1) << "said once";
}

// The part in parentheses becomes the pattern itself: "All Files (*.*)" with pattern "*" turns
// into "All Files (*)", and filters are joined with ";;".
TEST(FileDialogs, FilterPatternsComeFromTheFiltersThemselves) {
  EXPECT_EQ(qtNameFilters({{"Vendrel input file (*.inp)", "*.inp"}, {"Vendrel dump file (*.dmp)", "*.dmp"}}),
            "Vendrel input file (*.inp);;Vendrel dump file (*.dmp)");
  EXPECT_EQ(qtNameFilters({{"All Files (*.*)", "*"}}), "All Files (*)");
}

TEST_F(GuiTest, TheAboutBoxShowsVersionAndBuildWithoutACaption) {
  QString version, build;
  Qt::WindowFlags flags;
  // The labels and flags are read while the box is still open, and then OK closes it.
  dialogs.onModal = [&](QDialog& dialog) {
    version = control<QLabel>(dialog, "version")->text();
    build = control<QLabel>(dialog, "IDC_BUILD")->text();
    flags = dialog.windowFlags();
    QTest::mouseClick(control<QPushButton>(dialog, "IDOK"), Qt::LeftButton);
    return dialog.result();
  };
  command(ID_APP_ABOUT);
  EXPECT_EQ(version, "Vendrelapp Version 1.0");
  EXPECT_EQ(build, "Build 6");
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
}

}  // namespace
}  // namespace vendrel::test
