/*
 * Checks how the network files nodes in cells of side 32: the cell key of a coordinate, the 3 by 3
 * neighbour links between cells, handing a node on when it moves, and sweeping empty cells. It
 * also checks the searches nodeAt and portSignalNear, swap removal of slots, rectangle removal,
 * placing queued nodes that overlap, and edits whose inverses restore every slot.
 */
#include "engine/network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;
using test::place;

std::vector<Node*> slotsOf(const Cell& cell) { return {cell.nodes.begin(), cell.nodes.end()}; }

TEST(CellKey, TruncatesAndStepsDownForNegatives) {
  const Network net;
  struct Case {
    double x;
    std::int32_t cx;
  } cases[] = {{0, 0}, {31.999, 0}, {32, 1}, {-0.001, -1}, {-31.9, -1}, {-32.0, -2}, {-64.5, -3}};
  for (const Case& c : cases) EXPECT_EQ(net.keyOf(c.x, 5).cx, c.cx) << c.x;
}

TEST(CellKey, SaturatesFarOutOnThePlane) {
  const Network net;
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(net.keyOf(1e300, 0).cx, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(net.keyOf(-1e300, 0).cx, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(net.keyOf(inf, -inf).cy, std::numeric_limits<std::int32_t>::min());
  // Keys saturate like truncToInt32, and NaN gives 0.
  EXPECT_EQ(net.keyOf(std::nan(""), 0).cx, 0);
}

// Neighbour k sits at offset (k / 3 - 1, k % 3 - 1), so 4 is the cell itself and 8 - k is the way
// back. From a at (0, 0), b at (1, 1) is 3 * 2 + 2 = 8, and from c at (0, 1), a is 3 * 1 + 0 = 3.
TEST(Network, NeighbourLinksArePairedWhicheverCellComesFirst) {
  Network net;
  Cell* a = net.createCell(CellKey{0, 0});
  Cell* b = net.createCell(CellKey{1, 1});
  Cell* c = net.createCell(CellKey{0, 1});
  EXPECT_EQ(a->neighbour(4), a);
  EXPECT_EQ(a->neighbour(8), b);
  EXPECT_EQ(b->neighbour(0), a);
  EXPECT_EQ(c->neighbour(3), a);
  EXPECT_EQ(a->neighbour(5), c);
  EXPECT_EQ(c->neighbour(7), b);
  EXPECT_EQ(b->neighbour(1), c);
  net.removeCell(c);
  EXPECT_EQ(a->neighbour(5), nullptr);
  EXPECT_EQ(b->neighbour(1), nullptr);
}

TEST(Network, NeighbourLinksHoldBetweenCellsMadeFarApart) {
  // Cells keep their neighbours relative to themselves: a neighbour made
  // many blocks later (2 MiB and more away), and one made before it.
  Network net;
  Cell* first = net.createCell(CellKey{0, 0});
  // 40000 cells far from both ends of the test, so that the last cell is allocated well away from
  // the first.
  for (std::int32_t i = 0; i < 40000; ++i) net.createCell(CellKey{10 + i % 200, 10 + i / 200});
  Cell* last = net.createCell(CellKey{-1, 1});
  ASSERT_GT(reinterpret_cast<std::uintptr_t>(last) - reinterpret_cast<std::uintptr_t>(first), std::uintptr_t{2} << 20);
  EXPECT_EQ(first->neighbour(2), last);
  EXPECT_EQ(last->neighbour(6), first);
  EXPECT_EQ(last->neighbourNow(6), first);
  EXPECT_EQ(first->neighbour(4), first);
  EXPECT_EQ(last->neighbour(4), last);
  net.removeCell(first);
  EXPECT_EQ(last->neighbour(6), nullptr);
}

TEST(Network, ANodeAtMinus32IsHandedOnWhenItMoves) {
  Network net;
  Node* n = place(net, kWire, -32.0, 5.0);
  ASSERT_EQ(net.cells().size(), 1u);
  // By the stepping-down rule, -32 falls in the cell of key -2, whose origin is -64; this puts the
  // node on that cell's right edge.
  EXPECT_EQ(net.cells()[0]->key.cx, -2);
  EXPECT_EQ(net.cells()[0]->originX(net.cellWidth), -64.0);
  n->vx = 0.5;
  // Nothing moves in iteration 0. The move of 0.5 takes x to -31.5, whose key is -1, so rehome
  // creates that cell and hands the node on.
  net.iteration = 1;
  net.cells()[0]->rehome(net);
  ASSERT_EQ(net.cells().size(), 2u);
  EXPECT_EQ(net.cells()[1]->key.cx, -1);
  EXPECT_EQ(slotsOf(*net.cells()[1]), std::vector<Node*>{n});
  EXPECT_TRUE(net.cells()[0]->nodes.empty());
  // The cell it left stays (until a sweep), without its slot array.
  EXPECT_EQ(net.cells()[0]->nodes.capacity(), 0u);
}

TEST(Network, NodeAtOverEmptyPlaneLeavesACellThatTwoSweepsRemove) {
  Network net;
  EXPECT_EQ(net.nodeAt(100, 100, 8.0, nullptr), nullptr);
  ASSERT_EQ(net.cells().size(), 1u);
  // The search creates the cell and marks it touched. The first sweep only clears the flag, and
  // the second removes the empty, untouched cell.
  EXPECT_TRUE(net.cells()[0]->touched);
  net.sweepCells();
  EXPECT_EQ(net.cells().size(), 1u);
  net.sweepCells();
  EXPECT_TRUE(net.cells().empty());
  EXPECT_EQ(net.cellAt(100, 100, false), nullptr);
}

TEST(Network, ALookupBetweenSweepsKeepsAnEmptyCell) {
  Network net;
  net.nodeAt(100, 100, 8.0, nullptr);
  net.sweepCells();
  // A lookup that does not create still marks the cell touched, so the next sweep keeps it.
  net.cellAt(100, 100, false);
  net.sweepCells();
  EXPECT_EQ(net.cells().size(), 1u);
}

TEST(Network, SweepKeepsTheOrderOfSurvivingCells) {
  Network net;
  place(net, kWire, 0, 0);
  net.nodeAt(100, 0, 1, nullptr);
  place(net, kWire, 200, 0);
  net.nodeAt(300, 0, 1, nullptr);
  place(net, kWire, 400, 0);
  net.sweepCells();
  // The cells have keys 0, 3, 6, 9 and 12 (100 / 32 truncates to 3). After the first sweep only
  // those with nodes are touched again, so the empty cells 3 and 9 go and the rest keep their
  // order.
  net.cells()[0]->touched = net.cells()[2]->touched = net.cells()[4]->touched = true;
  net.sweepCells();
  ASSERT_EQ(net.cells().size(), 3u);
  EXPECT_EQ(net.cells()[0]->key.cx, 0);
  EXPECT_EQ(net.cells()[1]->key.cx, 6);
  EXPECT_EQ(net.cells()[2]->key.cx, 12);
}

TEST(Network, NodeAtRadiusIsStrictAndExcludes) {
  Network net;
  Node* n = place(net, kWire, 107.9, 100);
  EXPECT_EQ(net.nodeAt(100, 100, 8.0, nullptr), n);
  EXPECT_EQ(net.nodeAt(100, 100, 8.0, n), nullptr);
  // At distance 7.9 the node is found, but at exactly 8.0 it is not.
  n->x = 108.0;
  EXPECT_EQ(net.nodeAt(100, 100, 8.0, nullptr), nullptr);
}

TEST(Network, NodeAtPrefersTheFirstOfEqualDistances) {
  Network net;
  Node* first = place(net, kWire, 95, 100);
  // Both nodes lie at distance 5, and the one filed first wins.
  place(net, kWire, 105, 100);
  EXPECT_EQ(net.nodeAt(100, 100, 8.0, nullptr), first);
}

TEST(Network, PortSignalNearIsInclusiveAndTheLaterOfEqualDistancesWins) {
  Network net;
  Node* a = place(net, kWire, 0, 0);    // port 0 point at (0, 8)
  Node* b = place(net, kWire, 0, 20);   // port 2 point at (0, 12)
  a->signal[0] = 5;
  b->signal[2] = 7;
  Cell* cell = net.cellAt(0, 10, false);
  // Both port points lie exactly 2 from the probe, so the radius counts as reached and b, the
  // later one, wins; excluding b gives a's 5.
  EXPECT_EQ(cell->portSignalNear(0, 10, 2.0, nullptr), 7);
  EXPECT_EQ(cell->portSignalNear(0, 10, 2.0, b), 5);
  EXPECT_EQ(cell->portSignalNear(0, 10, 1.999, nullptr), 0);
}

TEST(Network, SlotsGrowPastTwelveWithSwapRemoval) {
  Network net;
  std::vector<Node*> added;
  for (int i = 0; i < 20; ++i) added.push_back(place(net, kWire, 1 + i * 0.1, 1));
  ASSERT_EQ(net.cells().size(), 1u);
  ASSERT_EQ(net.cells()[0]->nodeCount(), 20);
  // Remove slot 3 by rectangle: the last node takes its place.
  net.removeInRect(1.25, 0, 1.35, 2);
  const auto& slots = net.cells()[0]->nodes;
  ASSERT_EQ(slots.size(), 19u);
  EXPECT_EQ(slots[3], added[19]);
  EXPECT_EQ(slots[2], added[2]);
}

TEST(Network, RemoveInRectIsStrictOnAllFourEdgesAndUnlinks) {
  Network net;
  Node* inside = place(net, kWire, 50, 25);
  Node* onEdgeX = place(net, kWire, 100, 25);
  Node* onEdgeY = place(net, kWire, 50, 50);
  Node* partner = place(net, kWire, 66, 25);
  connect(*inside, *partner);
  ASSERT_NE(partner->links[3].partner, nullptr);
  // Only the node at (50, 25) lies strictly inside; its partner's link is cleared.
  net.removeInRect(0, 0, 60, 50);
  const auto all = nodesInWalkOrder(net);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(partner->links[3].partner, nullptr);
  // The partner at x 66 goes now, but the nodes at x 100 and y 50 lie on the edges and stay.
  net.removeInRect(0, 0, 100, 50);
  EXPECT_EQ(nodesInWalkOrder(net), (std::vector<Node*>{onEdgeX, onEdgeY}));
  net.removeInRect(200, 0, 0, 100);  // x1 > x2: nothing
  EXPECT_EQ(net.nodeCount(), 2u);
}

TEST(Network, PendingNodesThatOverlapAreAllDestroyed) {
  Network net;
  net.queueNode(Node(0, 0, 0, 0, 0, 0, 8, kWire));    // Q1
  // The centres are 10 apart, less than the 16 that two sizes of 8 need, so both go.
  net.queueNode(Node(10, 0, 0, 0, 0, 0, 8, kNot));    // overlaps Q1
  net.queueNode(Node(100, 0, 0, 0, 0, 0, 8, kOr));    // alone
  net.placePending();
  ASSERT_EQ(net.nodeCount(), 1u);
  EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kOr);
  EXPECT_TRUE(net.pending().empty());
}

TEST(Network, APendingNodeOverlappingOnlyAnAlreadyDestroyedOneSurvives) {
  Network net;
  net.queueNode(Node(0, 0, 0, 0, 0, 0, 8, kWire));    // first
  net.queueNode(Node(15, 0, 0, 0, 0, 0, 8, kNot));    // overlaps first
  // The second and third are 15 apart, but the third stays and only the first two go.
  net.queueNode(Node(30, 0, 0, 0, 0, 0, 8, kOr));     // overlaps only the second
  net.placePending();
  ASSERT_EQ(net.nodeCount(), 1u);
  EXPECT_EQ(nodesInWalkOrder(net)[0]->kind, kOr);
}

TEST(Network, ANodeHandedToANewCellIsNotMovedAgainInThatPass) {
  Network net;
  Node* n = place(net, kWire, 31, 1);
  n->vx = 2;
  net.iteration = 1;
  net.movePass();
  // 31 + 2 = 33 lands in the new cell of key 1, and the node is not moved a second time there.
  EXPECT_EQ(n->x, 33);
  EXPECT_EQ(net.cells().size(), 2u);
}

TEST(Network, NothingMovesInIterationZero) {
  Network net;
  Node* n = place(net, kWire, 5, 5);
  n->vx = 3;
  net.movePass();
  EXPECT_EQ(n->x, 5);
}

TEST(Network, FarAwayNodesStayInTheEdgeCell) {
  Network net;
  // Far out the key saturates, so moving further keeps the node in the same edge cell, and cellAt
  // still finds it there.
  Node* n = place(net, kWire, 1e300, 0);
  n->vx = 1e299;
  for (std::uint32_t i = 1; i < 4; ++i) {
    net.iteration = i;
    net.movePass();
  }
  ASSERT_EQ(net.cells().size(), 1u);
  EXPECT_EQ(slotsOf(*net.cells()[0]), std::vector<Node*>{n});
  EXPECT_EQ(net.cellAt(n->x, 0, false), net.cells()[0]);
}

}  // namespace
}  // namespace vendrel

namespace vendrel {
namespace {

// A cell that does not exist reads as no slots, since the lookup does not create it.
std::vector<Node*> slotsOf(Network& network, double x, double y) {
  Cell* cell = network.cellAt(x, y, false);
  return cell == nullptr ? std::vector<Node*>{} : std::vector<Node*>(cell->nodes.begin(), cell->nodes.end());
}

// Each edit from outside the passes has an exact inverse, slot for slot:
// removing a node moves the last slot in, and filing it again at its place
// moves that node back to the end; moving a node to another cell and back
// likewise.
TEST(NetworkEdits, RemovingAndMovingNodesUndoToTheSameSlots) {
  Network network;
  Node* a = test::place(network, 2, 1, 1);
  Node* b = test::place(network, 2, 2, 2);
  Node* c = test::place(network, 2, 3, 3);
  Node* d = test::place(network, 2, 4, 4);

  const Node copy = *b;
  const Network::NodePlace removed = network.removeNode(b);
  EXPECT_EQ(removed.slot, 1);
  // Swap removal moves d from the last slot into b's slot 1.
  EXPECT_EQ(slotsOf(network, 0, 0), (std::vector<Node*>{a, d, c}));
  Node* back = network.addNodeAt(copy, removed.slot);
  // Filing the copy at slot 1 moves d, the node there, to the end.
  EXPECT_EQ(slotsOf(network, 0, 0), (std::vector<Node*>{a, back, c, d}));

  const Network::NodePlace moved = network.moveNode(a, 40, 1);
  EXPECT_EQ(moved.slot, 0);
  EXPECT_EQ(slotsOf(network, 40, 0), (std::vector<Node*>{a}));
  EXPECT_EQ(network.placeOf(*a).cell.cx, 1);
  network.moveNode(a, 1, 1, moved.slot);
  // Leaving moved d into slot 0, and filing a back there moves d to the end again.
  EXPECT_EQ(slotsOf(network, 0, 0), (std::vector<Node*>{a, back, c, d}));
  EXPECT_TRUE(slotsOf(network, 40, 0).empty());

  // Within its cell a move keeps the slot.
  EXPECT_EQ(network.moveNode(c, 30, 30).slot, 2);
  EXPECT_EQ(network.placeOf(*c).slot, 2);
}

}  // namespace
}  // namespace vendrel
