// Contact, link springs, turning and damping in the force pass.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/motion.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::place;

TEST(Contact, OverlappingNodesArePushedApartOncePerPairWhicheverCellsHoldThem) {
  // Two nodes of size 8, centres 12 apart: each gets 0.1 * 4^2 = 1.6 along
  // the line of centres, damped to 1.44. Placements straddle cell borders in
  // every direction, and each pair is added in both orders.
  struct Case {
    double ax, ay, ux, uy;  // first centre, unit direction to the second
  } cases[] = {
      {10, 10, 1, 0}, {26, 10, 1, 0}, {26, 26, 0.6, 0.8}, {26, 26, 0.6, -0.8},
      {10, 26, 0, 1}, {-6, -6, 0.8, 0.6}, {26, 5, -0.6, 0.8},
  };
  for (const Case& c : cases) {
    for (const bool swapped : {false, true}) {
      Network net;
      const double bx = c.ax + 12 * c.ux;
      const double by = c.ay + 12 * c.uy;
      Node* a = swapped ? nullptr : place(net, kIns, c.ax, c.ay);
      Node* b = place(net, kIns, bx, by);
      if (swapped) a = place(net, kIns, c.ax, c.ay);
      net.forcePass();
      EXPECT_NEAR(a->vx, -1.44 * c.ux, 1e-12) << c.ax << "," << c.ay << " swapped " << swapped;
      EXPECT_NEAR(a->vy, -1.44 * c.uy, 1e-12) << c.ax << "," << c.ay << " swapped " << swapped;
      EXPECT_NEAR(b->vx, 1.44 * c.ux, 1e-12);
      EXPECT_NEAR(b->vy, 1.44 * c.uy, 1e-12);
    }
  }
}

TEST(Contact, NodesExactlyTouchingFeelNothing) {
  Network net;
  Node* a = place(net, kIns, 0, 0);
  Node* b = place(net, kIns, 16, 0);
  contact(*a, *b);
  EXPECT_EQ(a->vx, 0.0);
  EXPECT_EQ(b->vx, 0.0);
}

TEST(Contact, LargeNodesInCellsThatAreNotAdjacentDoNotMeet) {
  Network net;
  Node* a = place(net, kIns, 1, 1, 0, 40);
  Node* b = place(net, kIns, 70, 1, 0, 40);  // two cells away
  net.forcePass();
  EXPECT_EQ(a->vx, 0.0);
  EXPECT_EQ(b->vx, 0.0);
}

TEST(Contact, CoincidentCentresArePushedApartAlongTheXAxis) {
  Network net;
  Node* a = place(net, kIns, 5, 5);
  Node* b = place(net, kIns, 5, 5);
  net.forcePass();
  // As if b approached a from +x: 0.1 * 16^2, damped.
  EXPECT_DOUBLE_EQ(a->vx, -0.9 * 25.6);
  EXPECT_DOUBLE_EQ(b->vx, 0.9 * 25.6);
  EXPECT_EQ(a->vy, 0.0);
  EXPECT_EQ(b->vy, 0.0);
  for (int i = 0; i < 5; ++i) net.iterate();
  EXPECT_GE(b->x - a->x, 16.0);
}

// A cell whose contact loop gave nothing, with nothing changed since, is
// passed over. Each case rests long enough for that, then brings a node
// into reach: by a move within a cell, a hand-on or an addition, in the
// resting node's cell, the one after it or the one before. The velocities
// must have the same bits as in the same network without the shortcuts.
TEST(Contact, ACellAtRestMeetsANodeThatComesIntoReach) {
  struct Point {
    double x, y;
  };
  struct Case {
    const char* what;
    std::vector<Point> resting;  // resting[0] is the node to be met
    int mover;                   // index into resting, or -1
    Point velocity;
    bool add;
    Point added;
  } cases[] = {
      {"moves within the same cell", {{4, 10}, {28, 10}}, 1, {-10, 0}, false, {}},
      {"moves within the cell after", {{24, 10}, {50, 10}}, 1, {-12, 0}, false, {}},
      {"moves within the cell before", {{40, 10}, {10, 10}}, 1, {16, 0}, false, {}},
      {"moves within a diagonal neighbour", {{28, 2}, {44, -12}}, 1, {-8, 6}, false, {}},
      {"is handed on", {{28, 10}, {80, 10}}, 1, {-40, 0}, false, {}},
      {"is added to the cell after", {{24, 10}}, -1, {}, true, {36, 10}},
      {"is added to the cell before", {{36, 10}, {2, 28}}, -1, {}, true, {26, 10}},
  };
  for (const Case& c : cases) {
    for (const unsigned threads : {1U, 2U}) {
      SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
      Network fast;
      Network plain;
      std::vector<Node*> met;
      for (Network* net : {&fast, &plain}) {
        net->setThreads(threads, 0);
        net->allowRestShortcuts(net == &fast);
        std::vector<Node*> nodes;
        for (const Point& r : c.resting) nodes.push_back(place(*net, kIns, r.x, r.y));
        for (int i = 0; i < 3; ++i) net->iterate();
        if (net == &fast) {
          ASSERT_NE(net->markGeneration(), 0);
          ASSERT_TRUE(net->cellAt(c.resting[0].x, c.resting[0].y, false)->contactsKnownNone(net->markGeneration()));
        }
        if (c.mover >= 0) {
          nodes[static_cast<std::size_t>(c.mover)]->vx = c.velocity.x;
          nodes[static_cast<std::size_t>(c.mover)]->vy = c.velocity.y;
        }
        if (c.add) place(*net, kIns, c.added.x, c.added.y);
        met.push_back(nodes[0]);
      }
      for (Network* net : {&fast, &plain}) {
        net->movePass();
        net->forcePass();
      }
      EXPECT_NE(met[1]->vx, 0.0);
      const std::vector<Node*> a = test::nodesInWalkOrder(fast);
      const std::vector<Node*> b = test::nodesInWalkOrder(plain);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]->vx), std::bit_cast<std::uint64_t>(b[i]->vx)) << "node " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]->vy), std::bit_cast<std::uint64_t>(b[i]->vy)) << "node " << i;
      }
    }
  }
}

// Which marks a change in the middle cell of a 3 by 3 block clears: a turn
// the scan marks of all nine cells, whose blocks hold it; a move those and
// the contact marks of the cells whose contact loops meet its nodes (itself
// and the neighbours at (-1, -1), (-1, 0), (-1, +1) and (0, -1)).
TEST(RestMarks, AChangeClearsTheMarksOfTheCellsThatSeeIt) {
  for (const bool turn : {true, false}) {
    Network net;
    net.allowRestShortcuts(false);  // marks set by hand below
    std::vector<Node*> nodes;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) nodes.push_back(place(net, kIns, 48 + 32 * dx, 48 + 32 * dy));
    }
    constexpr std::uint8_t kGeneration = 7;
    for (Cell* cell : net.cells()) {
      cell->markScansStill(kGeneration);
      cell->noteContacts(kGeneration, true);
    }
    Node& middle = *nodes[4];
    (turn ? middle.spin : middle.vx) = 0.5;
    net.iteration = 1;  // nodes made in iteration 0 count as moved in it
    const MoveTally tally = net.cellAt(48, 48, false)->rehome(net);
    EXPECT_EQ(tally.stillCells, 0U);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const Cell& cell = *net.cellAt(48 + 32 * dx, 48 + 32 * dy, false);
        const bool meetsMiddle = dx < 0 || (dx == 0 && dy <= 0);
        EXPECT_FALSE(cell.scansStill(kGeneration)) << dx << ", " << dy << (turn ? " turn" : " move");
        EXPECT_EQ(cell.contactsKnownNone(kGeneration), turn || !meetsMiddle) << dx << ", " << dy << (turn ? " turn" : " move");
      }
    }
  }
}

TEST(LinkForces, FlushAlignedPartnersFeelNoForceAndNoTurn) {
  Network net;
  Node* a = place(net, kIns, 0, 0);
  Node* b = place(net, kIns, 16, 0);
  connect(*a, *b);
  ASSERT_EQ(a->links[1].partner, b);
  net.forcePass();
  for (const Node* n : {a, b}) {
    EXPECT_EQ(n->vx, 0.0);
    EXPECT_EQ(n->vy, 0.0);
    EXPECT_EQ(n->spin, 0.0);
  }
}

TEST(LinkForces, TheSpringPullsADriftedPartnerBackFromBothEnds) {
  Network net;
  Node* a = place(net, kIns, 0, 0);
  Node* b = place(net, kIns, 16, 0);
  connect(*a, *b);
  b->x = 40;  // drifted away along the link
  b->signal[3] = 4;
  // From a's end: 0.04 * ((40 - 16) - 0); from b's end: 0.04 * ((0 + 16) - 40).
  net.forcePass();
  EXPECT_DOUBLE_EQ(a->vx, 0.9 * (0.96 + 0.96));
  EXPECT_DOUBLE_EQ(b->vx, -0.9 * (0.96 + 0.96));
  EXPECT_EQ(a->input(1, net, *net.cellAt(0, 0, false)), 4);  // still reads its partner
}

TEST(LinkForces, BothTurningTermsSwingALinkedPortToFaceItsPartner) {
  Network net;
  Node* a = place(net, kIns, 0, 0, 0.1);  // port 1 turned 0.1 past b
  Node* b = place(net, kIns, 16, 0, 0.0);
  connect(*a, *b);
  ASSERT_EQ(a->links[1].partner, b);
  ASSERT_EQ(a->links[1].partnerPort, 3);
  a->linkForces();
  // Toward b's centre: 0.05 * -0.1; against b's port: 0.1 * -0.1.
  EXPECT_NEAR(a->spin, -0.015, 1e-15);
  b->linkForces();
  // b's port 3 faces a's centre already; a's port 1 is turned by 0.1.
  EXPECT_NEAR(b->spin, 0.01, 1e-15);
}

TEST(Diff, IsTheSignedShortestTurn) {
  struct Case {
    double target, current, turn;
  } cases[] = {
      {1.0, 0.5, 0.5},
      {0.5, 1.0, -0.5},
      {3 * kHalfPi, 0.0, -kHalfPi},
      {0.0, 3 * kHalfPi, kHalfPi},
      {kPi, 0.0, kPi},  // exactly half a turn keeps its sign
      {0.0, kPi, -kPi},
      {6.0, 0.1, 5.9 - kTwoPi},
  };
  for (const Case& c : cases) EXPECT_NEAR(diff(c.target, c.current), c.turn, 1e-15) << c.target << " " << c.current;
  EXPECT_EQ(diff(kPi, 0.0), kPi);
  EXPECT_EQ(diff(0.0, kPi), -kPi);
}

TEST(Damping, ALoneNodeSlowsByATenthPerIteration) {
  Network net;
  Node* n = place(net, kIns, 0, 0);
  n->vx = 1.0;
  n->vy = -2.0;
  n->spin = 0.5;
  net.forcePass();
  EXPECT_EQ(n->vx, 0.9);
  EXPECT_EQ(n->vy, -1.8);
  EXPECT_EQ(n->spin, 0.45);
  net.iterate();  // iteration 0: no move
  net.iterate();
  net.iterate();
  EXPECT_DOUBLE_EQ(n->x, 0.81 + 0.729);
  EXPECT_DOUBLE_EQ(n->vx, 0.6561);
}

}  // namespace
}  // namespace vendrel
