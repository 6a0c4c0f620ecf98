/*
 * Serializes a network into a byte string by appending the raw bytes of each value. Nodes are
 * numbered by their walking order, and links are written as those numbers, so two networks with
 * equal contents at different addresses give the same string.
 */
#include "tests/support/network_state.h"

#include <cstdint>
#include <unordered_map>

#include "tests/support/build_network.h"

namespace vendrel::test {

namespace {
template <typename T>
void put(std::string& out, const T& value) {
  // Raw bytes make doubles compare by their exact bits, so 0.0 and -0.0 differ and a NaN matches
  // only the same bits.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace

std::string exactState(const Network& network) {
  const std::vector<Node*> nodes = nodesInWalkOrder(network);
  std::unordered_map<const Node*, std::int64_t> index;
  for (std::size_t i = 0; i < nodes.size(); ++i) index[nodes[i]] = static_cast<std::int64_t>(i);
  std::string out;
  put(out, network.iteration);
  put(out, static_cast<std::uint64_t>(network.cells().size()));
  for (const auto& cell : network.cells()) {
    put(out, cell->key);
    put(out, static_cast<std::uint64_t>(cell->nodes.size()));
    put(out, cell->touched);
  }
  for (const Node* n : nodes) {
    put(out, n->kind);
    for (const double v : {n->x, n->y, n->angle, n->vx, n->vy, n->spin, n->size, n->sinAngle, n->cosAngle}) {
      put(out, v);
    }
    put(out, n->nextSignal);
    put(out, n->signal);
    put(out, n->lastInput);
    put(out, n->moveStamp);
    for (const Link& link : n->links) {
      // An empty link is written as index -1 and port 0, so whatever port an empty link holds
      // plays no part.
      put(out, link.partner == nullptr ? std::int64_t{-1} : index.at(link.partner));
      put(out, link.partner == nullptr ? std::int32_t{0} : link.partnerPort);
    }
  }
  return out;
}

}  // namespace vendrel::test
