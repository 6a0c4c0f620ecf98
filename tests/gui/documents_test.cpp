// Opening, making and closing documents: by extension, already open,
// titles, the recent-file list and the command line.

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/command_ids.h"
#include "app/document.h"
#include "app/qt/child_frame.h"
#include "app/qt/elided_label.h"
#include "files/dump_file.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

std::size_t windowCount(CMainFrame& frame) { return frame.childFrames().size(); }

// Writes a one-node network as a dump file with an upper-case extension, so the case table also
// expects ".DMP" to open against the "*.dmp" filter. A failed write is reported, but the path is
// still returned.
std::string dumpOfSmallScript(TempDir& dir) {
  Network network;
  network.addNode(Node(0, 0, 0, 0, 0, 0, 8, 2));
  const std::string path = dir.file("net.DMP");
  EXPECT_TRUE(writeDumpFile(network, path).ok);
  return path;
}

TEST_F(GuiTest, OpensByExtensionAndRefusedFilesLeaveNoWindow) {
  struct Case {
    std::string path;
    bool opens;
  };
  // "x.in" is a prefix of "inp", so it checks that the whole extension must match. "missing.inp"
  // has the right extension but no file behind it.
  const Case cases[] = {
      {write("net.inp", kSmallScript), true},
      {dumpOfSmallScript(dir), true},
      {write("net.txt", kSmallScript), false},
      {write("x.in", kSmallScript), false},
      {dir.file("missing.inp"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The count taken before each case keeps the cases apart: a refused file must leave it
    // unchanged, and an accepted one must raise it by exactly one, with one window each.
    const std::size_t before = documentCount();
    DocTemplate::OpenDocument* opened = openThroughDialog(c.path);
    EXPECT_EQ(opened != nullptr, c.opens);
    EXPECT_EQ(documentCount(), before + (c.opens ? 1 : 0));
    EXPECT_EQ(windowCount(frame()), documentCount());
    if (!c.opens) {
      // Why, in the message pane; no message box.
      EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains(QString::fromStdString(c.path)));
      EXPECT_TRUE(dialogs.messages.empty());
    } else {
      EXPECT_EQ(opened->doc->Flags().pause, 1) << "a document opens parked";
    }
  }
  // Every case went through the dialog, so the front request is the first one made. The open
  // dialog is expected to default to "inp" and to list the input and dump filters in that order.
  const FileRequest& request = dialogs.fileRequests.front();
  EXPECT_EQ(request.defaultExtension, "inp");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].name, "Vendrel input file (*.inp)");
  EXPECT_EQ(request.filters[1].pattern, "*.dmp");
}

TEST_F(GuiTest, AFileReadInPartOpensAndShowsWhereReadingStopped) {
  // The second line has "oops" where a number belongs. The node read before it must be kept, the
  // document must still open, and the pane must cite file and line as "part.inp:2".
  DocTemplate::OpenDocument* opened = openThroughDialog(write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 oops\n"));
  ASSERT_NE(opened, nullptr);
  const QString note = frame().paneText(CMainFrame::kMessagePane);
  EXPECT_TRUE(note.contains("part.inp:2")) << note.toStdString();
  EXPECT_TRUE(dialogs.messages.empty());
  // As everywhere in these tests, the network is read only while a PauseScope holds the document.
  CVendrelappDoc::PauseScope hold(*opened->doc);
  EXPECT_EQ(opened->doc->GetNetwork().nodeCount(), 1u);
}

TEST_F(GuiTest, OpeningAPathThatIsOpenActivatesItsWindow) {
  const std::string first = write("first.inp", kSmallScript);
  DocTemplate::OpenDocument* a = openThroughDialog(first);
  openThroughDialog(write("second.inp", kSmallScript));
  // The second file must be active now, or activating the first one below could not be told apart
  // from no change at all.
  ASSERT_NE(activeView()->GetDocument(), a->doc.get());

  // Another spelling of the same file.
  EXPECT_EQ(openThroughDialog(dir.file("./first.inp")), a);
  EXPECT_EQ(documentCount(), 2u);
  EXPECT_EQ(windowCount(frame()), 2u);
  EXPECT_EQ(activeView()->GetDocument(), a->doc.get());
}

TEST_F(GuiTest, NewDocumentsAreNumberedAndWindowsOfOneDocumentToo) {
  // Untitled documents get a running number that is not reused: after 1 and 2, closing 2 and
  // asking again gives 3.
  command(ID_FILE_NEW);
  command(ID_FILE_NEW);
  EXPECT_EQ(activeDoc().GetTitle(), "Vendrela2");
  command(ID_FILE_CLOSE);
  command(ID_FILE_NEW);
  EXPECT_EQ(activeDoc().GetTitle(), "Vendrela3");

  // A second window on a document adds ":2" to its title but no document. Once one of the two
  // closes, the survivor's title drops the suffix again.
  command(ID_WINDOW_NEW);
  EXPECT_EQ(documentCount(), 2u);
  EXPECT_EQ(frame().activeChild()->windowTitle(), "Vendrela3:2");
  // Closing one window leaves the document; closing its last closes it.
  DocTemplate::OpenDocument* third = documents().find(activeDoc());
  frame().activeChild()->close();
  EXPECT_EQ(documentCount(), 2u);
  ASSERT_EQ(third->frames.size(), 1u);
  EXPECT_EQ(third->frames.front()->windowTitle(), "Vendrela3");
  // Closing the last window of Vendrela3 closes the document itself, and Vendrela1 becomes active.
  third->frames.front()->close();
  EXPECT_EQ(documentCount(), 1u);
  EXPECT_EQ(activeDoc().GetTitle(), "Vendrela1");
}

TEST_F(GuiTest, RecentFilesKeepTheLastFourInTheSettings) {
  std::vector<std::string> paths;
  // Five files are opened in order, n1 to n5. The list keeps four, newest first: File1 is n5,
  // File4 is n2, and n1 has fallen off.
  for (int i = 1; i <= 5; ++i) {
    paths.push_back(write("n" + std::to_string(i) + ".inp", kSmallScript));
    ASSERT_NE(openThroughDialog(paths.back()), nullptr);
  }
  settings->beginGroup("Recent File List");
  EXPECT_EQ(settings->childKeys(), QStringList({"File1", "File2", "File3", "File4"}));
  EXPECT_EQ(settings->value("File1").toString().toStdString(), fullPath(paths[4]));
  EXPECT_EQ(settings->value("File4").toString().toStdString(), fullPath(paths[1]));
  settings->endGroup();

  QStringList items;
  // Only visible actions in the recent-file id range count. Each shown entry carries a numbered
  // mnemonic, "&1 " for the newest.
  for (QAction* action : openMenu("&File")->actions()) {
    const int id = commandIdOf(action);
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST && action->isVisible()) items << action->text();
  }
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[0].startsWith("&1 ") && items[0].endsWith("n5.inp"));

  // An entry that no longer opens is dropped when chosen.
  documents().CloseAllDocuments();
  std::filesystem::remove(paths[3]);
  command(ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(documentCount(), 0u);
  EXPECT_EQ(app->recentFiles().entries().size(), 3u);
  command(ID_FILE_MRU_FILE1 + 1);  // now n3.inp
  EXPECT_EQ(activeDoc().GetTitle(), "n3.inp");

  // A new start reads the list back.
  test::ScriptedDialogs otherDialogs;
  // A second app built on the same settings must read back the same entries in the same order.
  CVendrelappApp again(otherDialogs, *settings);
  EXPECT_EQ(again.recentFiles().entries(), app->recentFiles().entries());
}

TEST_F(GuiTest, SaveAsTakesTheNewNameAndRecentFiles) {
  // In a fresh fixture the first new document is Vendrela1. Save As offers that title as the
  // starting name, writes the file, retitles the window with the file name and puts the full path
  // first in the recent list.
  command(ID_FILE_NEW);
  const std::string target = dir.file("saved.dmp");
  dialogs.files.push_back(target);
  command(ID_FILE_SAVE_AS);
  EXPECT_EQ(dialogs.fileRequests.back().initialPath, "Vendrela1");
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(frame().activeChild()->windowTitle(), "saved.dmp");
  EXPECT_EQ(app->recentFiles().entries().front(), fullPath(target));
}

TEST_F(GuiTest, SaveAsAddsTheDumpExtensionToANameWithoutOne) {
  // A name chosen without an extension gets ".dmp": "saved" is never written but "saved.dmp" is,
  // and reopening it from the recent list raises no message box.
  command(ID_FILE_NEW);
  dialogs.files.push_back(dir.file("saved"));
  command(ID_FILE_SAVE_AS);
  EXPECT_EQ(dialogs.fileRequests.back().defaultExtension, "dmp");
  EXPECT_FALSE(std::filesystem::exists(dir.file("saved")));
  EXPECT_EQ(app->recentFiles().entries().front(), fullPath(dir.file("saved.dmp")));
  command(ID_FILE_CLOSE);
  command(ID_FILE_MRU_FILE1);
  EXPECT_EQ(documentCount(), 1u) << "what Save As wrote opens again";
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(GuiTest, ALongNoteIsCutToItsPaneAndGoesWithItsNetwork) {
  // The small frame and the long file name make the note too wide for its pane. processEvents lets
  // the layout settle before the pane is measured.
  frame().resize(640, 480);
  const std::string part = write("a-network-whose-script-breaks-off-part-way.inp", "node a wire 0 0 0 8\nnode b wire 16 oops\n");
  ASSERT_NE(openThroughDialog(part), nullptr);
  QCoreApplication::processEvents();
  const QString note = frame().paneText(CMainFrame::kMessagePane);
  ASSERT_TRUE(note.contains("oops")) << note.toStdString();
  auto* pane = frame().findChild<ElidedLabel*>("pane0");
  ASSERT_NE(pane, nullptr);
  // The shown text is cut and marked as cut, while the tooltip keeps the whole note. The cut pane
  // must still end left of the position pane.
  EXPECT_TRUE(pane->isElided());
  EXPECT_TRUE(pane->text().endsWith(QChar(0x2026)));
  EXPECT_EQ(pane->toolTip(), note);
  const QLabel* position = frame().findChild<QLabel*>("pane1");
  EXPECT_LT(pane->geometry().right(), position->geometry().left()) << "the panes do not overlap";

  // Another network opened, or activated, takes the note away.
  DocTemplate::OpenDocument* partDoc = documents().find(activeDoc());
  // A note goes with its network: opening or activating another network resets the pane to
  // "Ready". Going back to part.inp's window does not bring the old note back.
  openThroughDialog(write("whole.inp", kSmallScript));
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "Ready");
  ASSERT_NE(openThroughDialog(write("again.inp", "node a wire 0 0 0 8\nnode b wire x\n")), nullptr);
  EXPECT_NE(frame().paneText(CMainFrame::kMessagePane), "Ready");
  frame().mdiArea().setActiveSubWindow(partDoc->frames.front());
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "Ready");
  command(ID_WINDOW_NEW);  // another window on the same network keeps a note about it
  // A bad change file applied to part.inp's network gives a note naming the file, and a further
  // window on that same network keeps showing it.
  dialogs.files.push_back(write("bad.rpl", "rep 0 0 wire x\n"));
  command(ID_EDIT_APPLYCHANGES);
  const QString applied = frame().paneText(CMainFrame::kMessagePane);
  EXPECT_TRUE(applied.contains("bad.rpl")) << applied.toStdString();
  command(ID_WINDOW_NEW);
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), applied);
}

TEST_F(GuiTest, ARecentFileThatNoLongerOpensSaysWhyInAMessageBox) {
  // A recent entry whose file was deleted is reported in one message box naming the full path. The
  // entry then leaves the list, which here empties it.
  const std::string path = write("gone.inp", kSmallScript);
  ASSERT_NE(openThroughDialog(path), nullptr);
  command(ID_FILE_CLOSE);
  std::filesystem::remove(path);
  command(ID_FILE_MRU_FILE1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find(fullPath(path)), std::string::npos) << dialogs.messages[0];
  EXPECT_TRUE(app->recentFiles().entries().empty());
}

TEST_F(GuiTest, RevertKeepsTheWindowsAndTheirViewsAndTheTooltipSaysWhatTheScriptSays) {
  // The lines before the first node line become the tooltip. A blank line starts a new paragraph
  // and "&" is escaped, as the expected HTML shows.
  const std::string script = "Ring: a not & a wire.\n\nWatch it blink.\nnode a not 0 0 0 8\nnode b wire 16 0 0 8\nconnect a b\n";
  DocTemplate::OpenDocument* opened = openThroughDialog(write("ring.inp", script));
  ASSERT_NE(opened, nullptr);
  CChildFrame* first = frame().activeChild();
  EXPECT_EQ(first->toolTip(), "<p>Ring: a not &amp; a wire.</p><p>Watch it blink.</p>");
  EXPECT_EQ(first->view()->toolTip(), first->toolTip());
  command(ID_WINDOW_NEW);
  CVendrelappView* second = activeView();
  // Scale and centre are changed on the second view so that the checks after Revert show this view
  // state survives it.
  second->state().m_dScale = 0.25;
  second->state().m_dCenterX = 7;
  EXPECT_EQ(frame().activeChild()->toolTip(), first->toolTip());

  command(ID_RUN_STEP);
  { CVendrelappDoc::PauseScope done(*opened->doc); }
  // One queued yes answers Revert's confirmation, and the single recorded question shows it was
  // asked only once.
  dialogs.answers = {true};
  EXPECT_TRUE(menuItem("&File", ID_FILE_REVERT)->isEnabled());
  command(ID_FILE_REVERT);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  // Revert rereads the file in place: still one document with both windows, the iteration count
  // back to 0 after the step, and the view paints again.
  EXPECT_EQ(documentCount(), 1u);
  EXPECT_EQ(opened->frames.size(), 2u);
  EXPECT_EQ(second->state().m_dScale, 0.25);
  EXPECT_EQ(second->state().m_dCenterX, 7.0);
  EXPECT_EQ(opened->doc->IterationCount(), 0u);
  EXPECT_TRUE(waitForPicture(*second));

  // A new document has no file to go back to, so Revert is disabled and its window has empty
  // tooltip text.
  command(ID_FILE_NEW);  // nothing to go back to
  EXPECT_FALSE(menuItem("&File", ID_FILE_REVERT)->isEnabled());
  EXPECT_EQ(frame().activeChild()->toolTip(), "");
}

TEST(GuiStart, TheCommandLineOpensItsFileOrEndsTheStart) {
  TempDir dir;
  QSettings settings(QString::fromStdString(dir.file("settings.ini")), QSettings::IniFormat);
  ScriptedDialogs dialogs;
  {
    // The block ends the first app before the second is built on the same settings and dialogs.
    CVendrelappApp app(dialogs, settings);
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(dir.write("start.inp", kSmallScript))}));
    ASSERT_EQ(app.docTemplate().documents().size(), 1u);
    CVendrelappDoc& doc = *app.docTemplate().documents().front()->doc;
    EXPECT_EQ(doc.Flags().pause, 1);
    CVendrelappDoc::PauseScope hold(doc);
    EXPECT_EQ(doc.GetNetwork().iteration, 0u);
  }
  CVendrelappApp refused(dialogs, settings);
  // A refused file makes InitInstance return false, with a start problem naming the file and no
  // document left open.
  EXPECT_FALSE(refused.InitInstance({QString::fromStdString(dir.write("start.txt", kSmallScript))}));
  EXPECT_NE(refused.startProblem().find("start.txt"), std::string::npos);
  EXPECT_TRUE(refused.docTemplate().documents().empty());
  // A desktop user, who sees no standard error, is told too.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find(refused.startProblem()), std::string::npos);
}

}  // namespace
}  // namespace vendrel::test
