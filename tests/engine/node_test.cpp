/*
 * Tests for node kinds and single nodes: the keyword-to-code table and its fallback, angle
 * normalisation on construction, port geometry and sector lookup, once-per-iteration moves, and
 * the link operations. Each test builds nodes directly with the eight-argument constructor. From
 * how these tests use it, arguments four to six are added to x, y and angle by a move, and the
 * seventh is the distance from the centre to each port point.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry.h"
#include "engine/node_kind.h"

namespace vendrel {
namespace {

TEST(NodeKind, KeywordsMapToTheirFixedCodes) {
  const char* keywords[] = {"store", "ins",   "wire",     "not",   "thrust", "fuse",    "rfuse",
                            "lfuse", "toggle", "delta",   "ndelta", "detect", "or",     "runfuse",
                            "lunfuse", "cross", "keypress", "pulse", "rslide", "lslide", "creator",
                            "maj",   "notnot", "push",    "equal"};
  // The array index is the kind code, so the keywords must stay in code order, one for each of the
  // kKindCount codes.
  for (int code = 0; code < kKindCount; ++code) {
    EXPECT_EQ(kindFromKeyword(keywords[code]), code) << keywords[code];
    EXPECT_EQ(keywordOfKind(code), keywords[code]);
  }
}

TEST(NodeKind, AnyOtherWordIsIns) {
  // Matching is exact and case-sensitive: other cases, prefixes, longer words and the empty string
  // all fall back to kIns.
  for (const char* word : {"Wire", "WIRE", "wires", "wir", "", "node"}) {
    EXPECT_EQ(kindFromKeyword(word), kIns) << word;
  }
  EXPECT_EQ(keywordOfKind(25), "");
  EXPECT_EQ(keywordOfKind(-1), "");
}

TEST(Node, ConstructionNormalisesTheAngleAndClearsState) {
  // One turn is added or subtracted per step: 13.0 minus 2π is about 6.72, still a full turn or
  // more, so it is reduced a second time to about 0.43.
  const Node a(0, 0, -0.5, 0, 0, 0, 8, kWire);
  EXPECT_EQ(a.angle, kTwoPi - 0.5);
  const Node b(0, 0, 13.0, 0, 0, 0, 8, kWire);
  EXPECT_EQ(b.angle, (13.0 - kTwoPi) - kTwoPi);
  EXPECT_EQ(b.sinAngle, std::sin(b.angle));
  EXPECT_EQ(b.cosAngle, std::cos(b.angle));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.signal[i], 0);
    EXPECT_EQ(b.nextSignal[i], 0);
    EXPECT_EQ(b.links[i].partner, nullptr);
  }
  EXPECT_EQ(b.moveStamp, 0);
  EXPECT_EQ(b.lastInput, 0);
}

TEST(Node, PortPointsFollowTheHeadingClockwise) {
  // Heading π/2 faces +x, so port 0 sits 8 along +x, port 1 is a quarter turn clockwise at y−8,
  // and port 3 is at y+8.
  const Node n(10, 20, kHalfPi, 0, 0, 0, 8, kWire);  // facing +x
  const PortVector p0 = n.portPoint(0);
  const PortVector p1 = n.portPoint(1);
  const PortVector p2 = n.portPoint(2);
  const PortVector p3 = n.portPoint(3);
  EXPECT_NEAR(p0.x, 18, 1e-12);
  EXPECT_NEAR(p0.y, 20, 1e-12);
  EXPECT_NEAR(p1.x, 10, 1e-12);  // right of +x is -y
  EXPECT_NEAR(p1.y, 12, 1e-12);
  EXPECT_NEAR(p2.x, 2, 1e-12);
  EXPECT_NEAR(p3.y, 28, 1e-12);
}

// Each port covers a half-open sector from π/4 before its direction up to π/4 after it.
TEST(Node, PortOfSplitsSectorsAtQuarterPiBoundaries) {
  const Node n(0, 0, 0, 0, 0, 0, 8, kWire);
  EXPECT_EQ(portOf(n, 0.0), 0);
  EXPECT_EQ(portOf(n, kHalfPi), 1);
  EXPECT_EQ(portOf(n, kPi), 2);
  EXPECT_EQ(portOf(n, 3 * kHalfPi), 3);
  EXPECT_EQ(portOf(n, kQuarterPi), 1);  // exactly pi/4 past port 0 belongs to port 1
  EXPECT_EQ(portOf(n, kTwoPi - kQuarterPi), 0);
}

// A move is tied to an iteration number, and a second call with the same number is refused; 6.2 +
// 0.5 = 6.7 wraps once.
TEST(Node, MoveIsRefusedTwiceInOneIterationAndWrapsOnce) {
  Node n(0, 0, 6.2, 1, 2, 0.5, 8, kWire);
  EXPECT_TRUE(n.move(1));
  EXPECT_EQ(n.x, 1);
  EXPECT_EQ(n.y, 2);
  EXPECT_EQ(n.angle, (6.2 + 0.5) - kTwoPi);
  EXPECT_FALSE(n.move(1));
  EXPECT_EQ(n.x, 1);
  Node fresh(0, 0, 0, 1, 1, 0, 8, kWire);
  EXPECT_FALSE(fresh.move(0));  // stamp 0: nothing moves in iteration 0
  // 1.0 + 20.0 = 21.0 is over three turns, yet only one turn is removed, leaving the angle above
  // 2π.
  Node fast(0, 0, 1.0, 0, 0, 20.0, 8, kWire);
  fast.move(3);
  EXPECT_EQ(fast.angle, 21.0 - kTwoPi);  // one wrap only
}

// a's port 1 faces b's port 3, since both head 0 and b lies 16 to the right.
class Connect : public ::testing::Test {
 protected:
  Node a{0, 0, 0, 0, 0, 0, 8, kWire};
  Node b{16, 0, 0, 0, 0, 0, 8, kWire};
};

TEST_F(Connect, LinksTheFacingPortsSymmetrically) {
  EXPECT_EQ(connect(a, b), 3);
  EXPECT_EQ(a.links[1].partner, &b);
  EXPECT_EQ(a.links[1].partnerPort, 3);
  EXPECT_EQ(b.links[3].partner, &a);
  EXPECT_EQ(b.links[3].partnerPort, 1);
}

TEST_F(Connect, NeverReplacesAnExistingLink) {
  Node c{-16, 0, 0, 0, 0, 0, 8, kWire};
  a.links[1] = {&c, 0};
  connect(a, b);
  EXPECT_EQ(a.links[1].partner, &c);
  EXPECT_EQ(b.links[3].partner, nullptr);
}

TEST_F(Connect, ANodeWithItselfChangesNothing) {
  EXPECT_EQ(connect(a, a), 0);
  for (const Link& link : a.links) EXPECT_EQ(link.partner, nullptr);
}

// Only the link between the facing ports is broken; a link through any other pair of ports is left
// alone.
TEST_F(Connect, DisconnectOnlyBreaksTheFacingLink) {
  a.links[0] = {&b, 2};  // linked through ports that do not face each other
  b.links[2] = {&a, 0};
  disconnect(a, b);
  EXPECT_EQ(a.links[0].partner, &b);
  a.links[0] = {};
  b.links[2] = {};
  connect(a, b);
  disconnect(a, b);
  EXPECT_EQ(a.links[1].partner, nullptr);
  EXPECT_EQ(b.links[3].partner, nullptr);
}

// Only the partners' back-links are cleared, so a still points at b afterwards.
TEST_F(Connect, UnlinkAllClearsThePartnersButNotItsOwnLinks) {
  connect(a, b);
  a.unlinkAll();
  EXPECT_EQ(b.links[3].partner, nullptr);
  EXPECT_EQ(a.links[1].partner, &b);
}

}  // namespace
}  // namespace vendrel
