// The menu bars with and without a document window, the prompts in the
// message pane and the toolbar's tooltips.

#include <QMenuBar>
#include <QToolBar>

#include "app/command_ids.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

// Each popup as "title: item | item | ...", separators as "-".
std::vector<std::string> menuBarOutline(QMenuBar& bar) {
  // One string per popup on the bar, in bar order, so that a whole menu bar can be compared with a
  // single EXPECT_EQ against the tables below.
  std::vector<std::string> outline;
  for (QAction* popup : bar.actions()) {
    std::string line = popup->text().toStdString() + ":";
    for (QAction* item : popup->menu()->actions()) {
      // Hidden items are left out, so the outline shows what a user would see rather than every
      // action the popup holds.
      if (!item->isVisible()) continue;
      // Texts keep the & mnemonic marker and the tab before the shortcut, which is why the
      // expected strings below carry both as they are.
      line += " " + (item->isSeparator() ? std::string("-") : item->text().toStdString()) + " |";
    }
    outline.push_back(line);
  }
  return outline;
}

using Outline = std::vector<std::string>;

// The bar while no document window is open: only File, View and Help, with Recent File as the
// placeholder item.
const Outline kWithoutDocument = {
    "&File: &New\tCtrl+N | &Open...\tCtrl+O | - | Recent File | - | E&xit |",
    "&View: &Toolbar | &Status Bar |",
    "&Help: &About Vendrelapp... |",
};

// The bar while a document window is open; the Edit, Run, Tools and Window popups come with it.
const Outline kWithDocument = {
    "&File: &New\tCtrl+N | &Open...\tCtrl+O | &Close | Save &As... | &Revert | - | &Export Picture... | "
    "&Print...\tCtrl+P | Print Pre&view... | - | Recent File | - | E&xit |",
    "&Edit: &Undo\tCtrl+Z | &Redo\tCtrl+Y | - | Cu&t\tCtrl+X | &Copy\tCtrl+C | &Paste\tCtrl+V | &Delete\tDel | - | "
    "Turn &Right\tR | Turn &Left\tShift+R | - | &Edit Mode\tE | - | Apply changes... |",
    "&View: &Zoom In... | Z&oom Out... | Zoom to &Fit\tF | - | Show Signals | Show Signal Values | Show &Links | - | "
    "&Toolbar | &Status Bar | Node &Inspector | &Palette |",
    "&Run: &Go...\tSpace | &Stop...\tSpace | S&tep\t. | - | S&peed | &Run For... |",
    "&Tools: &Animation... | Stop A&nimation |",
    "&Window: &New Window | &Cascade | &Tile | &Arrange Icons |",
    "&Help: &About Vendrelapp... |",
};

TEST_F(GuiTest, TheMenuBarFollowsWhetherADocumentWindowIsOpen) {
  EXPECT_EQ(frame().menuResource(), IDR_MAINFRAME);
  EXPECT_EQ(menuBarOutline(*frame().menuBar()), kWithoutDocument);
  EXPECT_FALSE(menuItem("&File", ID_FILE_MRU_FILE1)->isEnabled());  // the greyed placeholder
  EXPECT_EQ(frame().windowTitle(), "Vendrelapp");

  // A new document switches the bar to the document menu resource and puts its default name,
  // Vendrela1, in the title.
  command(ID_FILE_NEW);
  EXPECT_EQ(frame().menuResource(), IDR_VENDRELATYPE);
  EXPECT_EQ(menuBarOutline(*frame().menuBar()), kWithDocument);
  EXPECT_EQ(frame().windowTitle(), "Vendrelapp - Vendrela1");

  command(ID_FILE_CLOSE);
  EXPECT_EQ(documentCount(), 0u);
  EXPECT_EQ(menuBarOutline(*frame().menuBar()), kWithoutDocument);
}

TEST_F(GuiTest, TheWindowMenuListsTheOpenWindows) {
  command(ID_FILE_NEW);
  command(ID_WINDOW_NEW);  // a second window on Vendrela1
  // The second new document, Vendrela2, is created last and so is the active window, the one
  // expected with a check mark.
  command(ID_FILE_NEW);
  QMenu* menu = openMenu("&Window");
  QStringList listed;
  for (QAction* action : menu->actions()) {
    // Only checkable actions are taken as window entries; a * marks the checked one, the active
    // window.
    if (action->isCheckable()) listed << action->text() + (action->isChecked() ? "*" : "");
  }
  EXPECT_EQ(listed, QStringList({"&1 Vendrela1:1", "&2 Vendrela1:2", "&3 Vendrela2*"}));
  // Opened twice, the list is not repeated.
  const QList<QAction*> again = openMenu("&Window")->actions();
  EXPECT_EQ(std::count_if(again.begin(), again.end(), [](QAction* a) { return a->isCheckable(); }), 3);
}

TEST_F(GuiTest, PromptsGoToTheMessagePaneAndTooltipsToTheButtons) {
  command(ID_FILE_NEW);
  // Emitting hovered stands for the pointer resting on the item.
  emit menuItem("&File", ID_FILE_OPEN)->hovered();
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "Open an existing document");
  emit menuItem("&Run", ID_RUN_GO)->hovered();
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "");  // own commands have no prompt
  // Once the menu closes, the pane goes back to Ready.
  frame().OnMenuHidden();
  EXPECT_EQ(frame().paneText(CMainFrame::kMessagePane), "Ready");

  QStringList tips;
  // Separators become | so that the expected list shows where the toolbar's groups break.
  for (QAction* action : frame().toolBar().actions()) {
    tips << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
  }
  // The program's own buttons name their command and its key.
  EXPECT_EQ(tips, QStringList({"Open", "Save As", "|", "About", "|", "Zoom In (Ctrl++)", "Zoom Out (Ctrl+-)",
                               "Zoom to Fit (F)", "|", "Go (Space)", "Stop (Space)", "Step (.)", "Speed: iterations per second", "|",
                               "Show Signals", "Show Signal Values", "|", "Edit Mode (E)"}));
}

}  // namespace
}  // namespace vendrel::test
