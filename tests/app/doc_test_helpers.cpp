/*
 * Builds test networks and drives a CVendrelappDoc from the test thread. Each read of the document
 * goes through a PauseScope, and runUntil repeats such reads until the iteration count reaches its
 * target. networkHash folds every node field, in walking order, into a 64-bit FNV-1a hash, so that
 * two networks can be compared bit for bit.
 */
#include "tests/app/doc_test_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <thread>

namespace vendrel::test {

namespace {
class Fnv {
 public:
  // FNV-1a over the word's eight bytes, lowest first: each byte is XORed in, then the hash is
  // multiplied by the 64-bit FNV prime.
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      hash_ = (hash_ ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
  }
  void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }
  // Going through uint32 first keeps -1 at 0xFFFFFFFF instead of sign-extending it to 64 bits of
  // ones.
  void add(std::int32_t value) { add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};
}  // namespace

void addDriftingNodes(Network& network, int count) {
  for (int i = 0; i < count; ++i) {
    const double d = static_cast<double>(i);
    network.addNode(Node(40.0 * d, -30.0 * d, 0.1 * d, 0.25 + 0.01 * d, -0.5, 0.001, 8.0, 2));
  }
}

std::uint32_t iterationCount(CVendrelappDoc& doc) {
  CVendrelappDoc::PauseScope hold(doc);
  return doc.GetNetwork().iteration;
}

std::uint32_t runUntil(CVendrelappDoc& doc, std::uint32_t target) {
  // A paused document would never reach the target, so the test fails instead of spinning forever.
  if (doc.Flags().pause != 0) {
    ADD_FAILURE() << "runUntil needs a running simulation";
    return iterationCount(doc);
  }
  std::uint32_t count = 0;
  // The loop body is empty on purpose: each iterationCount call opens and closes a pause bracket,
  // and the worker iterates between two brackets.
  while ((count = iterationCount(doc)) < target) {
  }
  return count;
}

void waitForPark(const CVendrelappDoc& doc) {
  while (doc.Flags().pausedAck == 0) std::this_thread::yield();
}

std::uint64_t networkHash(const Network& network) {
  Fnv h;
  h.add(static_cast<std::uint64_t>(network.iteration));
  for (const auto& cell : network.cells()) {
    for (const Node* n : cell->nodes) {
      h.add(n->kind);
      for (double v : {n->x, n->y, n->angle, n->vx, n->vy, n->spin, n->size}) h.add(v);
      for (int p = 0; p < 4; ++p) {
        h.add(n->signal[p]);
        h.add(n->nextSignal[p]);
        // Partners are hashed by address, so two networks hash alike only when their partners lie
        // at the same addresses.
        h.add(std::bit_cast<std::uint64_t>(n->links[p].partner));
        h.add(n->links[p].partnerPort);
      }
      h.add(n->lastInput);
      h.add(n->moveStamp);
    }
  }
  return h.value();
}

}  // namespace vendrel::test
