#pragma once
// Nodes taken out of a network with everything needed to file them again
// exactly where they were: their records, their places (cell and slot) and
// their links, named by handle.

#include <array>
#include <vector>

#include "app/node_handles.h"
#include "engine/network.h"

namespace vendrel {

struct SavedNode {
  NodeHandle handle;
  Node record;  // without partners
  Network::NodePlace place;
  std::array<NodeHandle, 4> partners{};  // null: no link
  std::array<int, 4> partnerPorts{};
};

// Takes the nodes of `handles` out of the network, in that order (those
// already gone are passed over), and returns them in the order that files
// them back (the reverse).
std::vector<SavedNode> takeNodes(Network& network, NodeHandles& handles, const std::vector<NodeHandle>& taken);

// Files the nodes in order, each at its place, then links them again
// wherever both ports are still free.
void restoreNodes(Network& network, NodeHandles& handles, const std::vector<SavedNode>& saved);

// Links two free ports; false (nothing changes) when either is taken or
// the two are one port.
bool linkPorts(Node& a, int portA, Node& b, int portB);
// Unlinks port `port` of `a` and its partner's end; false when not linked.
bool unlinkPort(Node& a, int port);

}  // namespace vendrel
