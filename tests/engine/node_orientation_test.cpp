#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

using test::place;

// A wire at the origin with a partner linked to each of its four ports.
struct Star {
  explicit Star(double heading) {
    centre = place(net, kWire, 0, 0);
    centre->angle = heading;  // as a dump may hold it, outside one turn too
    centre->refreshTrig();
    const double offsets[4][2] = {{0, 16}, {16, 0}, {0, -16}, {-16, 0}};
    for (std::size_t port = 0; port < 4; ++port) {
      partners[port] = place(net, kNot, offsets[port][0], offsets[port][1]);
      const std::size_t back = (port + 2) & 3;
      centre->links[port] = {partners[port], static_cast<std::int32_t>(back)};
      partners[port]->links[back] = {centre, static_cast<std::int32_t>(port)};
    }
    for (int port = 0; port < 4; ++port) before[static_cast<std::size_t>(port)] = centre->portDirection(port);
  }

  // The port of the centre that now holds the link to partners[oldPort].
  int portHolding(std::size_t oldPort) const {
    for (int port = 0; port < 4; ++port) {
      if (centre->links[static_cast<std::size_t>(port)].partner == partners[oldPort]) return port;
    }
    return -1;
  }

  // Every partner stays on the side it was on: the port that now holds its
  // link faces where the old port faced.
  void expectPartnersOnTheirSides() const {
    for (std::size_t old = 0; old < 4; ++old) {
      const int now = portHolding(old);
      ASSERT_GE(now, 0) << "link of old port " << old << " lost";
      const PortVector d = centre->portDirection(now);
      EXPECT_NEAR(d.x, before[old].x, 1e-9) << "old port " << old;
      EXPECT_NEAR(d.y, before[old].y, 1e-9) << "old port " << old;
    }
    test::expectLinksSymmetric(net);
  }

  Network net;
  Node* centre = nullptr;
  std::array<Node*, 4> partners{};
  std::array<PortVector, 4> before{};
};

TEST(SetKindAndOrientation, QuarterTurnsMoveLinksAndKeepPartnersOnTheirSides) {
  struct Case {
    std::uint32_t n;
    double angle;
    std::size_t shift;  // every link moves this many ports up
  } cases[] = {
      {0, 0.1, 0},
      {1, 0.1 + kHalfPi, 3},  // port 1's link is now on port 0, port 0's on port 3
      {5, 0.1 + kHalfPi, 3},
      {2, 0.1 + kHalfPi + kHalfPi, 2},
      {4294967295u, (0.1 - kHalfPi) + kTwoPi, 1},  // -1 read as unsigned acts as 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Star star(0.1);
    star.centre->setKindAndOrientation(kWire, c.n);
    EXPECT_EQ(star.centre->angle, c.angle);
    EXPECT_EQ(star.centre->sinAngle, std::sin(c.angle));
    for (std::size_t old = 0; old < 4; ++old) {
      const std::size_t now = (old + c.shift) & 3;
      EXPECT_EQ(star.portHolding(old), static_cast<int>(now));
      EXPECT_EQ(star.partners[old]->links[(old + 2) & 3].partnerPort, static_cast<std::int32_t>(now));
    }
    star.expectPartnersOnTheirSides();
  }
}

TEST(SetKindAndOrientation, SignalsClearOnlyWhenTheKindChanges) {
  Star star(0.1);
  Node& node = *star.centre;
  node.signal = {1, 2, 3, 4};
  node.nextSignal = {5, 6, 7, 8};
  node.lastInput = 9;
  node.setKindAndOrientation(kWire, 0);
  EXPECT_EQ(node.signal, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(node.nextSignal, (std::array<std::int32_t, 4>{5, 6, 7, 8}));
  EXPECT_EQ(node.angle, 0.1);

  node.setKindAndOrientation(kNot, 0);
  EXPECT_EQ(node.kind, kNot);
  EXPECT_EQ(node.signal, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(node.nextSignal, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(node.lastInput, 9);
}

TEST(SetKindAndOrientation, HeadingsFarOutsideOneTurnEndInsideIt) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const double heading : {6.28319, -20.0, 5000.3, 1e300, -1e300, kInf}) {
    for (const std::uint32_t n : {0u, 1u, 3u}) {
      SCOPED_TRACE(testing::Message() << heading << " n " << n);
      Star star(heading);
      star.centre->setKindAndOrientation(kWire, n);
      const double angle = star.centre->angle;
      EXPECT_GE(angle, 0.0);
      EXPECT_LT(angle, kTwoPi);
      EXPECT_LE(std::fabs(std::remainder(angle - n * kHalfPi, kTwoPi)), kQuarterPi + 1e-9);
      // Far out, the heading's own sine says little; nearer, sides must hold.
      if (std::fabs(heading) < 1e6) star.expectPartnersOnTheirSides();
    }
  }
}

}  // namespace
}  // namespace vendrel
