// Enable and check states of the commands in menus and on the toolbar, and
// the accelerators.

#include <QComboBox>
#include <QTest>
#include <thread>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/qt/vendrelapp_view.h"
#include "files/dump_file.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

// The enabled states of Go, Stop and Step held as one value, so that a single EXPECT_EQ compares
// all three and the defaulted == compares them member by member.
struct RunStates {
  bool go, stop, step;
  bool operator==(const RunStates&) const = default;
};

// Lets gtest print a RunStates when a comparison fails; each flag prints as 0 or 1, so the message
// shows which command differs.
std::ostream& operator<<(std::ostream& out, const RunStates& s) {
  return out << "go " << s.go << ", stop " << s.stop << ", step " << s.step;
}

// Paused means Go and Step are enabled and Stop is not; running is the exact reverse.
constexpr RunStates kPaused{true, false, true};
constexpr RunStates kRunning{false, true, false};

class RunCommandsTest : public GuiTest {
 protected:
  // Reads the three actions straight from the Run menu; no timer tick is needed before this read.
  RunStates inMenu() {
    return {menuItem("&Run", ID_RUN_GO)->isEnabled(), menuItem("&Run", ID_RUN_STOP)->isEnabled(),
            menuItem("&Run", ID_RUN_STEP)->isEnabled()};
  }
  // The tick comes first because the toolbar buttons in these tests are read only after OnTimer
  // has run; reading them without it could show the states of the previous tick.
  RunStates onToolbar() {
    frame().OnTimer();
    return {toolButton(ID_RUN_GO)->isEnabled(), toolButton(ID_RUN_STOP)->isEnabled(),
            toolButton(ID_RUN_STEP)->isEnabled()};
  }
};

// The last block issues Stop and then one Step, and expects paused states afterwards: a single
// Step leaves the document paused again.
TEST_F(RunCommandsTest, GoAndStepWhilePausedStopWhileRunning) {
  command(ID_FILE_NEW);
  EXPECT_EQ(inMenu(), kPaused);
  EXPECT_EQ(onToolbar(), kPaused);

  command(ID_RUN_GO);
  EXPECT_EQ(inMenu(), kRunning);
  EXPECT_EQ(onToolbar(), kRunning);

  command(ID_RUN_STOP);
  command(ID_RUN_STEP);
  EXPECT_EQ(inMenu(), kPaused);
  EXPECT_EQ(onToolbar(), kPaused);
}

TEST_F(RunCommandsTest, TheIterationPaneShowsTheActiveDocumentsCount) {
  openThroughDialog(write("net.inp", kSmallScript));
  frame().OnTimer();
  // A freshly opened network shows count 0 as soon as the first tick runs.
  EXPECT_TRUE(frame().paneText(CMainFrame::kIterationPane).startsWith("Iteration 0,"));
  // The tick reads the count the thread has published, without waiting for
  // it: each Step is waited for here, on the document's own protocol (Steps
  // given before the thread takes the first count as one).
  for (int step = 0; step < 2; ++step) {
    // Each Step is issued only after the previous one has finished, so the two Steps count as two
    // iterations rather than one.
    command(ID_RUN_STEP);
    CVendrelappDoc::PauseScope done(activeDoc());
  }
  frame().OnTimer();
  EXPECT_TRUE(frame().paneText(CMainFrame::kIterationPane).startsWith("Iteration 2,"))
      << frame().paneText(CMainFrame::kIterationPane).toStdString();
  // With the only document closed, the next tick leaves the iteration pane empty.
  command(ID_FILE_CLOSE);
  frame().OnTimer();
  EXPECT_EQ(frame().paneText(CMainFrame::kIterationPane), "");
}

TEST_F(RunCommandsTest, EachNetworkHasItsSpeedChosenInTheSubmenuOrOnTheToolbar) {
  // The toolbar's speed box is found as its first QComboBox child.
  auto* box = frame().toolBar().findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  frame().OnTimer();
  // With no document open, the speed control is disabled.
  EXPECT_FALSE(toolButton(ID_RUN_SPEED)->isEnabled()) << "no network to pace";

  command(ID_FILE_NEW);
  QMenu* speed = menuItem("&Run", ID_RUN_SPEED)->menu();
  ASSERT_NE(speed, nullptr);
  // aboutToShow is emitted before the checks are read because the submenu sets its check marks
  // when it is about to show; the marks read here are the ones that emission sets.
  const auto checkedItems = [&] {
    emit speed->aboutToShow();
    QStringList texts;
    for (QAction* item : speed->actions()) {
      if (item->isChecked()) texts << item->text();
    }
    return texts;
  };
  QStringList items;
  for (QAction* item : speed->actions()) items << item->text();
  EXPECT_EQ(items, QStringList({"&Full speed", "&1 per second", "&2 per second", "&5 per second", "1&0 per second",
                                "&30 per second", "100 per second", "1000 per second"}));
  EXPECT_EQ(checkedItems(), QStringList({"&Full speed"}));

  // Index 4 in the list above is "1&0 per second", so the active document's limit becomes 10 and
  // only that item is checked.
  speed->actions()[4]->trigger();
  EXPECT_EQ(activeDoc().GetSpeedLimit(), 10);
  EXPECT_EQ(checkedItems(), QStringList({"1&0 per second"}));
  frame().OnTimer();
  EXPECT_TRUE(toolButton(ID_RUN_SPEED)->isEnabled());
  EXPECT_EQ(box->currentText(), "10 per second");

  // A second network starts at full speed; the first keeps its limit.
  CVendrelappDoc& first = activeDoc();
  command(ID_FILE_NEW);
  frame().OnTimer();
  EXPECT_EQ(box->currentText(), "Full speed");
  // The 1000 item is picked as a user would pick it, through activated, and this changes the limit
  // of the active (second) document only.
  emit box->activated(box->findText("1000 per second"));
  EXPECT_EQ(activeDoc().GetSpeedLimit(), 1000);
  EXPECT_EQ(first.GetSpeedLimit(), 10);
}

TEST_F(RunCommandsTest, RunForAsksForACountAndTheMessagePaneSaysWhenItHasStopped) {
  openThroughDialog(write("net.inp", kSmallScript));
  // The number prompts are answered in order: nullopt cancels the first Run For, and 40 answers
  // the second.
  dialogs.numbers = {std::nullopt, 40};
  command(ID_RUN_RUNFOR);  // cancelled: nothing runs
  EXPECT_EQ(inMenu(), kPaused);
  command(ID_RUN_RUNFOR);
  EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"Run For", "Run For"}));
  // The run ends on the network's own protocol; the tick that sees it says so.
  while (activeDoc().IsRunning()) std::this_thread::yield();
  frame().OnTimer();
  // The run starts at iteration 0, so 40 iterations stop it at iteration 40.
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "net.inp: ran 40 iterations and stopped at iteration 40");
  EXPECT_EQ(inMenu(), kPaused);
  EXPECT_EQ(activeDoc().IterationCount(), 40u);
}

TEST_F(GuiTest, SignalValuesAreGreyedWhileSignalsAreOffAndKeepTheirCheck) {
  command(ID_FILE_NEW);
  QAction* signalsItem = menuItem("&View", ID_VIEW_SHOWSIGNALS);
  QAction* values = menuItem("&View", ID_VIEW_SHOWSIGNALVALUES);
  EXPECT_TRUE(signalsItem->isChecked());
  EXPECT_TRUE(values->isEnabled());
  EXPECT_TRUE(values->isChecked());

  command(ID_VIEW_SHOWSIGNALS);
  openMenu("&View");
  EXPECT_FALSE(signalsItem->isChecked());
  EXPECT_FALSE(values->isEnabled());
  EXPECT_TRUE(values->isChecked());
  frame().OnTimer();
  EXPECT_FALSE(toolButton(ID_VIEW_SHOWSIGNALVALUES)->isEnabled());
  EXPECT_TRUE(toolButton(ID_VIEW_SHOWSIGNALVALUES)->isChecked());

  command(ID_VIEW_SHOWSIGNALVALUES);  // greyed: nothing happens
  command(ID_VIEW_SHOWSIGNALS);
  openMenu("&View");
  EXPECT_TRUE(values->isEnabled());
  EXPECT_TRUE(values->isChecked());
  // Both flags are set again, so values show as soon as signals come back.
  EXPECT_EQ(activeView()->state().m_nShowFlags, DRAW_SIGNALS | DRAW_VALUES);
}

TEST_F(GuiTest, CommandsWithoutAHandlerAreDisabled) {
  // No document: only the application's and the frame's commands remain.
  struct Case {
    int id;
    bool enabled;
  };
  // Each case pairs a command with its expected enabled state while no document is open.
  const Case withoutDocument[] = {
      {ID_FILE_OPEN, true},    {ID_FILE_NEW, true},        {ID_APP_ABOUT, true},  {ID_APP_EXIT, true},
      {ID_VIEW_TOOLBAR, true}, {ID_FILE_SAVE_AS, false},   {ID_RUN_GO, false},    {ID_VIEW_ZOOMIN, false},
      {ID_EDIT_UNDO, false},   {ID_FILE_MRU_FILE1, false}, {ID_WINDOW_NEW, false}, {ID_FILE_PRINT, false},
  };
  // commandState is queried directly, without opening any menu.
  for (const Case& c : withoutDocument) EXPECT_EQ(frame().commandState(c.id).enabled, c.enabled) << c.id;
  EXPECT_FALSE(toolButton(ID_VIEW_ZOOMIN)->isEnabled());
  EXPECT_TRUE(toolButton(ID_FILE_OPEN)->isEnabled());

  command(ID_FILE_NEW);
  // With a document open, these commands still have no handler and stay disabled.
  for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
    EXPECT_FALSE(frame().commandState(id).enabled) << id;
  }
  for (int id : {ID_VIEW_ZOOMIN, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_WINDOW_NEW, ID_TOOLS_ANIMATION}) {
    EXPECT_TRUE(frame().commandState(id).enabled) << id;
  }
  EXPECT_TRUE(toolButton(ID_VIEW_ZOOMIN)->isEnabled());

  // The bars' items carry a check mark while the bar shows.
  EXPECT_TRUE(menuItem("&View", ID_VIEW_TOOLBAR)->isChecked());
  command(ID_VIEW_TOOLBAR);
  EXPECT_TRUE(frame().toolBar().isHidden());
  EXPECT_FALSE(menuItem("&View", ID_VIEW_TOOLBAR)->isChecked());
}

TEST_F(GuiTest, CtrlSWritesADumpAndNeverOverAnInputScript) {
  const std::string path = write("net.inp", kSmallScript);
  ASSERT_NE(openThroughDialog(path), nullptr);
  frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));

  // An input script's document asks for a dump's name, offering net.dmp.
  const std::string dump = path.substr(0, path.size() - 4) + ".dmp";
  dialogs.files.push_back(dump);
  QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
  // Two requests are expected: one from opening through the dialog, and one for the dump's name.
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  EXPECT_EQ(dialogs.fileRequests[1].initialPath, dump);
  // The input script is left byte for byte as it was written.
  EXPECT_EQ(readWholeFile(path), kSmallScript);
  Network network;
  const ReadResult reread = readDumpFile(dump, network);
  EXPECT_TRUE(reread.complete()) << reread.describe();
  // The dump read back holds the two nodes of the small script.
  EXPECT_EQ(network.nodeCount(), 2u);

  // Now the document is the dump's, and Ctrl+S writes it without asking.
  QTest::keyClick(&frame(), Qt::Key_S, Qt::ControlModifier);
  // The count of file requests stays at 2, so no dialog was opened.
  EXPECT_EQ(dialogs.fileRequests.size(), 2u);

  // Ctrl+Z has no handler: nothing happens.
  QTest::keyClick(&frame(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace vendrel::test
