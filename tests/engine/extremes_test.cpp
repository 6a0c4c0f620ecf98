// Networks at the edge of what the readers accept (sizes, positions, headings
// and velocities up to 1e308) stay finite: nothing becomes NaN or infinite.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::place;

constexpr double kHuge = 1e308;

void expectAllFinite(const Network& net, const std::string& what) {
  for (const Node* n : test::nodesInWalkOrder(net)) {
    for (const double v : {n->x, n->y, n->angle, n->vx, n->vy, n->spin, n->size, n->sinAngle, n->cosAngle}) {
      ASSERT_TRUE(std::isfinite(v)) << what << ": node of kind " << n->kind << " at " << n->x << "," << n->y;
    }
  }
}

// An "ins" that keeps feeding `value` to port 2 of `n`, linked behind it.
void feedBack(Network& net, Node* n, std::int32_t value) {
  Node* feed = place(net, kIns, n->x, n->y - 1, 0, 1);
  feed->nextSignal.fill(value);
  n->links[2] = {feed, 0};
  feed->links[0] = {n, 2};
}

struct Scene {
  const char* what;
  std::function<void(Network&)> build;
};

TEST(Extremes, EnormousValuesStayFinite) {
  const Scene scenes[] = {
      {"two enormous linked nodes almost on top of each other",
       [](Network& net) {
         Node* a = place(net, kIns, 0, 0, 0, kHuge);
         Node* b = place(net, kIns, 1, 0, 0, kHuge);
         connect(*a, *b);
       }},
      {"enormous nodes with the same centre",
       [](Network& net) {
         place(net, kIns, 3, 3, 0, kHuge);
         place(net, kIns, 3, 3, 0, kHuge);
       }},
      {"linked nodes at opposite ends of the plane",
       [](Network& net) { test::placeLinkedAtOppositeEndsOfThePlane(net); }},
      {"headings, spins and velocities as large as a dump may hold",
       [](Network& net) {
         Node* a = place(net, kIns, kHuge, 0);
         Node* b = place(net, kIns, kHuge, 10);
         connect(*a, *b);
         for (Node* n : {a, b}) {
           n->angle = kHuge;
           n->spin = kHuge;
           n->vx = kHuge;
           n->vy = -kHuge;
           n->refreshTrig();
         }
         b->angle = -kHuge;
         b->spin = -kHuge;
         b->refreshTrig();
       }},
      {"acting kinds so large that their probe points overflow",
       [](Network& net) {
         for (const std::int32_t kind : {kCreator, kDetect, kFuse, kRUnfuse, kPush, kRSlide, kThrust}) {
           Node* n = place(net, kind, 100.0 * kind, 0, 0.3, kHuge);
           feedBack(net, n, 10);
         }
       }},
  };
  for (const Scene& s : scenes) {
    Network net;
    s.build(net);
    for (int i = 0; i < 40; ++i) {
      net.iterate();
      expectAllFinite(net, s.what);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(Extremes, ACreatorWhoseAheadPointOverflowsMakesNothing) {
  Network net;
  Node* c = place(net, kCreator, 0, 0, 0.3, kHuge);
  feedBack(net, c, 10);
  for (int i = 0; i < 3; ++i) net.iterate();
  EXPECT_EQ(net.nodeCount(), 2u);
}

TEST(Extremes, TheSpringOfEnormousNodesPullsAlongTheLinkOnly) {
  // The flush target lies beyond the finite plane; the pull must still be
  // straight down toward it, with no sideways part.
  Network net;
  Node* a = place(net, kIns, 0, 0, 0, kHuge);
  Node* b = place(net, kIns, 0, 10, 0, kHuge);
  connect(*a, *b);
  ASSERT_EQ(a->links[0].partner, b);
  a->linkForces();
  EXPECT_EQ(a->vx, 0.0);
  EXPECT_LT(a->vy, 0.0);
  EXPECT_TRUE(std::isfinite(a->vy));
  EXPECT_EQ(b->vy, -a->vy);
}

TEST(Extremes, NodesThatAreNotFiniteDoNotSpreadToTheirNeighbours) {
  // A dump may hold "nan"; such a node stays what it is, but the ordinary
  // nodes that overlap it or are linked to it are neither poisoned nor flung
  // away. (An infinite position becomes the largest finite one at the first
  // move, and then pulls its partner like any far-away node.)
  const double nan = std::nan("");
  const double odd[][3] = {{nan, 0, 8}, {0, nan, 8}, {nan, nan, 8}, {0, 0, nan}};
  for (const auto& o : odd) {
    Network net;
    Node* strange = place(net, kIns, 0, 0);
    Node* linked = place(net, kWire, 16, 0);
    Node* overlapping = place(net, kWire, 0, 12);
    connect(*strange, *linked);
    strange->x = o[0];
    strange->y = o[1];
    strange->size = o[2];
    for (int i = 0; i < 20; ++i) net.iterate();
    for (const Node* n : {linked, overlapping}) {
      const std::string what = std::to_string(o[0]) + "," + std::to_string(o[1]) + " size " + std::to_string(o[2]);
      EXPECT_NEAR(n->x, n == linked ? 16 : 0, 1.0) << what;
      EXPECT_NEAR(n->y, n == linked ? 0 : 12, 1.0) << what;
      EXPECT_LT(std::fabs(n->spin), 1.0) << what;
      EXPECT_TRUE(std::isfinite(n->angle)) << what;
    }
  }
}

}  // namespace
}  // namespace vendrel
