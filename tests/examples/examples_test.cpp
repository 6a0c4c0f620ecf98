// Every bundled example does what its title promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "files/change_file.h"
#include "files/network_loader.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

// Joins the example directory, fixed at build time by VENDREL_EXAMPLES, to a bare file name; it
// checks nothing, so a wrong name surfaces only as a failed load.
std::string examplePath(const std::string& name) { return std::string(VENDREL_EXAMPLES) + "/" + name; }

// Looks only at the links stored on `a`, so the answer is one-sided; tests that need both
// directions also call test::expectLinksSymmetric.
bool linked(const Node& a, const Node& b) {
  return std::any_of(a.links.begin(), a.links.end(), [&](const Link& l) { return l.partner == &b; });
}

// Each link between two nodes is counted once from each end and the total is halved. For example,
// a five-car train coupled in a row has 8 partnered ends, giving 4 links.
int linkCount(const Network& net) {
  int ends = 0;
  for (const Node* n : test::nodesInWalkOrder(net)) {
    for (const Link& l : n->links) ends += l.partner != nullptr;
  }
  return ends / 2;
}

// A record of one signal per iteration; entry 0 is the state as loaded.
using Trace = std::vector<std::int32_t>;

// Each test gets a fresh Network, loads one bundled example into it, then drives it one iteration
// at a time.
class Example : public ::testing::Test {
 protected:
  // A failed ASSERT inside this void helper ends only the helper, not the calling test, so later
  // checks in the test still run against whatever was loaded.
  void load(const std::string& name) {
    const ReadResult result = loadNetworkFile(examplePath(name), net);
    ASSERT_TRUE(result.complete()) << result.describe();
  }
  // Finds a node within radius 1 of the point. On a miss it records a non-fatal failure and still
  // returns null.
  Node* at(double x, double y) {
    Node* n = net.nodeAt(x, y, 1.0, nullptr);
    EXPECT_NE(n, nullptr) << "nothing at " << x << "," << y;
    return n;
  }
  // Results come in walk order, so front() is the first node of that kind met in the walk.
  std::vector<Node*> ofKind(std::int32_t kind) const {
    std::vector<Node*> found;
    for (Node* n : test::nodesInWalkOrder(net)) {
      if (n->kind == kind) found.push_back(n);
    }
    return found;
  }
  void run(int iterations) {
    for (int i = 0; i < iterations; ++i) net.iterate();
  }
  // Runs `iterations` and records port `port` of each of `nodes`.
  std::vector<Trace> trace(const std::vector<const Node*>& nodes, int port, int iterations) {
    // The loop runs iterations + 1 times and reads the ports before the first iterate, so each
    // Trace has iterations + 1 entries. For example, trace(..., 90) gives 91 entries, with index i
    // being the state after i iterations.
    std::vector<Trace> traces(nodes.size());
    for (int i = 0; i <= iterations; ++i) {
      if (i > 0) net.iterate();
      for (std::size_t k = 0; k < nodes.size(); ++k) traces[k].push_back(nodes[k]->signal[port]);
    }
    return traces;
  }

  Network net;
};

// The latched signals of `nodes`, in that order.
std::vector<std::int32_t> signalsOf(const std::vector<Node*>& nodes) {
  // Every entry of each node's signal is appended, so the result is one flat snapshot of the whole
  // group that can be compared with ==.
  std::vector<std::int32_t> all;
  for (const Node* n : nodes) all.insert(all.end(), n->signal.begin(), n->signal.end());
  return all;
}

// The smallest p in `candidates` with seen[i] == seen[i + p] from `from` on.
std::size_t repeatsEvery(const std::vector<std::vector<std::int32_t>>& seen, std::size_t from,
                         std::initializer_list<std::size_t> candidates) {
  // Candidates are tried in the order given, and callers list them in ascending order, so the
  // first one that passes is the smallest. A candidate passes when every pair (i, i + p) from
  // `from` onwards matches; a p too large to form any pair passes vacuously. The function returns
  // 0 when no candidate passes.
  for (const std::size_t p : candidates) {
    bool repeats = true;
    for (std::size_t i = from; i + p < seen.size(); ++i) repeats = repeats && seen[i] == seen[i + p];
    if (repeats) return p;
  }
  return 0;
}

TEST_F(Example, ClockRepeatsEveryTwelveIterations) {
  load("clock.inp");
  const std::vector<Node*> ring = test::nodesInWalkOrder(net);
  ASSERT_EQ(ring.size(), 6u);
  ASSERT_EQ(ofKind(kNot).size(), 1u);
  const Node* inverter = ofKind(kNot).front();
  // seen[0] is the state after the first iteration, not the loaded state, because the push follows
  // iterate().
  std::vector<std::vector<std::int32_t>> seen;
  int inverterLit = 0;
  for (int i = 1; i <= 60; ++i) {
    net.iterate();
    seen.push_back(signalsOf(ring));
    // This counts iterations 37 to 60, which is 24 iterations or two periods of 12.
    if (i > 36) inverterLit += inverter->signal[0];
  }
  // Starting at 12 skips the start-up iterations. Listing 1, 2, 3, 4 and 6 first ensures that 12
  // is the true period and not a multiple of a shorter one.
  EXPECT_EQ(repeatsEvery(seen, 12, {1, 2, 3, 4, 6, 12}), 12u);
  EXPECT_EQ(inverterLit, 12);  // lit for half of each of two periods
}

TEST_F(Example, BlinkerFlipsEveryIteration) {
  load("blinker.inp");
  const std::vector<Node*> ring = test::nodesInWalkOrder(net);
  ASSERT_EQ(ring.size(), 5u);
  for (int i = 1; i <= 200; ++i) {
    net.iterate();
    // Every node of the ring shows 1 after odd iterations and 0 after even ones.
    for (const Node* n : ring) ASSERT_EQ(n->signal[0], i % 2) << "iteration " << i;
  }
  test::expectLinksSymmetric(net);
}

TEST_F(Example, ToggleRemembersWhichSideLitLast) {
  load("toggle.inp");
  Node* toggle = at(32, -32);
  const Node* reset = at(16, -32);
  const Node* set = at(48, -32);
  ASSERT_EQ(toggle->kind, kToggle);
  bool heldOnInTheDark = false;
  bool heldOffInTheLight = false;
  std::vector<std::int32_t> state;
  for (int i = 0; i < 80; ++i) {
    net.iterate();
    const std::int32_t r = reset->signal[3];
    const std::int32_t s = set->signal[1];
    // Port 2 of the toggle mirrors port 0 on every iteration.
    ASSERT_EQ(toggle->signal[2], toggle->signal[0]);
    // This is the memory check: the output stays 1 while both inputs are dark, and stays 0 while
    // both are lit.
    heldOnInTheDark |= r == 0 && s == 0 && toggle->signal[0] == 1;
    heldOffInTheLight |= r == 1 && s == 1 && toggle->signal[0] == 0;
    state.push_back(toggle->signal[0]);
  }
  EXPECT_TRUE(heldOnInTheDark);
  EXPECT_TRUE(heldOffInTheLight);
  int changes = 0;
  // Changes are counted over iterations 21 to 80, which is 60 steps or three periods of 20.
  for (std::size_t i = 20; i < state.size(); ++i) changes += state[i] != state[i - 1];
  EXPECT_EQ(changes, 6);  // on and off once in each of three periods
  for (std::size_t i = 40; i < state.size(); ++i) EXPECT_EQ(state[i], state[i - 20]) << i;
}

TEST_F(Example, LatchHoldsTheFlashUntilTheResetArrives) {
  load("latch.inp");
  ASSERT_EQ(ofKind(kPulse).size(), 1u);
  ASSERT_EQ(ofKind(kStore).size(), 1u);
  const Node* pulse = ofKind(kPulse).front();
  const Node* store = ofKind(kStore).front();
  // The store faces down: the road on the right ends at its port 3.
  const Node* reset = store->links[3].partner;
  ASSERT_NE(reset, nullptr);
  const std::vector<Trace> t = trace({pulse, store, reset}, 0, 90);
  const Trace& flash = t[0];
  const Trace& held = t[1];
  const Trace& clear = t[2];

  std::vector<std::size_t> flashes;
  for (std::size_t i = 0; i < flash.size(); ++i) {
    if (flash[i] != 0) flashes.push_back(i);
  }
  ASSERT_GE(flashes.size(), 5u);
  // Successive flashes are exactly 16 iterations apart.
  for (std::size_t k = 1; k < flashes.size(); ++k) EXPECT_EQ(flashes[k] - flashes[k - 1], 16u);
  // Lit for exactly the 8 iterations after each flash, the pulse dark for all
  // but the first of them; cleared the iteration after the reset lights.
  for (std::size_t i = flashes.front() + 1; i < held.size(); ++i) {
    // upper_bound finds the first flash later than i - 1, and stepping back gives the latest flash
    // at or before i - 1. Because i starts past flashes.front(), this never steps before begin().
    // For example, with flashes {5, 21} and i = 13, last is 5 and 13 - 5 = 8, so held should be 1;
    // at i = 14 it should be 0.
    const std::size_t last = *(std::upper_bound(flashes.begin(), flashes.end(), i - 1) - 1);
    EXPECT_EQ(held[i], i - last <= 8 ? 1 : 0) << "iteration " << i;
    // The reset rose at i - 1 (lit then, dark at i - 2), so the store must already be clear at i,
    // even inside its 8-iteration window.
    if (clear[i - 1] != 0 && clear[i - 2] == 0) {
      EXPECT_EQ(held[i], 0) << "iteration " << i;
    }
  }
}

TEST_F(Example, PulsesFlashOnceAtEachEdge) {
  load("pulse.inp");
  const Node* split = at(0, -32);
  const Node* rise = at(0, -48);
  const Node* inverter = at(16, -32);
  const Node* fall = at(32, -32);
  const auto t = trace({split, rise, inverter, fall}, 0, 60);
  int rises = 0;
  for (std::size_t i = 2; i < t[0].size(); ++i) {
    // The rising-edge pulse is 1 exactly one iteration after the split's port goes from 0 to
    // non-zero. The falling-edge pulse behaves the same way on the inverter's output, which rises
    // when the split falls.
    EXPECT_EQ(t[1][i], t[0][i - 1] != 0 && t[0][i - 2] == 0 ? 1 : 0) << "rising, iteration " << i;
    EXPECT_EQ(t[3][i], t[2][i - 1] != 0 && t[2][i - 2] == 0 ? 1 : 0) << "falling, iteration " << i;
    rises += t[1][i];
  }
  // 60 iterations at a period of 12 give 5 rising edges.
  EXPECT_EQ(rises, 5);  // one per period of 12
}

TEST_F(Example, FanOutCopiesThreeWaysAndInvertsThreeWays) {
  load("fanout.inp");
  // The first body of each branch: three behind the delta, three behind the ndelta.
  const auto t = trace({at(16, -48), at(-16, -48), at(0, -64), at(16, -80), at(-16, -80), at(0, -96)}, 0, 48);
  EXPECT_EQ(t[0], t[1]);
  EXPECT_EQ(t[0], t[2]);
  EXPECT_EQ(t[3], t[4]);
  EXPECT_EQ(t[3], t[5]);
  // Each inverted branch is the negation of a copied branch two iterations earlier.
  for (std::size_t i = 3; i < t[0].size(); ++i) EXPECT_EQ(t[3][i], t[2][i - 2] == 0 ? 1 : 0) << i;
  // Entries 25 to 48 are 24 iterations, or two periods of 12, so half of them lit makes 12.
  EXPECT_EQ(std::count(t[0].begin() + 25, t[0].end(), 1), 12);  // half of the last two periods
}

TEST_F(Example, CrossingKeepsBothLinesApart) {
  load("crossing.inp");
  ASSERT_EQ(at(0, 0)->kind, kCross);
  // Before and after the crossing, on the line coming down and on the line going left.
  const auto t = trace({at(0, 16), at(0, -16), at(16, 0), at(-16, 0)}, 0, 96);
  for (std::size_t i = 2; i < t[0].size(); ++i) {
    // Each line arrives on the far side of the crossing two iterations late and otherwise
    // unchanged.
    EXPECT_EQ(t[1][i], t[0][i - 2]) << "down, iteration " << i;
    EXPECT_EQ(t[3][i], t[2][i - 2]) << "left, iteration " << i;
  }
  // The two lines carry different rhythms, so a mix would show.
  std::vector<std::vector<std::int32_t>> down, left;
  for (std::size_t i = 0; i < t[0].size(); ++i) {
    down.push_back({t[1][i]});
    left.push_back({t[3][i]});
  }
  // 12 must pass for the down line and fail for the left line, and 16 must pass for the left line.
  // A line carrying the other's signal would break one of these.
  EXPECT_EQ(repeatsEvery(down, 40, {12, 16}), 12u);
  EXPECT_EQ(repeatsEvery(left, 40, {12, 16}), 16u);
}

TEST_F(Example, GatesShowTheirTruthTables) {
  load("gates.inp");
  struct Row {
    double y;
    std::vector<std::int32_t> outputs;
  };
  const Row rows[] = {{0, {0, 1, 1, 2}},                 // or
                      {-64, {0, 0, 0, 0, 1, 1, 1, 3}},   // maj
                      {-48, {0, 0, 0, 0, 1, 1, 1, 1}},   // notnot over each maj
                      {-128, {0, 1, 1, 1, 0, 0, 1}}};    // equal
  // Outputs settle within three iterations and stay; nothing moves.
  for (const int iterations : {3, 500}) {
    run(iterations);
    for (const Row& row : rows) {
      for (std::size_t col = 0; col < row.outputs.size(); ++col) {
        // Gates sit in columns 64 units apart, starting at x = 0 on each row's y.
        const Node* gate = at(64.0 * static_cast<double>(col), row.y);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->signal[0], row.outputs[col]) << "row " << row.y << ", column " << col;
        EXPECT_EQ(gate->x, 64.0 * static_cast<double>(col));
      }
    }
  }
}

TEST_F(Example, TrainDrivesOffInOnePiece) {
  load("train.inp");
  const std::vector<Node*> cars = test::nodesInWalkOrder(net);
  ASSERT_EQ(cars.size(), 5u);
  std::vector<double> start;
  for (const Node* c : cars) start.push_back(c->x);
  run(300);
  for (std::size_t k = 0; k < cars.size(); ++k) {
    // This needs more than 900 units in 300 iterations.
    EXPECT_GT(cars[k]->x - start[k], 900.0);  // about 4 units per iteration once going
    EXPECT_NEAR(cars[k]->y, 0.0, 0.01);
  }
  // Four links still chain the five cars.
  EXPECT_EQ(linkCount(net), 4);
  test::expectLinksSymmetric(net);
}

TEST_F(Example, SlidesCarryTheBlockOffTheEndOfTheTrack) {
  load("slides.inp");
  Node* block = at(0, 0);
  ASSERT_EQ(block->kind, kIns);
  std::vector<std::pair<Node*, double>> slides;
  for (const std::int32_t kind : {kRSlide, kLSlide}) {
    for (Node* s : ofKind(kind)) slides.emplace_back(s, s->x);
  }
  // Seven right slides and four left slides are not told apart here; only the total of 11 is
  // checked.
  ASSERT_EQ(slides.size(), 11u);
  run(200);
  EXPECT_GT(block->x, 176.0);  // past the last slide
  EXPECT_NEAR(block->y, 0.0, 0.01);
  EXPECT_LT(std::hypot(block->vx, block->vy), 0.01);  // at rest again
  // The slides' x is compared with a tolerance of 1e-9, so the track may not drift at all.
  for (const auto& [s, x] : slides) EXPECT_NEAR(s->x, x, 1e-9);  // the track stays put
}

// The wagons and engines of the assembly line, front to back.
struct Assembly {
  std::vector<Node*> front, middle, back;
  std::vector<double> frontX, middleX, backX;
};

// The scan covers x = 0, -16, ..., -144, which is 10 positions. x > -64 gives 4 front cars (0 to
// -48), x > -96 gives 2 middle cars (-64, -80), and the remaining 4 (-96 to -144) form the back.
Assembly findAssembly(Network& net) {
  const auto car = [&](double x) { return net.nodeAt(x, 0, 1.0, nullptr); };
  Assembly a;
  for (double x = 0; x >= -144; x -= 16) {
    Node* n = car(x);
    EXPECT_NE(n, nullptr) << x;
    (x > -64 ? a.front : x > -96 ? a.middle : a.back).push_back(n);
    (x > -64 ? a.frontX : x > -96 ? a.middleX : a.backX).push_back(x);
  }
  return a;
}

// Each car must list the next one as a partner. An empty or one-car list counts as chained.
bool chained(const std::vector<Node*>& cars) {
  for (std::size_t k = 1; k < cars.size(); ++k) {
    if (!linked(*cars[k - 1], *cars[k])) return false;
  }
  return true;
}

// Cut in three: the ends have driven apart, the middle stayed.
void expectCutAndDrivenApart(const Assembly& a) {
  EXPECT_TRUE(chained(a.front));
  EXPECT_TRUE(chained(a.middle));
  EXPECT_TRUE(chained(a.back));
  EXPECT_FALSE(linked(*a.front.back(), *a.middle.front()));
  EXPECT_FALSE(linked(*a.middle.back(), *a.back.front()));
  // The front must move more than 200 units towards +x and the back more than 200 towards -x,
  // while the middle stays within 1 unit.
  for (std::size_t k = 0; k < a.front.size(); ++k) EXPECT_GT(a.front[k]->x - a.frontX[k], 200.0);
  for (std::size_t k = 0; k < a.middle.size(); ++k) EXPECT_NEAR(a.middle[k]->x, a.middleX[k], 1.0);
  for (std::size_t k = 0; k < a.back.size(); ++k) EXPECT_LT(a.back[k]->x - a.backX[k], -200.0);
}

TEST_F(Example, AssemblyLineJoinsTheTrainThenCutsItInThree) {
  load("assembly.inp");
  const Assembly a = findAssembly(net);
  const int rails = linkCount(net) - 2;  // all but the two cabs' links
  std::vector<Node*> all = a.front;
  all.insert(all.end(), a.middle.begin(), a.middle.end());
  all.insert(all.end(), a.back.begin(), a.back.end());
  EXPECT_FALSE(chained(all));
  run(12);
  EXPECT_TRUE(chained(all));
  // 2 + 7 = 9 couplings are exactly enough to chain the 10 cars.
  EXPECT_EQ(linkCount(net), rails + 2 + 7);
  run(300);
  expectCutAndDrivenApart(a);
  // Cutting in three removes 2 of the 9 couplings, leaving 7.
  EXPECT_EQ(linkCount(net), rails + 2 + 5);
  test::expectLinksSymmetric(net);
}

TEST_F(Example, SavedAssemblyLineCarriesOnWhereItStopped) {
  // This dump holds the line already coupled, so the cut must follow from the saved state alone.
  load("assembly-coupled.dmp");
  EXPECT_EQ(net.nodeCount(), 51u);
  const Assembly a = findAssembly(net);
  std::vector<Node*> all = a.front;
  all.insert(all.end(), a.middle.begin(), a.middle.end());
  all.insert(all.end(), a.back.begin(), a.back.end());
  EXPECT_TRUE(chained(all));
  run(300);
  expectCutAndDrivenApart(a);
  test::expectLinksSymmetric(net);
}

// Copies of the sample in the lane below the creator.
std::vector<Node*> laneOf(const std::vector<Node*>& nodes) {
  // Nodes with y strictly between -24 and -8, which is the band around y = -16.
  std::vector<Node*> lane;
  for (Node* n : nodes) {
    if (n->y > -24 && n->y < -8) lane.push_back(n);
  }
  return lane;
}

TEST_F(Example, ReplicatorFillsTheBeltWithTurnedCopies) {
  load("replicator.inp");
  const Node* sample = at(0, 32);
  ASSERT_EQ(sample->kind, kToggle);
  run(300);
  const std::vector<Node*> copies = laneOf(test::nodesInWalkOrder(net));
  EXPECT_GE(copies.size(), 10u);
  for (const Node* c : copies) {
    EXPECT_EQ(c->kind, kToggle);
    // Copies are turned by three quarter turns, while the sample keeps angle kHalfPi exactly.
    EXPECT_NEAR(c->angle, 3 * kHalfPi, 1e-12);
    EXPECT_NEAR(c->y, -16.0, 0.01);
    EXPECT_GT(c->x, -1.0);
  }
  EXPECT_EQ(sample->x, 0.0);
  EXPECT_EQ(sample->y, 32.0);
  EXPECT_EQ(sample->angle, kHalfPi);
}

TEST_F(Example, SwapChangesWhatTheReplicatorCopies) {
  load("replicator.inp");
  run(200);
  const ReadResult applied = applyChangeFile(examplePath("replicator-swap.rpl"), net);
  ASSERT_TRUE(applied.complete()) << applied.describe();
  EXPECT_EQ(at(0, 32)->kind, kNot);
  // The lane is empty right after the change is applied, before any further iteration.
  EXPECT_TRUE(laneOf(test::nodesInWalkOrder(net)).empty());
  run(200);
  std::vector<Node*> lane = laneOf(test::nodesInWalkOrder(net));
  // Sorted by x in descending order, so the front of the lane is the copy that has travelled
  // furthest.
  std::sort(lane.begin(), lane.end(), [](const Node* a, const Node* b) { return a->x > b->x; });
  ASSERT_GE(lane.size(), 6u);
  // The copy already under way when the change came, then inverters only.
  EXPECT_EQ(lane.front()->kind, kToggle);
  for (std::size_t k = 1; k < lane.size(); ++k) {
    EXPECT_EQ(lane[k]->kind, kNot) << k;
    // Every inverter copy shows 1 on port 0.
    EXPECT_EQ(lane[k]->signal[0], 1) << k;
  }
}

TEST_F(Example, DrifterTravelsAndTurnsWithoutEnd) {
  load("drifter.inp");
  const std::vector<Node*> nodes = test::nodesInWalkOrder(net);
  ASSERT_EQ(nodes.size(), 5u);
  // The centre is the mean position of the five nodes, each coordinate divided by 5 as it is
  // added.
  const auto centre = [&] {
    double x = 0;
    double y = 0;
    for (const Node* n : nodes) {
      x += n->x / 5;
      y += n->y / 5;
    }
    return std::array<double, 2>{x, y};
  };
  // Still on the move after a long while: every stretch of 100 iterations
  // carries the assembly some way and turns its heading.
  for (int i = 0; i < 5000; ++i) net.iterate();
  for (int stretch = 0; stretch < 10; ++stretch) {
    const auto from = centre();
    const double heading = nodes[0]->angle;
    for (int i = 0; i < 100; ++i) net.iterate();
    const auto to = centre();
    // The centre must move more than 5 units in each stretch, and node 0's heading must differ
    // from its value at the stretch's start.
    EXPECT_GT(std::hypot(to[0] - from[0], to[1] - from[1]), 5.0) << "stretch " << stretch;
    EXPECT_NE(nodes[0]->angle, heading);
  }
  test::expectLinksSymmetric(net);
}

}  // namespace
}  // namespace vendrel
