/*
 * These tests check the change file. "rep x y kind q" gives the node nearest a point a new kind,
 * clears its signals and adds q quarter turns to its angle, moving its links to the turned ports.
 * "exc x1 y1 x2 y2" removes nodes strictly inside the rectangle and unlinks them from their
 * partners. Statements apply in order until the first unreadable argument, which ends with a
 * Partial result naming the line and the problem.
 */
#include "files/change_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;
using test::place;

class ChangeFile : public ::testing::Test {
 protected:
  // Each call rewrites c.rpl in the test's temporary directory, so texts never mix.
  ReadResult apply(const std::string& text) { return applyChangeFile(dir.write("c.rpl", text), net); }

  test::TempDir dir;
  Network net;
};

TEST_F(ChangeFile, RepTurnsTheNearestNodeAndMovesItsLinks) {
  Node* node = place(net, kWire, 0, 0, 0.1);
  Node* right = place(net, kNot, 16, 0);
  // After one quarter turn, the link on port 1 must appear on port 0, and the partner's port 3
  // must point back at port 0.
  connect(*node, *right);  // node's port 1 faces the right neighbour
  ASSERT_EQ(node->links[1].partner, right);
  node->signal = {1, 1, 1, 1};

  const ReadResult r = apply("Rep 3 -4 not 1\n");  // within 8 of the node
  EXPECT_TRUE(r.complete()) << r.describe();
  EXPECT_EQ(node->kind, kNot);
  EXPECT_EQ(node->angle, 0.1 + kHalfPi);
  // All four signal entries are reset to zero by the change.
  EXPECT_EQ(node->signal, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(node->links[0].partner, right);
  EXPECT_EQ(right->links[3].partnerPort, 0);
  test::expectLinksSymmetric(net);
}

// Each case starts from a fresh network with a toggle at angle 0.1. A case that misses leaves both
// its kind and its angle untouched, and still counts as complete.
TEST_F(ChangeFile, RepArgumentsAndMisses) {
  struct Case {
    const char* text;
    std::int32_t kind;
    double angle;
  } cases[] = {
      {"rep 0 0 WIRE 0", kIns, 0.1},                    // kind words are case-sensitive
      {"rep 0 0 wire -1", kWire, (0.1 - kHalfPi) + kTwoPi},  // -1 is 4294967295: three quarters
      {"rep 0 0 store 5", kStore, 0.1 + kHalfPi},
      {"rep 8 0 not 1", kToggle, 0.1},  // exactly 8 away: no node within the radius
      {"rep 100 100 not 2", kToggle, 0.1},
  };
  for (const auto& c : cases) {
    Network fresh;
    Node* node = place(fresh, kToggle, 0, 0, 0.1);
    const ReadResult r = applyChangeFile(dir.write("c.rpl", c.text), fresh);
    EXPECT_TRUE(r.complete()) << c.text;
    EXPECT_EQ(node->kind, c.kind) << c.text;
    EXPECT_EQ(node->angle, c.angle) << c.text;
  }
}

TEST_F(ChangeFile, ExcRemovesNodesStrictlyInsideAndUnlinksTheirPartners) {
  Node* inside = place(net, kWire, 50, 25);
  Node* onEdgeX = place(net, kWire, 100, 25);
  Node* onEdgeY = place(net, kWire, 50, 50);
  Node* partner = place(net, kWire, 50, 66);
  connect(*inside, *partner);
  ASSERT_EQ(partner->links[2].partner, inside);
  // Words that are not keywords are skipped, and "EXC" matches in any case.
  const ReadResult r = apply("stray words EXC 0 0 100 50 more words");
  EXPECT_TRUE(r.complete());
  // Nodes on the edges x = 100 and y = 50 survive, and the walk order of the rest is kept.
  EXPECT_EQ(nodesInWalkOrder(net), (std::vector<Node*>{onEdgeX, onEdgeY, partner}));
  for (const Link& link : partner->links) EXPECT_EQ(link.partner, nullptr);
}

TEST_F(ChangeFile, EmptyOrInvertedRectanglesRemoveNothing) {
  place(net, kWire, 50, 25);
  // A rectangle with x1 >= x2 or y1 >= y2 removes nothing. Text with no statement, including empty
  // text, still counts as complete.
  for (const char* text : {"exc 100 0 0 50", "exc 0 50 100 0", "exc 50 25 50 25", "hello there", ""}) {
    EXPECT_TRUE(apply(text).complete()) << text;
    EXPECT_EQ(net.nodeCount(), 1u) << text;
  }
}

TEST_F(ChangeFile, AnUnreadableArgumentEndsApplyingAndSaysWhere) {
  place(net, kWire, 0, 0);
  place(net, kWire, 50, 25);
  struct Case {
    const char* text;
    std::size_t line;
    const char* problem;
  } cases[] = {
      {"rep 0 0 not 1\nexc 0 0 zz 50\nrep 50 25 not 0", 2, "expected a real number for x2, found 'zz'"},
      {"rep 0 0 not", 1, "expected a whole number of quarter turns, found end of file"},
      {"rep 0 0 not\n\n-x", 3, "expected a whole number of quarter turns, found '-x'"},
  };
  // The first case is applied once on its own, so its partial effect can be seen.
  apply(cases[0].text);
  EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kNot) << "statements before the bad one stay applied";
  EXPECT_EQ(nodesInWalkOrder(net)[1]->kind, kWire) << "statements after it are not applied";
  for (const auto& c : cases) {
    const ReadResult result = apply(c.text);
    EXPECT_EQ(result.status, ReadResult::Status::Partial) << c.text;
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_EQ(result.problem, c.problem);
  }
  // No exc statement ever completed, so both nodes remain.
  EXPECT_EQ(net.nodeCount(), 2u);
}

TEST_F(ChangeFile, MissingFilesChangeNothing) {
  place(net, kWire, 0, 0);
  // A file that cannot be opened reports the system error ENOENT and leaves the network unchanged.
  const ReadResult r = applyChangeFile(dir.file("absent.rpl"), net);
  EXPECT_FALSE(r.opened());
  EXPECT_EQ(r.systemError, ENOENT);
  EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kWire);
}

}  // namespace
}  // namespace vendrel
