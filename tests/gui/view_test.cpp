// The view: its picture, zoom (by command, wheel and fitting), re-centring,
// dragging, the keys that move the picture and run the network, the
// position readout and printing.

#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "app/command_ids.h"
#include "app/qt/node_panel.h"
#include "app/qt/vendrelapp_view.h"
#include "display/framing.h"
#include "display/picture_frame.h"
#include "files/network_generator.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

// Each test starts from kSmallScript opened through File > Open in a maximised, exposed window:
// node a at the world origin, node b 16 units to its right.
class ViewTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_NE(openThroughDialog(write("net.inp", kSmallScript)), nullptr);
    view = activeView();
    ASSERT_NE(view, nullptr);
    frame().activeChild()->showMaximized();
    // Waiting for exposure gives the view its final size before the tests use width(), height() or
    // centre().
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  }

  // The pixel the view's centre maps to; the tests offset from it to reach world points at known
  // distances.
  QPoint centre() const { return {view->width() / 2, view->height() / 2}; }

  // A key pressed while the view has the focus.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
    // Key events go to the focus widget of the active window, so both are set before the click.
    QApplication::setActiveWindow(&frame());
    view->setFocus();
    QTest::keyClick(view, k, modifiers);
  }

  // Asks the view for a reading of its node and waits until it is taken up.
  bool readingTakenUp() {
    // ReadNode returns a serial for the request; HasReading reports when the reading with that
    // serial has come back, waited for up to a minute.
    const std::uint64_t serial = view->ReadNode();
    return QTest::qWaitFor([&] { return view->HasReading(serial); }, 60000);
  }

  void wheel(QPoint at, int delta) {
    // One notch of a standard wheel is 120 in angleDelta; the delta goes in the y component, as
    // from a vertical wheel.
    QWheelEvent e(QPointF(at), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  }

  int darkPixelsNear(const QImage& image, QPoint p, int radius) {
    int dark = 0;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y) {
      for (int x = p.x() - radius; x <= p.x() + radius; ++x) {
        // Pixels outside the image are skipped, so a square reaching over the edge just counts
        // fewer; gray below 100 counts as dark.
        if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100) ++dark;
      }
    }
    return dark;
  }

  CVendrelappView* view = nullptr;
};

TEST_F(ViewTest, PaintsTheNetworkAroundTheWorldOriginRunningOrNot) {
  // The node at the origin is drawn around the client centre; the one at
  // x = 16 a node's width to the right; nothing far off.
  ASSERT_TRUE(waitForPicture(*view));
  const QImage still = screenOf(*view);
  // At the starting scale of 1 a world unit is a pixel, so centre() + (16, 0) is node b's centre.
  EXPECT_GT(darkPixelsNear(still, centre(), 9), 10);
  EXPECT_GT(darkPixelsNear(still, centre() + QPoint(16, 0), 9), 10);
  // 100 pixels below the centre is clear of both nodes, which reach only 8 units in y.
  EXPECT_EQ(darkPixelsNear(still, centre() + QPoint(0, 100), 20), 0);

  command(ID_RUN_GO);
  ASSERT_TRUE(waitForPicture(*view));
  const QImage running = screenOf(*view);
  EXPECT_GT(darkPixelsNear(running, centre(), 9), 10);
  EXPECT_EQ(activeDoc().Flags().pause, 0) << "painting leaves a running simulation running";
  command(ID_RUN_STOP);
}

TEST_F(ViewTest, ZoomAndAClickOnThePictureMoveWhatItShows) {
  command(ID_VIEW_ZOOMIN);
  // The view starts at scale 1, in world units per pixel; one zoom in takes it to 2/3 exactly.
  EXPECT_EQ(view->state().m_dScale, 0.6666666666666666);
  command(ID_VIEW_ZOOMOUT);
  command(ID_VIEW_ZOOMOUT);
  // Each zoom out multiplies by 3/2: 2/3 × 3/2 × 3/2 = 1.5, within rounding.
  EXPECT_NEAR(view->state().m_dScale, 1.5, 1e-15);

  view->state().m_dScale = 2.0;
  QTest::mouseClick(view, Qt::LeftButton, {}, centre());
  EXPECT_EQ(view->state().m_dCenterX, 0.0);
  QTest::mouseClick(view, Qt::LeftButton, {}, centre() + QPoint(10, 0));
  // 10 pixels right at 2 units per pixel is 20 units, so the new centre is x = 20.
  EXPECT_EQ(view->state().m_dCenterX, 20.0);
  EXPECT_EQ(view->state().m_dCenterY, 0.0);
  // A right click leaves the centre where it was.
  QTest::mouseClick(view, Qt::RightButton, {}, centre() + QPoint(10, 10));
  EXPECT_EQ(view->state().m_dCenterX, 20.0);
}

TEST_F(ViewTest, ZoomToFitShowsTheWholeNetworkAndLeavesAnEmptyOneAsItIs) {
  // The two nodes reach from x -8 to 24 and y -8 to 8.
  const double scale = std::max(32.0 / (view->width() * 0.9), 16.0 / (view->height() * 0.9));
  command(ID_VIEW_ZOOMFIT);
  // The fitted centre is the middle of the bounds: (-8 + 24) / 2 = 8 and (-8 + 8) / 2 = 0.
  EXPECT_EQ(view->state().m_dCenterX, 8.0);
  EXPECT_EQ(view->state().m_dCenterY, 0.0);
  EXPECT_DOUBLE_EQ(view->state().m_dScale, scale);

  view->state().m_dCenterX = 500;
  // The F key fits again from wherever the view was moved.
  key(Qt::Key_F);
  EXPECT_EQ(view->state().m_dCenterX, 8.0);

  command(ID_FILE_NEW);
  CVendrelappView* empty = activeView();
  empty->state().m_dCenterX = 3;
  // A new document has no nodes, so fitting leaves its centre and its scale of 1 untouched.
  command(ID_VIEW_ZOOMFIT);
  EXPECT_EQ(empty->state().m_dCenterX, 3.0);
  EXPECT_EQ(empty->state().m_dScale, 1.0);
}

TEST_F(ViewTest, TheWheelAndTheKeysZoomAroundThePointer) {
  const QPoint at = centre() + QPoint(-70, 33);
  view->state().m_dScale = 1.5;
  // The world point under the pointer before zooming; the wheel must keep it under the same pixel.
  const PointF under = view->state().mapping(view->width(), view->height()).pixelToWorld(at.x(), at.y());
  wheel(at, 120);
  EXPECT_EQ(view->state().m_dScale, 1.5 * ViewState::kZoomInFactor);
  const PointF after = view->state().mapping(view->width(), view->height()).pixelToWorld(at.x(), at.y());
  EXPECT_NEAR(after.x, under.x, 1e-9);
  EXPECT_NEAR(after.y, under.y, 1e-9);
  wheel(at, -60);  // half a notch: no step yet
  EXPECT_EQ(view->state().m_dScale, 1.5 * ViewState::kZoomInFactor);
  // The second half notch completes a full notch down, and zooming out undoes the zoom in.
  wheel(at, -60);
  EXPECT_NEAR(view->state().m_dScale, 1.5, 1e-15);

  // Ctrl++ zooms in from 1.5 by the same factor, to 1.
  key(Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_NEAR(view->state().m_dScale, 1.0, 1e-15);
  // Ctrl+= zooms in like Ctrl++, and Ctrl+- then undoes it, leaving 1.
  key(Qt::Key_Equal, Qt::ControlModifier);
  key(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(view->state().m_dScale, 1.0, 1e-15);
}

TEST_F(ViewTest, ADragMovesThePictureAndAShortPressStillRecentres) {
  view->state().m_dScale = 2.0;
  // 20 pixels beyond the platform's drag threshold, so the press counts as a drag and not a click.
  const int far = QApplication::startDragDistance() + 20;
  QTest::mousePress(view, Qt::LeftButton, {}, centre());
  QTest::mouseMove(view, centre() + QPoint(far, 0));
  QTest::mouseMove(view, centre() + QPoint(far, far));
  QTest::mouseRelease(view, Qt::LeftButton, {}, centre() + QPoint(far, far));
  // The picture went right and down with the pointer: the plane left and up.
  EXPECT_EQ(view->state().m_dCenterX, -2.0 * far);
  // Screen y grows downwards and world y upwards, so a downward drag of far pixels at scale 2
  // raises the centre by 2 × far.
  EXPECT_EQ(view->state().m_dCenterY, 2.0 * far);

  view->state().m_dCenterX = 0;
  view->state().m_dCenterY = 0;
  // Less than half the drag threshold and never negative, so the movement stays a click.
  const int near = std::max(QApplication::startDragDistance() / 2 - 1, 0);
  QTest::mousePress(view, Qt::LeftButton, {}, centre() + QPoint(10, 0));
  QTest::mouseMove(view, centre() + QPoint(10 + near, 0));
  QTest::mouseRelease(view, Qt::LeftButton, {}, centre() + QPoint(10 + near, 0));
  EXPECT_EQ(view->state().m_dCenterX, 20.0) << "a click re-centres where it went down";
  EXPECT_EQ(view->state().m_dCenterY, 0.0);
}

TEST_F(ViewTest, ArrowKeysMoveThePictureByATenthOfTheView) {
  key(Qt::Key_Right);
  // At the starting scale of 1, a tenth of the width in pixels is the same number of world units.
  EXPECT_DOUBLE_EQ(view->state().m_dCenterX, view->width() * 0.1);
  // Up raises the centre's y, as world y points up.
  key(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(view->state().m_dCenterY, view->height() * 0.1);
  key(Qt::Key_Left);
  key(Qt::Key_Down);
  EXPECT_NEAR(view->state().m_dCenterX, 0.0, 1e-12);
  EXPECT_NEAR(view->state().m_dCenterY, 0.0, 1e-12);
}

TEST_F(ViewTest, SpaceRunsAndStopsAndThePeriodSteps) {
  CVendrelappDoc& doc = activeDoc();
  // Space toggles the run: the first press clears pause, the second sets it again.
  key(Qt::Key_Space);
  EXPECT_EQ(doc.Flags().pause, 0);
  key(Qt::Key_Space);
  EXPECT_EQ(doc.Flags().pause, 1);
  std::uint32_t before = 0;
  {
    // The count is read while a PauseScope holds the document, the same way it is read after the
    // step below.
    CVendrelappDoc::PauseScope hold(doc);
    before = doc.GetNetwork().iteration;
  }
  key(Qt::Key_Period);
  CVendrelappDoc::PauseScope hold(doc);  // returns once the step is done
  EXPECT_EQ(doc.GetNetwork().iteration, before + 1);
  // A single step leaves the network paused.
  EXPECT_EQ(doc.Flags().pause, 1);
}

TEST_F(ViewTest, TheInspectorShowsTheNodeUnderThePointerLiveAndHoldsOneOnShiftClick) {
  NodePanel& inspector = frame().nodePanel();
  EXPECT_TRUE(inspector.isHidden()) << "the window starts as it always has";
  command(ID_VIEW_INSPECTOR);
  ASSERT_FALSE(inspector.isHidden());
  EXPECT_TRUE(menuItem("&View", ID_VIEW_INSPECTOR)->isChecked());
  // The header names the document's file.
  EXPECT_TRUE(inspector.headerText().startsWith("net.inp"));

  QCoreApplication::processEvents();  // the panel takes its room, and the view shrinks
  QTest::mouseMove(view, centre() + QPoint(2, 3));  // on the inverter at the origin
  ASSERT_TRUE(readingTakenUp());
  EXPECT_EQ(inspector.fieldText("Kind"), "not (code 3)");
  EXPECT_EQ(inspector.fieldText("Name"), "a");
  EXPECT_EQ(inspector.fieldText("Record"), "1");
  EXPECT_EQ(inspector.fieldText("Centre"), "0, 0");
  // Node a's right-hand link goes to b, record 2, at its port 3.
  EXPECT_EQ(inspector.fieldText("Link 1 (right)"), "record 2, port 3");
  EXPECT_TRUE(inspector.stateText().contains("iteration 0"));

  // Live: after a step, the next refresh tick reads it again.
  command(ID_RUN_STEP);
  { CVendrelappDoc::PauseScope done(activeDoc()); }
  // Calling OnTimer stands for the refresh tick that makes the panel read the node again.
  frame().OnTimer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return inspector.stateText().contains("iteration 1"); }, 60000));

  // Shift+click holds the wire, whatever the pointer does next, and does not
  // re-centre.
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centre() + QPoint(16, 0));
  ASSERT_TRUE(readingTakenUp());
  EXPECT_TRUE(view->holdsNode());
  EXPECT_EQ(inspector.fieldText("Kind"), "wire (code 2)");
  EXPECT_EQ(view->state().m_dCenterX, 0.0);
  // The pointer goes back to node a, yet the panel keeps showing the held node b.
  QTest::mouseMove(view, centre());
  ASSERT_TRUE(readingTakenUp());
  EXPECT_EQ(inspector.fieldText("Name"), "b");

  // On nothing, it lets go.
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centre() + QPoint(0, 100));
  ASSERT_TRUE(readingTakenUp());
  EXPECT_FALSE(view->holdsNode());
  EXPECT_EQ(inspector.fieldText("Kind"), "");
}

TEST_F(ViewTest, ThePositionPaneShowsTheWorldPointUnderTheMouse) {
  view->state().m_dScale = 1.5;
  QTest::mouseMove(view, centre() + QPoint(-3, -4));
  // At scale 1.5, (-3, -4) pixels is x = -4.5 and, with screen y flipped, y = 6; the pane shows
  // -4.5 as -4.
  EXPECT_EQ(frame().paneText(CMainFrame::kPositionPane), "-4,6");
}

TEST_F(ViewTest, PrintsThePictureToAPdfFile) {
  // A non-empty pdfPath makes the scripted print dialog accept and send the printout to that file.
  dialogs.pdfPath = dir.file("net.pdf");
  command(ID_FILE_PRINT);
  ASSERT_TRUE(std::filesystem::exists(dialogs.pdfPath));
  EXPECT_EQ(readWholeFile(dialogs.pdfPath).substr(0, 5), "%PDF-");
  EXPECT_TRUE(dialogs.messages.empty());

  // Cancelled: nothing is written. Unwritable: the user is told.
  dialogs.pdfPath.clear();
  // An empty pdfPath cancels the print dialog: no file and no message.
  command(ID_FILE_PRINT);
  dialogs.pdfPath = dir.file("no-such-folder/net.pdf");
  command(ID_FILE_PRINT);
  // Only the unwritable path produced a message; the cancel produced none.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("Could not print"), std::string::npos);
}

TEST_F(ViewTest, PrintPreviewIsOnTheFileMenu) {
  EXPECT_TRUE(menuItem("&File", ID_FILE_PRINT)->isEnabled());
  QAction* preview = menuItem("&File", ID_FILE_PRINT_PREVIEW);
  ASSERT_TRUE(preview->isEnabled());
  bool previewed = false;
  // The preview reaches onModal, which rejects it at once instead of waiting for a person.
  dialogs.onModal = [&](QDialog& dialog) {
    previewed = qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
    return QDialog::Rejected;
  };
  preview->trigger();
  EXPECT_TRUE(previewed);
}

TEST_F(ViewTest, ExportPictureWritesWhatTheViewShowsAsPngOrSvg) {
  ASSERT_TRUE(waitForPicture(*view));
  dialogs.files = {dir.file("shown")};  // a name without an extension is a PNG
  command(ID_FILE_EXPORTPICTURE);
  const FileRequest& request = dialogs.fileRequests.back();
  EXPECT_EQ(request.defaultExtension, "png");
  // The suggested path is the document's name with its extension replaced by png, in the same
  // folder.
  EXPECT_EQ(request.initialPath, dir.file("net.png"));
  const QImage shown(QString::fromStdString(dir.file("shown.png")));
  ASSERT_FALSE(shown.isNull());
  // Both sides are converted to RGB32 so that only pixels are compared, not the formats the images
  // were stored in.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), view->picture()->image.convertToFormat(QImage::Format_RGB32));

  // Moved since its last picture: painted at once, as the painter paints it.
  view->state().m_dCenterX = 5;
  dialogs.files = {dir.file("moved.png")};
  command(ID_FILE_EXPORTPICTURE);
  // Waiting lets the view take up its new picture, which then matches the file painted for the
  // export.
  ASSERT_TRUE(waitForPicture(*view));
  const QImage moved(QString::fromStdString(dir.file("moved.png")));
  EXPECT_EQ(moved.convertToFormat(QImage::Format_RGB32), view->picture()->image.convertToFormat(QImage::Format_RGB32));
  EXPECT_NE(moved, shown);

  // The extension's case does not matter: .SVG writes SVG.
  dialogs.files = {dir.file("shown.SVG")};
  command(ID_FILE_EXPORTPICTURE);
  const std::string svg = readWholeFile(dir.file("shown.SVG"));
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  // The SVG's width is the view's width in pixels.
  EXPECT_NE(svg.find("width=\"" + std::to_string(view->width())), std::string::npos);

  // One answer for each of the two exports: a .jpg name is refused, and a path in a missing folder
  // fails to write.
  dialogs.files = {dir.file("shown.jpg"), dir.file("no-such-folder/x.png")};
  command(ID_FILE_EXPORTPICTURE);
  command(ID_FILE_EXPORTPICTURE);
  EXPECT_FALSE(std::filesystem::exists(dir.file("shown.jpg")));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  // The refusal names the accepted formats; the failure names the path.
  EXPECT_NE(dialogs.messages[0].find("PNG (.png) or SVG (.svg)"), std::string::npos);
  EXPECT_NE(dialogs.messages[1].find("no-such-folder/x.png"), std::string::npos);
}

TEST_F(ViewTest, AViewTooLargeForAPictureShowsNothingAndComesBack) {
  // 20,000 by 15,000 pixels: more than an image may take.
  view->resize(20000, 15000);
  ASSERT_TRUE(waitForPicture(*view));
  // A picture still arrives, but with a null image, since no image of that size could be made.
  ASSERT_TRUE(view->picture().has_value());
  EXPECT_TRUE(view->picture()->image.isNull());
  // Grabbing the corner shows nothing dark: no old picture is drawn in its place.
  const QImage corner = view->grab(QRect(0, 0, 60, 60)).toImage();
  EXPECT_EQ(darkPixelsNear(corner, {30, 30}, 30), 0);

  // Restoring and maximising again brings the size back within range, and a real picture returns.
  frame().activeChild()->showNormal();
  frame().activeChild()->showMaximized();
  ASSERT_TRUE(waitForPicture(*view));
  EXPECT_FALSE(view->picture()->image.isNull());
  EXPECT_GT(darkPixelsNear(screenOf(*view), centre(), 9), 10);
}

TEST_F(GuiTest, ClosingWindowsAndTheNetworkWhileTheyArePaintedIsSafe) {
  // Large enough that a picture is still under way when the window goes.
  auto* document = openThroughDialog(write("big.inp", generatedNetwork(NetworkFamily::Mixed, 20000, 7)));
  ASSERT_NE(document, nullptr);
  command(ID_RUN_GO);
  // A second window on the same document, so that two views paint it at once.
  command(ID_WINDOW_NEW);
  ASSERT_EQ(frame().childFrames().size(), 2u);
  // Both views are asked to paint while the simulation runs; closing one of them mid-paint is what
  // is tested.
  for (CChildFrame* child : frame().childFrames()) child->view()->RequestPicture();
  frame().childFrames().front()->close();
  QCoreApplication::processEvents();
  ASSERT_EQ(frame().childFrames().size(), 1u);
  CVendrelappView& last = *frame().childFrames().front()->view();
  ASSERT_TRUE(waitForPicture(last));
  // Another picture is under way when the document itself is closed.
  last.RequestPicture();
  command(ID_FILE_CLOSE);
  EXPECT_EQ(documentCount(), 0u);
  // Closed windows are deleted later; flushing deferred deletes lets the frame list be checked
  // empty.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame().childFrames().empty());
}

// A generated network seen from its middle, parked after a few steps, and
// its nodes.
class ZoomOutTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_NE(openThroughDialog(write("mixed.inp", generatedNetwork(NetworkFamily::Mixed, 3000, 7))), nullptr);
    view = activeView();
    frame().activeChild()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // A few steps light the constant sources' values.
    for (int step = 0; step < 3; ++step) {
      command(ID_RUN_STEP);
      // Each empty scope waits for its step to finish before the next is asked for.
      CVendrelappDoc::PauseScope done(activeDoc());
    }
    // Held for the rest of SetUp, so the network is not stepped while it is read and copied.
    CVendrelappDoc::PauseScope hold(activeDoc());
    const Network& network = activeDoc().GetNetwork();
    // frameBounds gives the centre that frames the network's bounds; only that centre is taken,
    // the scale stays as it was.
    const ViewMapping framed = frameBounds(networkBounds(network), view->width(), view->height());
    view->state().m_dCenterX = framed.centerX;
    view->state().m_dCenterY = framed.centerY;
    for (const Cell* cell : network.cells()) {
      for (const Node* node : cell->nodes) {
        // Nodes are copied, so the tests look at positions without touching the live network.
        nodes.push_back(*node);
        for (const std::int32_t signal : node->signal) lit += signal != 0 ? 1 : 0;
      }
    }
  }

  double pixelsPerUnit() const { return 1.0 / view->state().m_dScale; }

  // The height of value labels at this zoom, in pixels.
  int labelHeight() const {
    // Label height in tenths of a point is 30 × pixels per unit, turned into pixels at the view's
    // dpi: at scale 1 and 96 dpi, 96 × 30 / 720 = 4 pixels.
    const auto tenths = static_cast<int>(30.0f * static_cast<float>(pixelsPerUnit()));
    return view->logicalDpiY() * tenths / 720;
  }

  // The screen pixels of the nodes' centres, those that lie in the view.
  std::set<std::pair<int, int>> centrePixels() const {
    const int w = view->width();
    const int h = view->height();
    // Built from the view's size, its centre and its world size (pixels × scale), so centreOf
    // gives each node's offset in pixels from the view's centre.
    const PictureFrame frame{{w, h}, view->state().m_dCenterX, view->state().m_dCenterY,
                             w * view->state().m_dScale, h * view->state().m_dScale};
    std::set<std::pair<int, int>> pixels;
    for (const Node& node : nodes) {
      const auto centre = frame.centreOf(node.x, node.y);
      const int x = w / 2 + centre->x;
      // Screen y grows downwards, so the offset is subtracted.
      const int y = h / 2 - centre->y;
      if (x >= 0 && x < w && y >= 0 && y < h) pixels.emplace(x, y);
    }
    return pixels;
  }

  // Green above both red and blue by more than 20 counts as label colour.
  static bool isLabelGreen(QRgb c) { return qGreen(c) > qRed(c) + 20 && qGreen(c) > qBlue(c) + 20; }

  int greenPixels() {
    const QImage screen = screenOf(*view);
    int green = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) green += isLabelGreen(screen.pixel(x, y)) ? 1 : 0;
    }
    return green;
  }

  CVendrelappView* view = nullptr;
  std::vector<Node> nodes;
  int lit = 0;  // non-zero signals: values that would show
};

TEST_F(ZoomOutTest, BelowAPixelEveryNodeIsADarkPixelAndNoLabelIsDrawn) {
  ASSERT_GT(lit, 0);
  // Until a node of size 8 is less than a pixel across.
  while (8 * pixelsPerUnit() >= 1) command(ID_VIEW_ZOOMOUT);
  ASSERT_TRUE(waitForPicture(*view));
  const QImage screen = screenOf(*view);
  const std::set<std::pair<int, int>> centres = centrePixels();
  // More than 1000 centres must fall in view, so that a nearly empty screen cannot pass the check.
  ASSERT_GT(centres.size(), 1000u);
  int missing = 0;
  // A centre pixel counts as missing unless it is dark.
  for (const auto& [x, y] : centres) missing += qGray(screen.pixel(x, y)) < 100 ? 0 : 1;
  EXPECT_EQ(missing, 0);
  // Nothing else: no label, however many values are lit, and no smudge.
  int stray = 0;
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      // Any pixel that is not pure white and is not a node centre counts as stray.
      if (screen.pixel(x, y) != qRgb(255, 255, 255) && !centres.contains({x, y})) ++stray;
    }
  }
  EXPECT_EQ(stray, 0);

  // Further out the network stays in view as a field of dots.
  for (int i = 0; i < 4; ++i) command(ID_VIEW_ZOOMOUT);
  ASSERT_TRUE(waitForPicture(*view));
  const QImage further = screenOf(*view);
  missing = 0;
  for (const auto& [x, y] : centrePixels()) missing += qGray(further.pixel(x, y)) < 100 ? 0 : 1;
  EXPECT_EQ(missing, 0);
}

TEST_F(ZoomOutTest, ValuesAreDrawnWhileTheirLabelsAreAPixelHighOrMore) {
  ASSERT_GT(lit, 0);
  // Out step by step: labels show as long as they are a pixel high or more.
  bool seenSmallest = false;
  // Each picture on the way out must show some green while labels are at least a pixel high;
  // seenSmallest records that the 1-pixel case was reached.
  while (labelHeight() >= 1) {
    ASSERT_TRUE(waitForPicture(*view));
    EXPECT_GT(greenPixels(), 0) << "labels " << labelHeight() << " pixels high";
    seenSmallest = seenSmallest || labelHeight() == 1;
    command(ID_VIEW_ZOOMOUT);
  }
  EXPECT_TRUE(seenSmallest);
  ASSERT_TRUE(waitForPicture(*view));
  // Once labels would be under a pixel, no green remains.
  EXPECT_EQ(greenPixels(), 0);
}

}  // namespace
}  // namespace vendrel::test
