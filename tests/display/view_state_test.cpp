// A view's zoom, centre, position readout and signal choices, and the
// pointer's clicks and drags.

#include "display/view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/pointer_gesture.h"

namespace vendrel {
namespace {

TEST(ViewState, StartsAtTheOriginOneUnitPerPixelWithDotsAndValues) {
  const ViewState view;
  EXPECT_EQ(view.m_dScale, 1.0);
  EXPECT_EQ(view.m_dCenterX, 0.0);
  EXPECT_EQ(view.m_dCenterY, 0.0);
  EXPECT_TRUE(view.ShowsSignals());
  EXPECT_TRUE(view.ShowsSignalValues());
}

TEST(ViewState, ZoomKeepsTheCentreAndHasNoSetLimitButStaysUsable) {
  ViewState view;
  view.m_dCenterX = 7;
  view.ZoomIn();
  EXPECT_EQ(view.m_dScale, 0.6666666666666666);
  view.ZoomOut();
  EXPECT_NEAR(view.m_dScale, 1.0, 1e-15);
  EXPECT_EQ(view.m_dCenterX, 7.0);

  for (int i = 0; i < 100; ++i) view.ZoomOut();
  EXPECT_GT(view.m_dScale, 1e17);
  // Thousands of steps either way never reach infinity or zero, from which
  // no zoom could come back.
  for (int i = 0; i < 5000; ++i) view.ZoomOut();
  EXPECT_TRUE(std::isfinite(view.m_dScale));
  view.ZoomIn();
  EXPECT_LT(view.m_dScale, std::numeric_limits<double>::max());
  for (int i = 0; i < 10000; ++i) view.ZoomIn();
  EXPECT_TRUE(std::isnormal(view.m_dScale));
  const double smallest = view.m_dScale;
  view.ZoomOut();
  EXPECT_GT(view.m_dScale, smallest);
}

TEST(ViewState, AClickMakesTheWorldPointUnderItTheCentre) {
  struct Case {
    int px, py;
    double scale;
    double centerX, centerY;
  };
  const Case cases[] = {
      {200, 150, 2.0, 0.0, 0.0},    // the client centre itself
      {210, 150, 2.0, 20.0, 0.0},   // 10 pixels right at 2 units per pixel
      {197, 146, 1.5, -4.5, 6.0},   // left and up: y grows upwards
      {0, 299, 1.0, -200.0, -149.0},
  };
  for (const Case& c : cases) {
    ViewState view;
    view.m_dScale = c.scale;
    view.RecenterOn(c.px, c.py, 400, 300);
    EXPECT_EQ(view.m_dCenterX, c.centerX) << c.px << "," << c.py;
    EXPECT_EQ(view.m_dCenterY, c.centerY) << c.px << "," << c.py;
  }
}

TEST(ViewState, ZoomingAtAPointKeepsTheWorldPointUnderIt) {
  ViewState view;
  view.m_dScale = 1.5;
  view.m_dCenterX = 100;
  view.m_dCenterY = -40;
  const ViewMapping before = view.mapping(400, 300);
  const PointF under = before.pixelToWorld(37, 250);
  view.ZoomAt(ViewState::kZoomInFactor, 37, 250, 400, 300);
  EXPECT_EQ(view.m_dScale, 1.5 * ViewState::kZoomInFactor);
  const PointF after = view.mapping(400, 300).pixelToWorld(37, 250);
  EXPECT_NEAR(after.x, under.x, 1e-9);
  EXPECT_NEAR(after.y, under.y, 1e-9);
  // At the centre it is the plain zoom.
  const double centreX = view.m_dCenterX;
  view.ZoomAt(ViewState::kZoomOutFactor, 200, 150, 400, 300);
  EXPECT_EQ(view.m_dCenterX, centreX);

  // A step to a scale that could not come back is ignored, as the plain zoom's.
  view.m_dScale = std::numeric_limits<double>::max();
  view.ZoomAt(ViewState::kZoomOutFactor, 0, 0, 400, 300);
  EXPECT_EQ(view.m_dScale, std::numeric_limits<double>::max());
}

TEST(ViewState, MovingThePictureAndShowingTheWhole) {
  ViewState view;
  view.m_dScale = 2.0;
  view.PanByPixels(10, -5);  // right and up: the world moves with the picture
  EXPECT_EQ(view.m_dCenterX, -20.0);
  EXPECT_EQ(view.m_dCenterY, -10.0);
  view.PanByPixels(std::numeric_limits<double>::infinity(), 0);
  EXPECT_EQ(view.m_dCenterX, -20.0);

  // x from -8 to 24 and y from -8 to 8, in 400 x 300 pixels: the width
  // decides, with a 5% margin each side.
  view.ShowWhole(WorldBounds{false, -8, -8, 24, 8}, 400, 300);
  EXPECT_EQ(view.m_dCenterX, 8.0);
  EXPECT_EQ(view.m_dCenterY, 0.0);
  EXPECT_DOUBLE_EQ(view.m_dScale, 32.0 / (400 * 0.9));
  view.ShowWhole(WorldBounds{}, 400, 300);  // an empty network
  EXPECT_EQ(view.m_dCenterX, 8.0);
  EXPECT_DOUBLE_EQ(view.m_dScale, 32.0 / (400 * 0.9));
}

TEST(PointerGesture, APressBecomesAClickOrADragThatFollowsThePointer) {
  PointerGesture gesture(10);
  EXPECT_FALSE(gesture.move(5, 5).has_value()) << "no button down";
  gesture.press(100, 100);
  EXPECT_FALSE(gesture.move(104, 105).has_value()) << "within the drag distance";
  const auto click = gesture.release();
  ASSERT_TRUE(click.has_value());
  EXPECT_EQ(click->x, 100);
  EXPECT_EQ(click->y, 100);

  gesture.press(100, 100);
  EXPECT_FALSE(gesture.move(109, 100).has_value());
  const auto first = gesture.move(106, 96);  // 10 away: the whole way at once
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->x, 6);
  EXPECT_EQ(first->y, -4);
  const auto next = gesture.move(100, 100);  // back where it began: still a drag
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->x, -6);
  EXPECT_EQ(next->y, 4);
  EXPECT_FALSE(gesture.release().has_value());
  EXPECT_FALSE(gesture.pressed());
}

TEST(ViewState, PositionTextTruncatesTowardsZeroAndStaysWithinInt) {
  ViewState view;
  view.m_dScale = 1.5;
  // 3 pixels left of and 4 above the centre of a 400 x 300 client area.
  EXPECT_EQ(view.PositionText(197, 146, 400, 300), "-4,6");
  view.m_dCenterX = 0.75;
  EXPECT_EQ(view.PositionText(199, 151, 400, 300), "0,-1");

  view.m_dScale = 1e300;
  EXPECT_EQ(view.PositionText(0, 0, 400, 300), "-2147483648,2147483647");
  EXPECT_EQ(truncateToInt(std::nan("")), 0);
  EXPECT_EQ(truncateToInt(-2147483648.9), -2147483647 - 1);
}

TEST(ViewState, ShowingValuesKeepsItsOwnBitWhileSignalsAreOff) {
  ViewState view;
  view.ToggleSignals();
  EXPECT_FALSE(view.ShowsSignals());
  EXPECT_TRUE(view.ShowsSignalValues());
  EXPECT_EQ(view.m_nShowFlags, DRAW_VALUES);
  view.ToggleSignals();
  EXPECT_EQ(view.m_nShowFlags, DRAW_SIGNALS | DRAW_VALUES);
}

}  // namespace
}  // namespace vendrel
