// Two runs of the same network give the same bits, and this one gives the
// bits pinned below: any change in the order of work or of floating-point
// operations shows up here first.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

// FNV-1a over the full state, in walking order; links by the walking index of
// the partner.
class StateHash {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

std::uint64_t hashOf(const Network& net) {
  const std::vector<Node*> nodes = test::nodesInWalkOrder(net);
  std::unordered_map<const Node*, std::int32_t> index;
  for (std::size_t i = 0; i < nodes.size(); ++i) index[nodes[i]] = static_cast<std::int32_t>(i);
  StateHash h;
  h.add(net.iteration);
  h.add(net.cells().size());
  for (const auto& cell : net.cells()) h.add(cell->key);
  for (const Node* n : nodes) {
    for (const double v : {n->x, n->y, n->angle, n->vx, n->vy, n->spin, n->size, n->sinAngle, n->cosAngle}) h.add(v);
    h.add(n->kind);
    h.add(n->nextSignal);
    h.add(n->signal);
    h.add(n->lastInput);
    h.add(n->moveStamp);
    for (const Link& l : n->links) {
      h.add(l.partner == nullptr ? -1 : index.at(l.partner));
      h.add(l.partner == nullptr ? 0 : l.partnerPort);
    }
  }
  return h.value();
}

// A small, lively network: every kind, crowded enough to collide, linked in a
// loose mesh, with some outputs set, from a fixed pseudo-random sequence.
void buildLively(Network& net) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::vector<Node*> nodes;
  for (int i = 0; i < 60; ++i) {
    const double x = static_cast<double>(next(160)) - 80;
    const double y = static_cast<double>(next(160)) - 80;
    const double angle = static_cast<double>(next(628)) / 100;
    const double size = 4 + static_cast<double>(next(5));
    nodes.push_back(test::place(net, static_cast<std::int32_t>(i % kKindCount), x, y, angle, size));
    if (next(3) == 0) nodes.back()->setOutput(static_cast<std::int32_t>(next(100)) + 1);
  }
  for (int i = 0; i < 60; ++i) connect(*nodes[next(60)], *nodes[next(60)]);
}

TEST(Determinism, TwoRunsGiveTheSameBitsAndThePinnedOnes) {
  std::uint64_t hashes[2];
  for (std::uint64_t& h : hashes) {
    Network net;
    buildLively(net);
    for (int i = 0; i < 400; ++i) net.iterate();
    h = hashOf(net);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_EQ(hashes[0], 0x98a932be9996b483u) << std::hex << hashes[0];
}

}  // namespace
}  // namespace vendrel
