// The view: its picture, zoom and re-centring, the position readout and
// printing.

#include <QImage>
#include <QTest>
#include <filesystem>

#include "app/command_ids.h"
#include "app/qt/vendrelapp_view.h"
#include "tests/gui/gui_fixture.h"

namespace vendrel::test {
namespace {

class ViewTest : public GuiTest {
 protected:
  void SetUp() override {
    ASSERT_NE(openThroughDialog(write("net.inp", kSmallScript)), nullptr);
    view = activeView();
    ASSERT_NE(view, nullptr);
    frame().activeChild()->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  }

  QPoint centre() const { return {view->width() / 2, view->height() / 2}; }

  int darkPixelsNear(const QImage& image, QPoint p, int radius) {
    int dark = 0;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y) {
      for (int x = p.x() - radius; x <= p.x() + radius; ++x) {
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
  const QImage still = view->grab().toImage();
  EXPECT_GT(darkPixelsNear(still, centre(), 9), 10);
  EXPECT_GT(darkPixelsNear(still, centre() + QPoint(16, 0), 9), 10);
  EXPECT_EQ(darkPixelsNear(still, centre() + QPoint(0, 100), 20), 0);

  command(ID_RUN_GO);
  const QImage running = view->grab().toImage();
  EXPECT_GT(darkPixelsNear(running, centre(), 9), 10);
  EXPECT_EQ(activeDoc().Flags().pause, 0) << "painting leaves a running simulation running";
  command(ID_RUN_STOP);
}

TEST_F(ViewTest, ZoomAndAClickOnThePictureMoveWhatItShows) {
  command(ID_VIEW_ZOOMIN);
  EXPECT_EQ(view->state().m_dScale, 0.6666666666666666);
  command(ID_VIEW_ZOOMOUT);
  command(ID_VIEW_ZOOMOUT);
  EXPECT_NEAR(view->state().m_dScale, 1.5, 1e-15);

  view->state().m_dScale = 2.0;
  QTest::mouseClick(view, Qt::LeftButton, {}, centre());
  EXPECT_EQ(view->state().m_dCenterX, 0.0);
  QTest::mouseClick(view, Qt::LeftButton, {}, centre() + QPoint(10, 0));
  EXPECT_EQ(view->state().m_dCenterX, 20.0);
  EXPECT_EQ(view->state().m_dCenterY, 0.0);
  QTest::mouseClick(view, Qt::RightButton, {}, centre() + QPoint(10, 10));
  EXPECT_EQ(view->state().m_dCenterX, 20.0);
}

TEST_F(ViewTest, ThePositionPaneShowsTheWorldPointUnderTheMouse) {
  view->state().m_dScale = 1.5;
  QTest::mouseMove(view, centre() + QPoint(-3, -4));
  EXPECT_EQ(frame().paneText(CMainFrame::kPositionPane), "-4,6");
}

TEST_F(ViewTest, PrintsThePictureToAPdfFile) {
  dialogs.pdfPath = dir.file("net.pdf");
  command(ID_FILE_PRINT);
  ASSERT_TRUE(std::filesystem::exists(dialogs.pdfPath));
  EXPECT_EQ(readWholeFile(dialogs.pdfPath).substr(0, 5), "%PDF-");
  EXPECT_TRUE(dialogs.messages.empty());

  // Cancelled: nothing is written. Unwritable: the user is told.
  dialogs.pdfPath.clear();
  command(ID_FILE_PRINT);
  dialogs.pdfPath = dir.file("no-such-folder/net.pdf");
  command(ID_FILE_PRINT);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("Could not print"), std::string::npos);
}

}  // namespace
}  // namespace vendrel::test
