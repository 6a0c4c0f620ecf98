// The view mapping and the default framing of a network.

#include "display/view_mapping.h"

#include <gtest/gtest.h>

#include <limits>

#include "display/framing.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

TEST(ViewMapping, PixelsLogicalAndWorld) {
  const ViewMapping view{401, 301, 1.5, 0.0, 0.0};  // integer halves: the centre pixel is (200, 150)
  EXPECT_EQ(view.visibleWidth(), 601.5);
  EXPECT_EQ(view.visibleHeight(), 451.5);
  const LogicalPoint centre = view.pixelToLogical(200, 150);
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(centre.y, 0);
  // 3 pixels left of and 4 above the centre.
  const LogicalPoint l = view.pixelToLogical(197, 146);
  EXPECT_EQ(l.x, -3);
  EXPECT_EQ(l.y, 4);
  const PointF w = view.pixelToWorld(197, 146);
  EXPECT_EQ(w.x, -4.5);
  EXPECT_EQ(w.y, 6.0);
  const PointF back = view.logicalToPixel(-3, 4);
  EXPECT_EQ(back.x, 197.0);
  EXPECT_EQ(back.y, 146.0);

  const ViewMapping moved{400, 300, 2.0, 5.0, -1.0};
  EXPECT_EQ(moved.pixelToWorld(210, 150).x, 25.0);  // 10 pixels right at 2 units per pixel
  EXPECT_EQ(moved.pixelToWorld(210, 150).y, -1.0);
}

TEST(Framing, FitsTheCirclesWithAMargin) {
  Network network;
  test::place(network, kWire, 0, 0, 0, 8);
  test::place(network, kWire, 100, 50, 0, 8);
  const ViewMapping view = frameBounds(networkBounds(network), 800, 600);
  EXPECT_EQ(view.width, 800);
  EXPECT_EQ(view.height, 600);
  EXPECT_EQ(view.centerX, 50.0);
  EXPECT_EQ(view.centerY, 25.0);
  // The circles span 116 x 66 units; the wider one fills 90% of the width.
  EXPECT_DOUBLE_EQ(view.scale, 116.0 / 720.0);
}

TEST(Framing, DegenerateNetworksKeepScaleOne) {
  Network empty;
  const ViewMapping none = frameBounds(networkBounds(empty), 800, 600);
  EXPECT_EQ(none.scale, 1.0);
  EXPECT_EQ(none.centerX, 0.0);

  Network dot;
  test::place(dot, kIns, 7, -3, 0, 0);
  test::place(dot, kIns, std::numeric_limits<double>::infinity(), 0, 0, 8);  // cannot be framed; left out
  const ViewMapping one = frameBounds(networkBounds(dot), 800, 600);
  EXPECT_EQ(one.scale, 1.0);
  EXPECT_EQ(one.centerX, 7.0);
  EXPECT_EQ(one.centerY, -3.0);
}

}  // namespace
}  // namespace vendrel
