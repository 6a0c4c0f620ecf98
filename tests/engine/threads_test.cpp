// Several threads give the same results as one. The scans of unlinked
// inputs run ahead of the logic pass's steps, while steps may still link and
// unlink ports: a step must read the link as it is at that moment. The
// scenes below change a link of a later node in walking order and make the
// linked and the unlinked readings differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"
#include "tests/support/network_state.h"

namespace vendrel {
namespace {

using test::place;

struct ThreadSetting {
  unsigned threads;
  std::size_t fromNodes;
};

// One thread; two threads even for these few nodes; three, more than parts.
constexpr ThreadSetting kSettings[] = {{1, Network::kParallelFromNodes}, {2, 0}, {3, 0}};

// An "ins" linked at `node`'s back, showing 1.
void feedBack(Network& net, Node& node) {
  Node* feed = place(net, kIns, node.x, node.y - 16);
  feed->signal.fill(1);
  connect(node, *feed);
  ASSERT_EQ(node.links[2].partner, feed);
}

TEST(Threads, AnInputUnlinkedEarlierInThePassReadsTheNearestPort) {
  for (const ThreadSetting setting : kSettings) {
    Network net;
    net.setThreads(setting.threads, setting.fromNodes);
    // The unfuser steps first and breaks the link on its partner's side,
    // which is the reader's back input.
    Node* unfuser = place(net, kRUnfuse, 100, 0);
    Node* reader = place(net, kWire, 0, 0);
    Node* partner = place(net, kIns, 0, -16);
    unfuser->links[0] = {partner, 2};
    partner->links[2] = {unfuser, 0};
    reader->links[2] = {partner, 1};
    partner->links[1] = {reader, 2};
    // Linked, the reader would see 7; unlinked, the port point touching its
    // back is the partner's port 0, showing 5.
    partner->signal = {5, 7, 0, 0};
    feedBack(net, *unfuser);
    net.iterate();
    EXPECT_EQ(reader->links[2].partner, nullptr) << setting.threads;
    EXPECT_EQ(reader->signal[0], 5) << setting.threads;
  }
}

TEST(Threads, AnInputLinkedEarlierInThePassReadsItsPartner) {
  for (const ThreadSetting setting : kSettings) {
    Network net;
    net.setThreads(setting.threads, setting.fromNodes);
    // The fuser links the node ahead of it to the reader, at its diagonal,
    // whose back has no port within reach until then.
    Node* fuser = place(net, kFuse, 0, 0);
    Node* ahead = place(net, kIns, 0, 16);
    Node* reader = place(net, kWire, 24, 16, kHalfPi);
    ahead->signal = {0, 7, 0, 0};
    feedBack(net, *fuser);
    net.iterate();
    ASSERT_EQ(reader->links[2].partner, ahead) << setting.threads;
    EXPECT_EQ(reader->signal[0], 7) << setting.threads;
  }
}

// Every kind on a jittered grid, close enough to read and push each other,
// every third node linked to its right-hand neighbour, every tenth fed a
// signal: many parts of work for the threads, and nodes that fuse, unfuse,
// create and collide while they do.
void busyScene(Network& net, int side) {
  std::uint64_t state = 12345;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  };
  Node* left = nullptr;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const double x = column * 18.0 + next() % 5;
      const double y = row * 18.0 + next() % 5;
      const auto kind = static_cast<std::int32_t>(next() % kKindCount);
      Node* node = place(net, kind, x, y, (next() % 4) * kHalfPi);
      if (next() % 10 == 0) node->signal.fill(static_cast<std::int32_t>(next() % 100) + 1);
      if (left != nullptr && column % 3 != 0) connect(*left, *node);
      left = node;
    }
  }
}

// Runs `scene` (which builds a network and iterates it) on every thread
// setting and expects the same bits from each.
void expectSameBitsOnEverySetting(const std::function<void(Network&)>& scene, const std::string& what = "") {
  std::string expected;
  for (const ThreadSetting setting : kSettings) {
    Network net;
    net.setThreads(setting.threads, setting.fromNodes);
    scene(net);
    const std::string state = test::exactState(net);
    if (expected.empty()) expected = state;
    EXPECT_TRUE(state == expected) << what << (what.empty() ? "" : ", ") << setting.threads << " threads";
  }
}

TEST(Threads, ABusyNetworkRunsToTheSameBitsOnAnyNumberOfThreads) {
  expectSameBitsOnEverySetting([](Network& net) {
    busyScene(net, 80);
    for (int i = 0; i < 40; ++i) net.iterate();
  });
}

// Many more parts than threads: the force pass's parts are computed in any
// order and their pushes added part after part as the next one is ready.
TEST(Threads, ANetworkOfManyPartsRunsToTheSameBitsOnAnyNumberOfThreads) {
  expectSameBitsOnEverySetting([](Network& net) {
    busyScene(net, 200);
    for (int i = 0; i < 4; ++i) net.iterate();
  });
}

// Between iterations nodes come and go (a change file, a creator's node
// placed at the end of the logic pass), some in cells of their own far away,
// and every hundredth move pass sweeps empty cells away: the threads' share
// of the cells must follow, whatever they kept from the passes before.
TEST(Threads, NodesAddedAndRemovedBetweenIterationsAreTheSameOnAnyNumberOfThreads) {
  expectSameBitsOnEverySetting([](Network& net) {
    busyScene(net, 40);
    for (int round = 0; round < 6; ++round) {
      for (int i = 0; i < 20; ++i) net.iterate();
      // Drifting newcomers beyond the edge, in cells made for them...
      for (int k = 0; k < 5; ++k) {
        Node* n = place(net, k % 2 == 0 ? kThrust : kWire, 2000.0 + 100 * round, 40.0 * k, k * 0.7);
        n->vx = -3.5;
        n->signal.fill(1);
      }
      // ...and a band of the grid removed, emptying its cells.
      const double y = 100.0 + 90.0 * round;
      net.removeInRect(-10, y, 800, y + 40);
    }
  });
}

// Where the pushes and pulls leave the ordinary formulas (pushes that
// overflow, springs that do, centres that coincide, values that are not
// numbers), the pushes added from the threads' lists are still those of the
// single walk, down to the sign of a NaN that is dropped.
TEST(Threads, PushesAtTheEdgesOfTheDoublesAreTheSameOnAnyNumberOfThreads) {
  constexpr double kHuge = 1e308;
  const double nan = std::nan("");
  struct Scene {
    const char* what;
    std::function<void(Network&)> build;
  };
  const Scene scenes[] = {
      {"enormous linked nodes almost on top of each other, and two with the same centre",
       [](Network& net) {
         connect(*place(net, kIns, 0, 0, 0, kHuge), *place(net, kIns, 1, 0, 0, kHuge));
         place(net, kIns, 3, 3, 0, kHuge);
         place(net, kIns, 3, 3, 0, kHuge);
       }},
      {"linked nodes at opposite ends of the plane",
       [](Network& net) { test::placeLinkedAtOppositeEndsOfThePlane(net); }},
      {"nodes that are not numbers, linked to and overlapping ordinary ones",
       [nan](Network& net) {
         const double odd[][3] = {{nan, 0, 8}, {0, nan, 8}, {0, 0, nan}};
         for (int i = 0; i < 3; ++i) {
           Node* strange = place(net, kIns, 100.0 * i, 0);
           connect(*strange, *place(net, kWire, 100.0 * i + 16, 0));
           place(net, kWire, 100.0 * i, 12);
           strange->x = odd[i][0] + 100.0 * i;
           strange->y = odd[i][1];
           strange->size = odd[i][2];
         }
       }},
  };
  for (const Scene& scene : scenes) {
    expectSameBitsOnEverySetting(
        [&scene](Network& net) {
          scene.build(net);
          for (int i = 0; i < 10; ++i) net.iterate();
        },
        scene.what);
  }
}

// Nodes piled on one spot each meet every other, so a part's pushes grow
// with the square of its nodes: recorded whole, 10,000 such nodes took
// gigabytes. A part whose pushes outgrow their bound waits for the parts
// before it and gives the rest at once, with the same results; its lists
// then hold less than the nodes themselves take twice over.
TEST(Threads, PiledUpNodesGiveTheSameBitsWithBoundedRecordedPushes) {
  constexpr int kPile = 1500;
  const auto pile = [](Network& net, double x, double y, double jitter) {
    for (int i = 0; i < kPile; ++i) {
      place(net, kWire, x + jitter * (i % 37), y + jitter * (i % 41), 0.01 * (i % 13));
    }
  };
  // Apart from each other: none of these meet.
  const auto spread = [](Network& net, double y, int count) {
    for (int i = 0; i < count; ++i) connect(*place(net, kIns, 40.0 * i, y), *place(net, kWire, 40.0 * i, y + 16));
  };
  struct Scene {
    const char* what;
    std::function<void(Network&)> build;
  };
  const Scene scenes[] = {
      {"one pile on a single spot, the only part", [&](Network& net) { pile(net, 0, 0, 0.0); }},
      {"a pile after other parts and a linked pile before them",
       [&](Network& net) {
         connect(*place(net, kWire, -4000, -4000), *place(net, kIns, -3984, -4000));
         pile(net, -4000, -4000, 0.01);
         spread(net, 0, 600);
         pile(net, 8000, 8000, 0.001);
         spread(net, 4000, 400);
       }},
  };
  for (const Scene& scene : scenes) {
    std::string expected;
    for (const ThreadSetting setting : kSettings) {
      Network net;
      net.setThreads(setting.threads, setting.fromNodes);
      scene.build(net);
      for (int i = 0; i < 3; ++i) net.iterate();
      const std::string state = test::exactState(net);
      if (expected.empty()) expected = state;
      EXPECT_TRUE(state == expected) << scene.what << ", " << setting.threads << " threads";
      EXPECT_LE(net.forcePassRecordBytes(), 2 * net.nodeCount() * sizeof(Node))
          << scene.what << ", " << setting.threads << " threads";
    }
  }
}

}  // namespace
}  // namespace vendrel
