// Network::check finds every kind of broken structure, each made by hand in
// a small network that has run (and checks as sound before), and passes
// networks that the engine alone has changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::place;

// Linked nodes over a few cells, run a little: cells exist around each node.
struct Scene {
  Network net;
  Node* a = place(net, kWire, 8, 8, kHalfPi);
  Node* b = place(net, kWire, 24, 8, kHalfPi);
  Node* c = place(net, kNot, 40, 8, kHalfPi);
  Node* far = place(net, kIns, 300, -200);
  Scene() {
    connect(*a, *b);
    connect(*b, *c);
    for (int i = 0; i < 3; ++i) net.iterate();
  }
  Cell& cellOf(const Node& node) { return *net.cellAt(node.x, node.y, false); }
};

struct Breakage {
  const char* what;
  std::function<void(Scene&)> apply;
  const char* expected;  // part of the fault's description
};

const Breakage kBreakages[] = {
    {"a link that is not returned", [](Scene& s) { s.b->links[3] = {s.c, 1}; }, "does not link back"},
    {"a link to a destroyed node",
     [](Scene& s) {
       Node* gone = s.c;
       s.cellOf(*gone).removeSlot(0);
       s.net.destroyNode(gone);
       s.b->links[1] = {gone, 3};
     },
     "not in the network"},
    {"a partner port out of range", [](Scene& s) { s.b->links[0].partnerPort = 7; }, "not 0 to 3"},
    {"a node moved by hand far from its cell", [](Scene& s) { s.far->x += 500; }, "outside the cells"},
    {"a node in two cells", [](Scene& s) { s.cellOf(*s.a).append(s.far); }, "held twice"},
    {"a node in no cell", [](Scene& s) { s.cellOf(*s.far).removeSlot(0); }, "network counts"},
    {"a neighbour link dropped", [](Scene& s) { s.cellOf(*s.a).setNeighbour(7, nullptr); }, "neighbour 7"},
    {"a neighbour link one-sided",
     [](Scene& s) {
       Cell& cell = s.cellOf(*s.a);
       cell.neighbour(7)->setNeighbour(1, nullptr);
     },
     "neighbour 7"},
    {"a cell left out of the index", [](Scene& s) { s.net.removeCell(&s.cellOf(*s.far)); }, "the index holds"},
    {"a size beyond the largest", [](Scene& s) { s.a->size = 1e6; }, "larger than the largest size"},
};

TEST(NetworkCheck, FindsEveryKindOfBrokenStructure) {
  for (const Breakage& breakage : kBreakages) {
    Scene scene;
    ASSERT_EQ(scene.net.check(), "") << breakage.what;
    breakage.apply(scene);
    const std::string fault = scene.net.check();
    EXPECT_NE(fault.find(breakage.expected), std::string::npos) << breakage.what << ": '" << fault << "'";
  }
}

// Moves of more than a cell leave strays, which the last move pass counts;
// the next move pass hands them on again.
TEST(NetworkCheck, PassesStraysThatTheMovePassCounted) {
  Network net;
  Node* thrown = place(net, kWire, 4, 4);
  net.iterate();
  thrown->vx = 90;
  net.iterate();
  ASSERT_FALSE(net.nodesWithinTheirCells());
  EXPECT_EQ(net.check(), "");
  thrown->vx = 0;
  for (int i = 0; i < 3; ++i) {
    net.iterate();
    EXPECT_EQ(net.check(), "") << i;
  }
  EXPECT_TRUE(net.nodesWithinTheirCells());
}

}  // namespace
}  // namespace vendrel
