// Each kind's behaviour, seen through its ports: inputs come from "ins" nodes
// linked to the node under test, whose latched signals the test sets.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/behaviours.h"
#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::expectLinksSymmetric;
using test::place;
using Signals = std::array<std::int32_t, 4>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A node of the given kind at the origin, heading +y, size 8, with an "ins"
// feed linked to each of its ports 1 (+x side), 2 (-y side) and 3 (-x side).
class Bench {
 public:
  explicit Bench(std::int32_t kind) : node(place(net, kind, 0, 0)) {
    const double at[4][2] = {{0, 16}, {16, 0}, {0, -16}, {-16, 0}};
    for (int port = 1; port < 4; ++port) {
      feeds[port] = place(net, kIns, at[port][0], at[port][1]);
      connect(*node, *feeds[port]);
      EXPECT_EQ(node->links[port].partner, feeds[port]);
    }
  }

  void feed(std::int32_t in1, std::int32_t in2, std::int32_t in3) {
    feeds[1]->signal.fill(in1);
    feeds[2]->signal.fill(in2);
    feeds[3]->signal.fill(in3);
  }
  void step() { node->step(net, *net.cellAt(node->x, node->y, false)); }

  Network net;
  Node* node;
  std::array<Node*, 4> feeds{};
};

struct SignalCase {
  std::int32_t kind;
  Signals before;  // nextSignal before the step
  std::int32_t in1, in2, in3;
  Signals after;
};

TEST(SignalKinds, ComputeTheirOutputsFromTheirInputs) {
  const SignalCase cases[] = {
      {kWire, {9, 9, 9, 9}, 0, 7, 0, {7, 9, 9, 9}},
      {kWire, {9, 9, 9, 9}, 5, -3, 5, {-3, 9, 9, 9}},
      {kNot, {9, 9, 9, 9}, 1, 0, 1, {1, 9, 9, 9}},
      {kNot, {9, 9, 9, 9}, 0, -4, 0, {0, 9, 9, 9}},
      {kNotNot, {9, 9, 9, 9}, 1, 0, 1, {0, 9, 9, 9}},
      {kNotNot, {9, 9, 9, 9}, 0, -4, 0, {1, 9, 9, 9}},
      {kDelta, {9, 9, 9, 9}, 0, 6, 0, {6, 6, 9, 6}},
      {kNDelta, {9, 9, 9, 9}, 0, 0, 0, {1, 1, 9, 1}},
      {kNDelta, {9, 9, 9, 9}, 0, 2, 0, {0, 0, 9, 0}},
      {kCross, {9, 9, 9, 9}, 1, 4, 6, {4, 6, 9, 9}},
      {kKeypress, {9, 9, 9, 9}, 1, 5, 1, {0, 9, 9, 9}},
      {kIns, {9, 8, 7, 6}, 1, 2, 3, {9, 8, 7, 6}},
      {25, {9, 8, 7, 6}, 1, 2, 3, {9, 8, 7, 6}},
      {-1, {9, 8, 7, 6}, 1, 2, 3, {9, 8, 7, 6}},
      // "or" is a sum; signals wrap around at 32 bits.
      {kOr, {9, 9, 9, 9}, 1, 0, 1, {2, 9, 9, 9}},
      {kOr, {9, 9, 9, 9}, kMax, 0, 1, {kMin, 9, 9, 9}},
      {kOr, {9, 9, 9, 9}, kMin, 0, -1, {kMax, 9, 9, 9}},
      // maj = in1*in2 + in3*(in1 + in2).
      {kMaj, {9, 9, 9, 9}, 1, 1, 1, {3, 9, 9, 9}},
      {kMaj, {9, 9, 9, 9}, 1, 0, 1, {1, 9, 9, 9}},
      {kMaj, {9, 9, 9, 9}, 0, 1, 0, {0, 9, 9, 9}},
      {kMaj, {9, 9, 9, 9}, 65536, 65536, 0, {0, 9, 9, 9}},
      {kMaj, {9, 9, 9, 9}, kMax, kMax, kMax, {3, 9, 9, 9}},  // 1 + (-2) * kMax, modulo 2^32
      // equal: some two inputs agree on a non-zero value.
      {kEqual, {9, 9, 9, 9}, 0, 0, 5, {0, 9, 9, 9}},
      {kEqual, {9, 9, 9, 9}, 5, 0, 5, {1, 9, 9, 9}},
      {kEqual, {9, 9, 9, 9}, 2, 2, 0, {1, 9, 9, 9}},
      {kEqual, {9, 9, 9, 9}, 0, 3, 3, {1, 9, 9, 9}},
      {kEqual, {9, 9, 9, 9}, 1, 2, 3, {0, 9, 9, 9}},
      // store: loads an empty store from port 2; ports 1 and 3 clear it.
      {kStore, {5, 0, 0, 0}, 0, 7, 0, {5, 0, 0, 0}},
      {kStore, {5, 0, 0, 0}, 1, 7, 0, {0, 0, 0, 0}},
      {kStore, {5, 0, 0, 0}, 0, 0, -2, {0, 0, 0, 0}},
      {kStore, {0, 0, 0, 0}, 1, 7, 1, {7, 0, 0, 0}},
      {kStore, {5, 0, 0, 0}, 0, 0, 0, {5, 0, 0, 0}},
      // toggle: set on port 1, reset on port 3, both or neither keep it.
      {kToggle, {0, 9, 0, 9}, 4, 0, 0, {1, 9, 1, 9}},
      {kToggle, {1, 9, 1, 9}, 0, 0, 4, {0, 9, 0, 9}},
      {kToggle, {1, 9, 1, 9}, 4, 0, 4, {1, 9, 1, 9}},
      {kToggle, {0, 9, 0, 9}, 4, 0, 4, {0, 9, 0, 9}},
      {kToggle, {1, 9, 1, 9}, 0, 5, 0, {1, 9, 1, 9}},
  };
  for (const SignalCase& c : cases) {
    Bench bench(c.kind);
    bench.node->nextSignal = c.before;
    bench.feed(c.in1, c.in2, c.in3);
    bench.step();
    EXPECT_EQ(bench.node->nextSignal, c.after)
        << "kind " << c.kind << " inputs " << c.in1 << "," << c.in2 << "," << c.in3;
  }
}

TEST(SignalKinds, PulseShowsEachNewValueOnce) {
  struct Sequence {
    std::vector<std::int32_t> fed, shown;
  } sequences[] = {{{3, 3, 3, 0, 3}, {3, 0, 0, 0, 3}}, {{3, 4}, {3, 4}}, {{-1, -1, 2, -1}, {-1, 0, 2, -1}}};
  for (const Sequence& s : sequences) {
    Bench bench(kPulse);
    std::vector<std::int32_t> shown;
    for (std::int32_t v : s.fed) {
      bench.feed(0, v, 0);
      bench.step();
      shown.push_back(bench.node->nextSignal[0]);
    }
    EXPECT_EQ(shown, s.shown);
  }
}

// The table of kinds that compute their front agrees with the steps: a front
// value set on a lone node stays through an iteration only on the others.
TEST(SignalKinds, OnlyTheKindsThatComputeTheirFrontOverwriteAValueSetThere) {
  for (std::int32_t kind = -1; kind <= kKindCount; ++kind) {
    Network net;
    Node* node = place(net, kind, 0, 0);
    node->setOutput(7);
    net.iterate();
    EXPECT_EQ(node->signal[0] != 7, computesFront(kind)) << "kind " << kind;
  }
}

TEST(SignalKinds, UnlinkedInputsReadTheNearestPortPointWithinHalfASize) {
  // A wire reading, at its back, the front of an "ins" (port points meet at
  // (0, -8)), shifted sideways by `offset`.
  for (const double offset : {0.0, 4.0, 4.5}) {
    Network net;
    Node* source = place(net, kIns, offset, -16);
    Node* wire = place(net, kWire, 0, 0);
    source->signal[0] = 6;
    wire->step(net, *net.cellAt(0, 0, false));
    EXPECT_EQ(wire->nextSignal[0], offset <= 4.0 ? 6 : 0) << offset;
  }
}

TEST(Detect, ShowsKindAndAbsoluteQuadrantOfTheNodeAhead) {
  struct Case {
    double heading;  // of the detected node
    std::int32_t kind;
    std::int32_t shown;  // 0: any of the kind's four codes
  } cases[] = {
      {kHalfPi, kWire, 4 * 2 + 1 + 1},
      {0.0, kWire, 9},
      {kPi, kStore, 3},
      {3 * kHalfPi, kEqual, 4 * 24 + 3 + 1},
      {kTwoPi - 0.1, kNot, 13},  // within pi/4 of +y
      {-0.1, kNot, 13},          // out of range, as a dump may hold
      {1067.35610405713, kNot, 13},  // stepped turn by turn; the remainder would give quadrant 3
      {1e300, kNot, 0},          // far out of range: the reduction ends
      {-1e300, kNot, 0},
      {0.0, kMax, 4 * -1 + 1},  // a code no kind has: 4 * kMax wraps to -4
  };
  for (const Case& c : cases) {
    Network net;
    // The quadrant is absolute, whatever the detector's own heading.
    Node* detector = place(net, kDetect, 0, 0, kPi);
    Node* d = place(net, c.kind, 0, -16);
    d->angle = c.heading;
    d->refreshTrig();
    detector->step(net, *net.cellAt(0, 0, false));
    const std::int32_t shown = detector->nextSignal[2];
    if (c.shown == 0) {
      EXPECT_GE(shown, 4 * c.kind + 1) << c.heading;
      EXPECT_LE(shown, 4 * c.kind + 4) << c.heading;
    } else {
      EXPECT_EQ(shown, c.shown) << c.heading;
    }
  }
}

TEST(Detect, ShowsZeroWithNothingWithinOneSizeOfTheAheadPoint) {
  Bench bench(kDetect);
  bench.node->nextSignal[2] = 10;
  place(bench.net, kWire, 8, 16);  // exactly one size from the ahead point (0, 16)
  bench.step();
  EXPECT_EQ(bench.node->nextSignal[2], 0);
}

// --- creator ---------------------------------------------------------------

std::vector<Node*> nodesNear(Network& net, double x, double y) {
  std::vector<Node*> found;
  for (Node* n : test::nodesInWalkOrder(net)) {
    if (std::hypot(n->x - x, n->y - y) < 1e-9) found.push_back(n);
  }
  return found;
}

TEST(Creator, MakesTheCodedKindTurnedByTheCodedQuarterAtItsAheadPoint) {
  struct Case {
    std::int32_t code, kind;
    double angle;
  } cases[] = {{10, kWire, kHalfPi}, {1, kStore, 0.0}, {100, kEqual, 3 * kHalfPi}, {12, kWire, 3 * kHalfPi}};
  for (const Case& c : cases) {
    Bench bench(kCreator);
    bench.feed(0, c.code, 0);
    bench.net.logicPass();
    const std::vector<Node*> made = nodesNear(bench.net, 0, 16);
    ASSERT_EQ(made.size(), 1u) << c.code;
    EXPECT_EQ(made[0]->kind, c.kind);
    EXPECT_EQ(made[0]->angle, c.angle);
    EXPECT_EQ(made[0]->size, 8.0);
    EXPECT_EQ(made[0]->signal, Signals{});
    EXPECT_TRUE(bench.net.pending().empty());
  }
}

TEST(Creator, IgnoresCodesOutsideOneToAHundred) {
  for (const std::int32_t code : {0, -1, 101, kMin}) {
    Bench bench(kCreator);
    bench.feed(0, code, 0);
    bench.net.logicPass();
    EXPECT_EQ(bench.net.nodeCount(), 4u) << code;
  }
}

TEST(Creator, MakesNothingWithinTwiceItsSizeOfAnotherNode) {
  for (const double y : {31.9, 32.0}) {  // the ahead point is (0, 16); 2 sizes is 16
    Bench bench(kCreator);
    place(bench.net, kWire, 0, y);
    bench.feed(0, 10, 0);
    bench.net.logicPass();
    EXPECT_EQ(bench.net.nodeCount(), y < 32.0 ? 5u : 6u) << y;
  }
}

TEST(Creator, ASteadyInputMakesExactlyOneNode) {
  Bench bench(kCreator);
  bench.feeds[2]->nextSignal.fill(10);  // an "ins" keeps showing what it is given
  for (int i = 0; i < 20; ++i) bench.net.iterate();
  EXPECT_EQ(bench.net.nodeCount(), 5u);
  EXPECT_EQ(nodesNear(bench.net, 0, 16).size(), 1u);
}

TEST(Creator, TwoCreatorsFacingTheSameSpotMakeNothing) {
  Network net;
  Node* a = place(net, kCreator, 0, 0, 0.0);
  Node* b = place(net, kCreator, 0, 32, kPi);
  for (Node* c : {a, b}) {
    Node* feed = place(net, kIns, c->x - 16 * c->sinAngle, c->y - 16 * c->cosAngle, c->angle);
    feed->nextSignal[0] = 10;
    connect(*c, *feed);
  }
  for (int i = 0; i < 5; ++i) net.iterate();
  EXPECT_EQ(net.nodeCount(), 4u);
}

// --- fusing and unfusing --------------------------------------------------

// The node under test at the origin heading +y; F ahead at (0, 16), G at the
// right diagonal (16, 16), H at the left diagonal (-16, 16).
struct FuseScene {
  explicit FuseScene(std::int32_t kind) : bench(kind) {
    f = place(bench.net, kWire, 0, 16);
    g = place(bench.net, kWire, 16, 16);
    h = place(bench.net, kWire, -16, 16);
  }
  Bench bench;
  Node* f;
  Node* g;
  Node* h;
};

TEST(Fuse, LinksTheNodeAheadToItsDiagonalNeighbours) {
  struct Case {
    std::int32_t kind;
    bool right, left;
  } cases[] = {{kFuse, true, true}, {kRFuse, true, false}, {kLFuse, false, true}};
  for (const Case& c : cases) {
    FuseScene s(c.kind);
    s.bench.feed(0, 1, 0);
    s.bench.step();
    EXPECT_EQ(s.f->links[1].partner, c.right ? s.g : nullptr) << c.kind;
    EXPECT_EQ(s.f->links[3].partner, c.left ? s.h : nullptr) << c.kind;
    expectLinksSymmetric(s.bench.net);
  }
}

TEST(Fuse, ChangesNothingWithoutInputOrPartners) {
  {
    FuseScene s(kFuse);  // no input
    s.bench.step();
    EXPECT_EQ(s.f->links[1].partner, nullptr);
  }
  {
    Bench bench(kFuse);  // a node ahead, nothing on the diagonals
    Node* f = place(bench.net, kWire, 0, 16);
    bench.feed(0, 1, 0);
    bench.step();
    for (const Link& l : f->links) EXPECT_EQ(l.partner, nullptr);
  }
  {
    FuseScene s(kFuse);  // diagonals but nothing ahead: they stay apart
    s.bench.net.removeInRect(-1, 15, 1, 17);
    s.bench.feed(0, 1, 0);
    s.bench.step();
    for (Node* n : {s.g, s.h}) {
      for (const Link& l : n->links) EXPECT_EQ(l.partner, nullptr);
    }
  }
}

TEST(Fuse, LeavesAlreadyLinkedPortsAlone) {
  FuseScene s(kFuse);
  Node* other = place(s.bench.net, kWire, 48, 48);
  s.g->links[3] = {other, 1};  // g's port facing f is taken
  other->links[1] = {s.g, 3};
  s.bench.feed(0, 1, 0);
  s.bench.step();
  EXPECT_EQ(s.f->links[1].partner, nullptr);
  EXPECT_EQ(s.g->links[3].partner, other);
  EXPECT_EQ(s.f->links[3].partner, s.h);  // the other side still fuses
  expectLinksSymmetric(s.bench.net);
}

TEST(Unfuse, LinkedAtTheFrontBreaksThePartnersLinkOnThatSide) {
  for (const std::int32_t kind : {kRUnfuse, kLUnfuse}) {
    FuseScene s(kind);
    Node* m = s.f;
    connect(*s.bench.node, *m);  // our port 0 to m's port 2
    ASSERT_EQ(m->links[2].partner, s.bench.node);
    connect(*m, *s.g);  // m's port 1, on our right
    connect(*m, *s.h);  // m's port 3, on our left
    s.bench.feed(0, 1, 0);
    s.bench.step();
    const bool right = kind == kRUnfuse;
    EXPECT_EQ(m->links[1].partner, right ? nullptr : s.g) << kind;
    EXPECT_EQ(m->links[3].partner, right ? s.h : nullptr) << kind;
    EXPECT_EQ(m->links[2].partner, s.bench.node);
    expectLinksSymmetric(s.bench.net);
  }
}

TEST(Unfuse, UnlinkedAtTheFrontDisconnectsTheNodeAheadFromOneDiagonal) {
  for (const std::int32_t kind : {kRUnfuse, kLUnfuse}) {
    FuseScene s(kind);
    connect(*s.f, *s.g);
    connect(*s.f, *s.h);
    s.bench.step();  // no input: nothing happens
    ASSERT_EQ(s.f->links[1].partner, s.g);
    s.bench.feed(0, 1, 0);
    s.bench.step();
    const bool right = kind == kRUnfuse;
    EXPECT_EQ(s.f->links[1].partner, right ? nullptr : s.g) << kind;
    EXPECT_EQ(s.f->links[3].partner, right ? s.h : nullptr) << kind;
    expectLinksSymmetric(s.bench.net);
  }
}

// --- pushing ----------------------------------------------------------------

TEST(Thrust, AcceleratesTowardItsBackInEveryLogicPass) {
  Bench bench(kThrust);
  bench.feed(0, 1, 0);
  bench.step();
  bench.step();
  EXPECT_EQ(bench.node->vy, -1.0);
  EXPECT_EQ(bench.node->vx, 0.0);
  bench.feed(0, 0, 0);
  bench.step();
  EXPECT_EQ(bench.node->vy, -1.0);
}

TEST(Push, KicksTheNodeAheadOnlyAndComputesTheTurnedHeadingAfresh) {
  struct Case {
    std::int32_t kind;
    double vx, vy;  // expected kick on the node ahead of a pusher heading +y
  } cases[] = {
      {kPush, 0.5 * std::sin(0.0), 0.5 * std::cos(0.0)},
      // Not the cached sine and cosine turned by a quarter: cos(pi/2) is not 0.
      {kRSlide, 0.5 * std::sin(kHalfPi), 0.5 * std::cos(kHalfPi)},
      {kLSlide, 0.5 * std::sin(-kHalfPi), 0.5 * std::cos(-kHalfPi)},
  };
  for (const Case& c : cases) {
    Bench bench(c.kind);
    Node* target = place(bench.net, kWire, 3, 18);  // within one size of (0, 16)
    bench.feed(0, 1, 0);
    bench.step();
    EXPECT_EQ(target->vx, c.vx) << c.kind;
    EXPECT_EQ(target->vy, c.vy) << c.kind;
    EXPECT_EQ(bench.node->vx, 0.0);  // no reaction on the pusher
    EXPECT_EQ(bench.node->vy, 0.0);
  }
}

TEST(Push, FindsNothingAtOneSizeFromTheAheadPoint) {
  Bench bench(kPush);
  Node* target = place(bench.net, kWire, 8, 16);
  bench.feed(0, 1, 0);
  bench.step();
  EXPECT_EQ(target->vy, 0.0);
}

}  // namespace
}  // namespace vendrel
