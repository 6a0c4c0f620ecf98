// The four passes of an iteration: moving once, double buffering, latching.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::place;

// Builds a chain of `n` wires of size 2 heading +x (many share a cell), linked
// head to tail and fed at the first one's back by an "ins" already showing 1.
// `order` is the order in which the wires are added, so slot order varies.
struct Chain {
  Chain(int n, const std::vector<int>& order) : wires(static_cast<std::size_t>(n)) {
    Node* feed = place(net, kIns, -4, 1, kHalfPi, 2);
    feed->signal[0] = feed->nextSignal[0] = 1;
    for (int i : order) wires[static_cast<std::size_t>(i)] = place(net, kWire, 4.0 * i, 1, kHalfPi, 2);
    connect(*feed, *wires[0]);
    for (std::size_t i = 0; i + 1 < wires.size(); ++i) {
      connect(*wires[i], *wires[i + 1]);
      EXPECT_EQ(wires[i]->links[0].partner, wires[i + 1]);
      EXPECT_EQ(wires[i]->links[0].partnerPort, 2);
    }
  }
  Network net;
  std::vector<Node*> wires;
};

TEST(Iteration, AValueTravelsOneLinkedWirePerIterationWhateverTheSlotOrder) {
  constexpr int n = 12;
  std::vector<int> forward(n);
  for (int i = 0; i < n; ++i) forward[static_cast<std::size_t>(i)] = i;
  std::vector<int> backward(forward.rbegin(), forward.rend());
  std::vector<int> shuffled = {5, 0, 11, 3, 8, 1, 10, 6, 2, 9, 4, 7};
  for (const auto& order : {forward, backward, shuffled}) {
    Chain chain(n, order);
    for (int i = 0; i < n - 1; ++i) chain.net.iterate();
    EXPECT_EQ(chain.wires.back()->signal[0], 0) << "order starting " << order[0];
    EXPECT_EQ(chain.wires[n - 2]->signal[0], 1) << "order starting " << order[0];
    chain.net.iterate();
    EXPECT_EQ(chain.wires.back()->signal[0], 1) << "order starting " << order[0];
  }
}

TEST(Iteration, NothingMovesInTheFirstIterationAndEverythingOnceAfter) {
  Network net;
  Node* n = place(net, kIns, 10, 10);
  n->vx = 1.0;
  net.iterate();
  EXPECT_EQ(n->x, 10.0);
  EXPECT_EQ(n->vx, 0.9);  // forces (damping) run as usual
  net.iterate();
  EXPECT_EQ(n->x, 10.9);
}

// The logic pass walks p's cell first, then q's, its (-1, 0) neighbour; the
// next pass, after q has moved up to p, must read q where it is now, not
// where the scans of the last pass found it.
TEST(Iteration, AnUnlinkedInputReadsWhereTheNodesAreNow) {
  for (unsigned threads : {1U, 2U}) {
    Network net;
    net.setThreads(threads, 1);
    Node* p = place(net, kWire, 40, 16, kHalfPi);  // port 2 point (32, 16)
    Node* q = place(net, kWire, 2, 16);            // port 1 point (10, 16)
    q->signal = q->nextSignal = {0, 7, 0, 0};
    q->vx = 20 / 0.9;  // damped once before it moves: port 1 to about (30, 16)
    net.iterate();
    EXPECT_EQ(p->signal[0], 0) << threads << " threads";
    net.iterate();
    EXPECT_EQ(p->signal[0], 7) << threads << " threads";
  }
}

TEST(Iteration, SetOutputShowsOnlyOnKindsThatDoNotWritePortZero) {
  Network net;
  Node* wire = place(net, kWire, 0, 0);
  Node* ins = place(net, kIns, 100, 0);
  wire->setOutput(5);
  ins->setOutput(5);
  net.iterate();
  EXPECT_EQ(wire->signal[0], 0);
  EXPECT_EQ(ins->signal[0], 5);
  for (int i = 0; i < 3; ++i) net.iterate();
  EXPECT_EQ(ins->signal[0], 5);
}

// The latch of iterate() takes only the nodes whose signals their steps
// left changed; one left changed by a logic pass called on its own, and
// destroyed before the next iteration, is not among them.
TEST(Iteration, ANodeDestroyedAfterALogicPassOnItsOwnIsNotLatchedLater) {
  Network net;
  place(net, kIns, 0, 0)->setOutput(5);
  Node* kept = place(net, kIns, 100, 0);
  kept->setOutput(7);
  net.logicPass();
  net.removeInRect(-10, -10, 10, 10);  // the first node, whose signals were to change
  net.iterate();
  EXPECT_EQ(net.nodeCount(), 1u);
  EXPECT_EQ(kept->signal[0], 7);
}

TEST(Iteration, TheSweepRunsInTheMovePassOfEveryHundredthIteration) {
  Network net;
  place(net, kIns, 0, 0);
  net.nodeAt(200, 200, 1, nullptr);  // an empty cell, touched once
  for (int i = 0; i < 100; ++i) net.iterate();
  EXPECT_EQ(net.cells().size(), 2u);  // iteration 0's sweep only cleared its flag
  net.iterate();                      // iteration 100 removes it
  EXPECT_EQ(net.cells().size(), 1u);
  EXPECT_EQ(net.iteration, 101u);
}

}  // namespace
}  // namespace vendrel
