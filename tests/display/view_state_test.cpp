// A view's zoom, centre, position readout and signal choices.

#include "display/view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
