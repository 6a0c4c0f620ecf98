// Pictures drawn with Qt on an offscreen image: the pixels that matter.

#include "display/qt/network_image.h"

#include <gtest/gtest.h>

#include <QColor>
#include <memory>

#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

bool isRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
bool isWhite(QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; }
bool isDark(QColor c) { return c.red() < 100 && c.green() < 100 && c.blue() < 100; }
bool isLabelGreen(QColor c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }

int countPixels(const QImage& image, QRect area, bool (*test)(QColor)) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
  }
  return count;
}

// 200 x 200 pixels, 4 pixels per world unit, world (0, 0) at pixel (100, 100).
constexpr ViewMapping kView{200, 200, 0.25, 0.0, 0.0};

TEST(NetworkImage, CirclesDotsAndLabels) {
  Network network;
  // Radius 40 pixels. Side 0 (up) carries 5, side 2 (down) carries -1.
  Node* node = test::place(network, kIns, 0, 0, 0, 10);
  node->signal = {5, 0, -1, 0};
  const QImage image = drawNetworkImage(network, kView, DRAW_SIGNALS | DRAW_VALUES);
  ASSERT_EQ(image.size(), QSize(200, 200));

  EXPECT_TRUE(isWhite(image.pixelColor(5, 5)));       // background
  // The outline crosses the diagonal at about (128.3, 71.7).
  EXPECT_GT(countPixels(image, QRect(126, 70, 5, 5), isDark), 0);
  EXPECT_EQ(countPixels(image, QRect(110, 80, 10, 10), isDark), 0);
  EXPECT_TRUE(isWhite(image.pixelColor(115, 115)));   // inside the body
  EXPECT_TRUE(isRed(image.pixelColor(100, 60)));      // side 0: non-zero, red
  EXPECT_TRUE(isRed(image.pixelColor(100, 140)));     // side 2: negative, red
  EXPECT_TRUE(isWhite(image.pixelColor(140, 100)));   // side 1: zero, white over the outline
  EXPECT_TRUE(isWhite(image.pixelColor(60, 100)));    // side 3
  // "5" hangs right and down from the top of side 0; "-1" from side 2.
  EXPECT_GT(countPixels(image, QRect(101, 61, 20, 20), isLabelGreen), 5);
  EXPECT_GT(countPixels(image, QRect(101, 141, 25, 20), isLabelGreen), 5);
  // Nothing green elsewhere: the zero sides have no label.
  EXPECT_EQ(countPixels(image, QRect(141, 101, 50, 30), isLabelGreen), 0);
}

TEST(NetworkImage, ShowFlagsHideDotsAndValues) {
  Network network;
  test::place(network, kIns, 0, 0, 0, 10)->signal = {5, 0, 0, 0};
  const QImage bodiesOnly = drawNetworkImage(network, kView, 0);
  EXPECT_GT(countPixels(bodiesOnly, QRect(98, 58, 5, 5), isDark), 0);  // the bare outline at the top
  EXPECT_EQ(countPixels(bodiesOnly, QRect(0, 0, 200, 200), isRed), 0);
  const QImage noValues = drawNetworkImage(network, kView, DRAW_SIGNALS);
  EXPECT_TRUE(isRed(noValues.pixelColor(100, 60)));
  EXPECT_EQ(countPixels(noValues, QRect(0, 0, 200, 200), isLabelGreen), 0);
}

TEST(NetworkImage, MarksLieOverEveryBody) {
  Network network;
  test::place(network, kIns, 0, 0, 0, 10)->signal = {0, 0, 7, 0};
  // Walked after the first node, and its white disc covers the first node's
  // bottom dot at pixel (100, 140).
  test::place(network, kIns, 0, -15, 0, 10);
  ASSERT_EQ(test::nodesInWalkOrder(network).front()->y, 0.0);
  const QImage image = drawNetworkImage(network, kView, DRAW_SIGNALS);
  EXPECT_TRUE(isRed(image.pixelColor(100, 140)));
}

TEST(NetworkImage, ANodeSmallerThanAPixelLeavesOnePixelInThePensColour) {
  // 20 units per pixel: a node of size 8 is 0.4 pixels across; its circle,
  // symbol and dots all become lines of no length at its centre.
  Network network;
  test::place(network, kWire, 0, 0, 0, 8)->signal = {1, 0, -3, 0};
  test::place(network, kToggle, -200, 100, 1.0, 8);  // 10 pixels left of and 5 above the centre
  const QImage image = drawNetworkImage(network, {200, 200, 20.0, 0.0, 0.0}, DRAW_SIGNALS | DRAW_VALUES);
  EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(90, 95), qRgb(0, 0, 0));
  int marked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) marked += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  }
  EXPECT_EQ(marked, 2) << "no label, no smudge";
}

TEST(NetworkImage, ExtremeZoomStillFinishes) {
  Network network;
  test::place(network, kWire, 0, 0, 0, 10)->signal = {123, 0, 0, 0};
  // A millionth of a unit per pixel: the body and the label are far larger
  // than the picture; the centre is inside the white body.
  const QImage image = drawNetworkImage(network, {200, 200, 1e-6, 0.0, 0.0}, DRAW_SIGNALS | DRAW_VALUES);
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(isWhite(image.pixelColor(150, 150)));
  EXPECT_TRUE(drawNetworkImage(network, {0, 200, 1.0, 0.0, 0.0}, DRAW_SIGNALS).isNull());
}

}  // namespace
}  // namespace vendrel
