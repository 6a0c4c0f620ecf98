// The editor in the desktop program, driven by mouse and keys: edit mode,
// selecting, moving, placing, turning, linking, removing, the clipboard and
// Undo and Redo of each, on a running network too.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QUndoStack>
#include <numbers>

#include "app/command_ids.h"
#include "app/qt/main_frame.h"
#include "app/qt/node_panel.h"
#include "app/qt/node_palette.h"
#include "app/qt/vendrelapp_view.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/build_network.h"
#include "tests/support/dump_text.h"

namespace vendrel::test {
namespace {

// A not gate at the origin linked to a wire on its right (kSmallScript),
// and a store below, unlinked.
constexpr const char* kEditScript =
    "node a not 0 0 0 8\nnode b wire 16 0 0 8\nconnect a b\nnode c store 0 -40 0 8\n";

// Each test starts from kEditScript opened through the dialog, in a maximised window so the view
// has real size. The starting dump is kept in before, and most tests compare against it after
// undoing everything.
class EditTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_NE(openThroughDialog(write("edit.inp", kEditScript)), nullptr);
    view = activeView();
    ASSERT_NE(view, nullptr);
    frame().activeChild()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    before = dump();
  }

  // The frame is made active and the view focused before every key, so keys reach the view even
  // after a palette or inspector field has taken focus.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    QTest::keyClick(view, k, modifiers);
  }

  // The client pixel of world point (x, y), one unit a pixel around the origin.
  QPoint at(double x, double y) const {
    // Valid only while the view has scale 1 and its centre at the origin. Screen y grows downward,
    // hence the minus: on an 800 by 600 view, at(16, 0) is (416, 300).
    return {view->width() / 2 + static_cast<int>(x), view->height() / 2 - static_cast<int>(y)};
  }

  void click(QPoint p, Qt::KeyboardModifiers modifiers = {}) { QTest::mouseClick(view, Qt::LeftButton, modifiers, p); }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    // The move to the midpoint gives the view motion between press and release, as a real drag
    // would.
    QTest::mousePress(view, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(view, from + (to - from) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);
  }

  std::string dump() {
    // Comparing text dumps checks every node and link at once.
    CVendrelappDoc::PauseScope hold(activeDoc());
    return test::dumpOf(activeDoc().GetNetwork());
  }

  // A copy of every node in walking order.
  std::vector<Node> nodes() {
    // These are copies, so they remain readable after the PauseScope ends and the network changes
    // again.
    CVendrelappDoc::PauseScope hold(activeDoc());
    std::vector<Node> copies;
    for (const Node* node : nodesInWalkOrder(activeDoc().GetNetwork())) copies.push_back(*node);
    return copies;
  }
  // Returns a pointer into all, usable only while that vector lives. Kinds 3, 2 and 0 are the not
  // gate, the wire and the store, as the positions checked in the tests show.
  const Node* find(const std::vector<Node>& all, int kind) {
    for (const Node& node : all) {
      if (node.kind == kind) return &node;
    }
    return nullptr;
  }

  std::size_t selected() { return view->editor()->selection().size(); }

  void undoAll() {
    while (view->undoStack()->canUndo()) key(Qt::Key_Z, Qt::ControlModifier);
  }

  CVendrelappView* view = nullptr;
  std::string before;
};

TEST_F(EditTest, EditModeIsOffUntilAskedForAndOutsideItAClickStillRecentres) {
  EXPECT_FALSE(view->InEditMode());
  EXPECT_FALSE(menuItem("&Edit", ID_EDIT_MODE)->isChecked());
  // Outside edit mode, a click 30 pixels right of centre makes x 30 the new centre. The centre is
  // then set back so that at() holds again.
  click(at(0, 0) + QPoint(30, 0));
  EXPECT_EQ(view->state().m_dCenterX, 30.0);
  view->state().m_dCenterX = 0;

  key(Qt::Key_E);
  EXPECT_TRUE(view->InEditMode());
  EXPECT_TRUE(menuItem("&Edit", ID_EDIT_MODE)->isChecked());
  EXPECT_TRUE(toolButton(ID_EDIT_MODE) != nullptr);
  click(at(30, 0));
  EXPECT_EQ(view->state().m_dCenterX, 0.0) << "in edit mode a click selects, it does not re-centre";
  key(Qt::Key_E);
  EXPECT_FALSE(view->InEditMode());
}

TEST_F(EditTest, ClickShiftAndCtrlSelectAndADragMovesTheSelectionWithUndoAndRedo) {
  key(Qt::Key_E);
  // A plain click replaces the selection, Shift+click adds to it and Ctrl+click toggles one node.
  click(at(0, 0));
  EXPECT_EQ(selected(), 1u);
  click(at(16, 0), Qt::ShiftModifier);
  EXPECT_EQ(selected(), 2u);
  click(at(16, 0), Qt::ControlModifier);
  EXPECT_EQ(selected(), 1u) << "Ctrl+click takes a selected node out";
  click(at(16, 0), Qt::ControlModifier);
  EXPECT_EQ(selected(), 2u);
  click(at(100, 100));
  EXPECT_EQ(selected(), 0u) << "a click on nothing empties the selection";
  click(at(0, 0));
  click(at(16, 0), Qt::ShiftModifier);

  // Dragging a selected node moves the whole selection by the drag: (50, -20) takes the not gate
  // from x 0 to 50 and the wire from 16 to 66.
  drag(at(0, 0), at(50, -20));
  std::vector<Node> moved = nodes();
  EXPECT_EQ(find(moved, 3)->x, 50);
  EXPECT_EQ(find(moved, 3)->y, -20);
  EXPECT_EQ(find(moved, 2)->x, 66);
  EXPECT_EQ(find(moved, 2)->links[3].partnerPort, 1) << "the link stays";
  EXPECT_EQ(find(moved, 0)->y, -40) << "the store was not selected";

  // Ctrl+Y and Ctrl+Shift+Z both redo, and each undo restores the exact dump.
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(dump(), before);
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(find(nodes(), 2)->x, 66);
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(find(nodes(), 3)->x, 50);
  undoAll();
  EXPECT_EQ(dump(), before);
}

TEST_F(EditTest, ARectangleSelectsAndDeleteRemovesNodesAndLinksUntilUndone) {
  key(Qt::Key_E);
  // Dragging from a node that is not selected picks it and moves it; from
  // empty plane it draws a rectangle.
  drag(at(-30, 20), at(30, -20));
  // The rectangle from (-30, 20) to (30, -20) holds the not gate at x 0 and the wire at x 16, but
  // not the store at y -40, hence two.
  EXPECT_EQ(selected(), 2u);
  drag(at(-30, -60), at(-20, -50), Qt::ShiftModifier);
  EXPECT_EQ(selected(), 2u) << "an empty rectangle with Shift adds nothing";
  // Delete leaves only the store (kind 0) and takes the link between the removed nodes with it.
  key(Qt::Key_Delete);
  std::vector<Node> left = nodes();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].kind, 0);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(dump(), before) << "the nodes come back in their places, with their link";
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(nodes().size(), 1u);
  undoAll();
  EXPECT_EQ(dump(), before);
}

TEST_F(EditTest, RAndShiftRTurnTheSelectionKeepingLinksOnTheirSides) {
  key(Qt::Key_E);
  click(at(16, 0));
  // R turns the selected wire a quarter turn about its own centre: angle pi/2, x unchanged, and
  // the link renumbered on both ends.
  key(Qt::Key_R);
  const Node* wire = find(nodes(), 2);
  std::vector<Node> turned = nodes();
  wire = find(turned, 2);
  EXPECT_DOUBLE_EQ(wire->angle, std::numbers::pi / 2);
  EXPECT_EQ(wire->x, 16);
  // The side that faced the not gate (port 3, its left) is now port 2.
  EXPECT_NE(wire->links[2].partner, nullptr);
  EXPECT_EQ(find(turned, 3)->links[1].partnerPort, 2);
  // Two Shift+R turns back from pi/2 give -pi/2, which the test expects stored as 3pi/2.
  // EXPECT_NEAR allows for rounding in that sum.
  key(Qt::Key_R, Qt::ShiftModifier);
  key(Qt::Key_R, Qt::ShiftModifier);
  EXPECT_NEAR(find(nodes(), 2)->angle, 3 * std::numbers::pi / 2, 1e-12);
  undoAll();
  EXPECT_EQ(dump(), before);
}

TEST_F(EditTest, ThePaletteShowsTheKindsAndAClickPlacesOneWithItsHeadingAndSize) {
  command(ID_VIEW_PALETTE);
  NodePalette& palette = frame().palette();
  ASSERT_FALSE(palette.isHidden());
  EXPECT_EQ(palette.kinds().count(), 26) << "Select and the 25 kinds";
  EXPECT_EQ(palette.kinds().item(7)->text().toStdString(), "rfuse");
  key(Qt::Key_E);
  // With kind 5 picked and heading "90", a click places the node at the click point with angle
  // pi/2, size 8 and vx 0, and selects it alone.
  palette.PickKind(5);
  palette.heading().setCurrentText("90");
  click(at(-60, 30));
  std::vector<Node> placed = nodes();
  ASSERT_EQ(placed.size(), 4u);
  const Node* fuse = find(placed, 5);
  ASSERT_NE(fuse, nullptr);
  EXPECT_EQ(fuse->x, -60);
  EXPECT_EQ(fuse->y, 30);
  EXPECT_DOUBLE_EQ(fuse->angle, std::numbers::pi / 2);
  EXPECT_EQ(fuse->size, 8);
  EXPECT_EQ(fuse->vx, 0);
  EXPECT_EQ(selected(), 1u) << "the new node is selected";

  // A heading that does not parse places nothing, and the pane names the heading instead.
  palette.heading().setCurrentText("a quarter");
  click(at(60, 30));
  EXPECT_EQ(nodes().size(), 4u);
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("heading")) << frame().paneText(0).toStdString();

  key(Qt::Key_Escape);
  EXPECT_EQ(palette.PickedKind(), -1) << "Escape goes back to selecting";
  // With no kind picked, the same click selects the node placed there; a second Escape clears the
  // selection.
  click(at(-60, 30));
  EXPECT_EQ(selected(), 1u);
  key(Qt::Key_Escape);
  EXPECT_EQ(selected(), 0u);
  undoAll();
  EXPECT_EQ(dump(), before);
}

TEST_F(EditTest, DraggingFromASideDotLinksFacingPortsAndSaysWhyWhenItCannot) {
  key(Qt::Key_E);
  // The store's front (port 0, up) faces the not gate above it: linked.
  drag(at(0, -32), at(0, 0));
  std::vector<Node> linked = nodes();
  EXPECT_EQ(find(linked, 0)->links[0].partnerPort, 2);
  EXPECT_EQ(find(linked, 3)->links[2].partnerPort, 0);

  // The wire's right side (port 1) does not face the store, below on its left.
  drag(at(24, 0), at(0, -40));
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("does not face"))
      << frame().paneText(CMainFrame::kMessagePane).toStdString();
  // The refused link adds no undo step: the stack still holds only the first link.
  EXPECT_EQ(view->undoStack()->count(), 1);

  // Dragging a link's end away unlinks it.
  drag(at(8, 0), at(8, 60));
  std::vector<Node> unlinked = nodes();
  EXPECT_EQ(find(unlinked, 3)->links[1].partner, nullptr);
  EXPECT_EQ(find(unlinked, 2)->links[3].partner, nullptr);

  // The touching dots are one place: a drag from there onto either node
  // links the two.
  drag(at(8, 0), at(0, 0));
  EXPECT_EQ(find(nodes(), 2)->links[3].partnerPort, 1);
  // Unlinked again, then a drag from the shared place onto the wire links the same pair from the
  // other side.
  drag(at(8, 0), at(8, 60));
  drag(at(8, 0), at(16, 0));
  EXPECT_EQ(find(nodes(), 3)->links[1].partnerPort, 3);
  undoAll();
  EXPECT_EQ(dump(), before);
}

TEST_F(EditTest, CutCopyAndPasteGoThroughScriptTextAlsoIntoAnotherNetwork) {
  key(Qt::Key_E);
  // The rectangle selects the not gate and the wire. Copying writes them as script text, named
  // from n1, with their connect line.
  drag(at(-30, 20), at(30, -20));
  key(Qt::Key_C, Qt::ControlModifier);
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.contains("node n1 not")) << text.toStdString();
  EXPECT_TRUE(text.contains("connect")) << text.toStdString();

  // The cursor is put at (100, 100) before pasting. The count below tells copies from originals by
  // a y other than 0 and -40.
  QCursor::setPos(view->mapToGlobal(at(100, 100)));
  key(Qt::Key_V, Qt::ControlModifier);
  std::vector<Node> pasted = nodes();
  ASSERT_EQ(pasted.size(), 5u);
  int linkedCopies = 0;
  for (const Node& node : pasted) linkedCopies += node.y != 0 && node.y != -40 && node.links[1].partner != nullptr;
  EXPECT_EQ(linkedCopies, 1) << "the copies are linked as the originals";

  key(Qt::Key_X, Qt::ControlModifier);  // the pasted copies are selected
  EXPECT_EQ(nodes().size(), 3u);
  EXPECT_EQ(dump(), before);

  // Into a new network, as it was on the clipboard.
  command(ID_FILE_NEW);
  view = activeView();
  ASSERT_NE(view, nullptr);
  key(Qt::Key_E);
  key(Qt::Key_V, Qt::ControlModifier);
  // The clipboard still holds the two nodes, so the new network gets both, and one undo removes
  // the whole paste.
  EXPECT_EQ(nodes().size(), 2u);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(nodes().size(), 0u);

  // Text that is not a script: nothing, and the message pane says so.
  QApplication::clipboard()->setText("Dear diary, node of my dreams");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(nodes().size(), 0u);
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("Nothing pasted"))
      << frame().paneText(CMainFrame::kMessagePane).toStdString();
}

TEST_F(EditTest, LinksAndSelectionMarksShowOnlyWhenAskedFor) {
  ASSERT_TRUE(waitForPicture(*view));
  // Pictures are compared pixel by pixel through grab(). The plain one has links hidden and
  // nothing selected.
  const QImage plain = screenOf(*view);
  command(ID_VIEW_SHOWLINKS);
  EXPECT_TRUE(menuItem("&View", ID_VIEW_SHOWLINKS)->isChecked());
  EXPECT_NE(screenOf(*view), plain) << "the link is drawn";
  command(ID_VIEW_SHOWLINKS);
  EXPECT_EQ(screenOf(*view), plain);
  key(Qt::Key_E);
  // Selecting the store in edit mode marks it in the picture.
  click(at(0, -40));
  EXPECT_NE(screenOf(*view), plain);
  key(Qt::Key_E);
  EXPECT_EQ(screenOf(*view), plain) << "leaving edit mode leaves the picture as it was";
}

TEST_F(EditTest, EditsWhileTheNetworkRunsAndItRunsOnFromThem) {
  key(Qt::Key_E);
  // Space starts the run, and every edit below happens with pause at 0.
  key(Qt::Key_Space);
  ASSERT_EQ(activeDoc().Flags().pause, 0);
  click(at(0, -40));
  key(Qt::Key_Delete);
  drag(at(-30, 20), at(30, -20));
  key(Qt::Key_R);
  key(Qt::Key_C, Qt::ControlModifier);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(nodes().size(), 4u);
  // The two undos take back the paste and the turn but not the delete, so two nodes remain.
  key(Qt::Key_Z, Qt::ControlModifier);
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(nodes().size(), 2u);
  EXPECT_EQ(activeDoc().Flags().pause, 0) << "still running";
  const std::uint32_t iteration = [&] {
    CVendrelappDoc::PauseScope hold(activeDoc());
    return activeDoc().GetNetwork().iteration;
  }();
  // More than two further iterations show the run went on from the edited network. After stopping,
  // check() is expected to return empty text.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        CVendrelappDoc::PauseScope hold(activeDoc());
        return activeDoc().GetNetwork().iteration > iteration + 2;
      },
      60000));
  key(Qt::Key_Space);
  CVendrelappDoc::PauseScope hold(activeDoc());
  EXPECT_EQ(activeDoc().GetNetwork().check(), "");
}

TEST_F(EditTest, TheInspectorsFieldsChangeTheOneSelectedNode) {
  command(ID_VIEW_INSPECTOR);
  NodePanel& inspector = frame().nodePanel();
  QCoreApplication::processEvents();  // the panel takes its room
  key(Qt::Key_E);
  click(at(16, 0));
  // The test waits for the panel to become editable instead of expecting it at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return inspector.IsEditable(); }, 60000));
  EXPECT_EQ(inspector.fieldText("Kind"), "wire (code 2)");
  EXPECT_FALSE(inspector.field("Centre")->isReadOnly());
  EXPECT_TRUE(inspector.field("Record")->isReadOnly());

  auto type = [&](const QString& label, const QString& text) {
    // Selects the whole field, types the new text over it and commits with Return.
    QLineEdit* field = inspector.field(label);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  };
  // Four accepted fields give four undo steps. The wire, second in walk order, becomes a not at
  // (20, 4) facing pi/2, with signal 2 set to -7.
  type("Centre", "20, 4");
  type("Kind", "not");
  type("Heading", "90 deg");
  type("Signal 2 (back)", "-7");
  std::vector<Node> changed = nodes();
  ASSERT_EQ(changed.size(), 3u);
  const Node& node = changed[1];
  EXPECT_EQ(node.x, 20);
  EXPECT_EQ(node.y, 4);
  EXPECT_EQ(node.kind, 3);
  EXPECT_DOUBLE_EQ(node.angle, std::numbers::pi / 2);
  EXPECT_EQ(node.signal[2], -7);
  EXPECT_EQ(view->undoStack()->count(), 4);

  // A value that does not parse changes nothing, adds no undo step and is named in the pane.
  type("Size", "big");
  EXPECT_TRUE(frame().paneText(CMainFrame::kMessagePane).contains("Size not changed"))
      << frame().paneText(CMainFrame::kMessagePane).toStdString();
  EXPECT_EQ(view->undoStack()->count(), 4);
  undoAll();
  EXPECT_EQ(dump(), before);

  click(at(100, 100));  // nothing selected: the fields are read-only again
  ASSERT_TRUE(QTest::qWaitFor([&] { return !inspector.IsEditable(); }, 60000));
  EXPECT_TRUE(inspector.field("Centre")->isReadOnly());
}

TEST_F(EditTest, AChangeFileAppliedFromTheEditMenuIsOneUndoableStep) {
  // The change file is applied outside edit mode, and all its edits count as one undo step, "Apply
  // Changes". Redo brings back the exact dump taken after it.
  dialogs.files = {write("cut.rpl", "rep 16 0 not 1\nexc -5 -5 5 5\n")};
  command(ID_EDIT_APPLYCHANGES);
  std::vector<Node> changed = nodes();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].kind, 3);
  EXPECT_EQ(view->undoStack()->count(), 1);
  EXPECT_EQ(view->undoStack()->undoText().toStdString(), "Apply Changes");
  const std::string after = dump();
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(dump(), before);
  key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(dump(), after);
}

}  // namespace
}  // namespace vendrel::test
