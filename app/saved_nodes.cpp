/*
 * Takes nodes out of a network and puts them back, remembering each one's record, its place and
 * its links as handles rather than pointers, as undoing a removal needs. It also links and unlinks
 * single ports. takeNodes and restoreNodes work as a pair: the list one returns is what the other
 * expects.
 */
#include "app/saved_nodes.h"

#include <algorithm>

namespace vendrel {

namespace {

// The record is a copy with its partner pointers cleared. Partners are kept as handles and partner
// port numbers, so restoreNodes can relink them to wherever the partners are added back.
SavedNode save(Node& node, NodeHandles& handles, const NodeHandle& handle) {
  SavedNode saved{handle, node, {}, {}, {}};
  // The ports' numbers stay, even unlinked: a dump keeps them.
  for (Link& link : saved.record.links) link.partner = nullptr;
  for (std::size_t p = 0; p < 4; ++p) {
    const Link& link = node.links[p];
    if (link.partner == nullptr) continue;
    saved.partners[p] = handles.of(link.partner);
    saved.partnerPorts[p] = link.partnerPort;
  }
  return saved;
}

}  // namespace

// Handles whose node is already gone are skipped. Each removed node's handle is bound to null, so
// later steps see it as gone until it is restored.
std::vector<SavedNode> takeNodes(Network& network, NodeHandles& handles, const std::vector<NodeHandle>& taken) {
  std::vector<SavedNode> saved;
  for (const NodeHandle& handle : taken) {
    if (handle->node == nullptr) continue;
    saved.push_back(save(*handle->node, handles, handle));
    saved.back().place = network.removeNode(handle->node);
    handles.rebind(handle, nullptr);
  }
  // Reversed so that restoreNodes adds the last node removed back first, undoing the removals in
  // the opposite order.
  std::reverse(saved.begin(), saved.end());
  return saved;
}

// Two passes: every node is back before any link is made, since a partner may come later in the
// list. Each link is met from both of its ends, and linkPorts refuses the second time because both
// ends are already linked.
void restoreNodes(Network& network, NodeHandles& handles, const std::vector<SavedNode>& saved) {
  for (const SavedNode& node : saved) {
    handles.rebind(node.handle, network.addNodeAt(node.record, node.place.slot));
  }
  for (const SavedNode& node : saved) {
    for (int p = 0; p < 4; ++p) {
      const NodeHandle& partner = node.partners[static_cast<std::size_t>(p)];
      if (!partner || partner->node == nullptr) continue;
      linkPorts(*node.handle->node, p, *partner->node, node.partnerPorts[static_cast<std::size_t>(p)]);
    }
  }
}

bool linkPorts(Node& a, int portA, Node& b, int portB) {
  // The `& 3` keeps any port number within the four ends, so -1 becomes 3.
  Link& endA = a.links[static_cast<std::size_t>(portA & 3)];
  Link& endB = b.links[static_cast<std::size_t>(portB & 3)];
  // Refuses to link an end to itself, or to link when either end is already linked; nothing is
  // changed then.
  if (&endA == &endB || endA.partner != nullptr || endB.partner != nullptr) return false;
  endA = {&b, portB & 3};
  endB = {&a, portA & 3};
  return true;
}

bool unlinkPort(Node& a, int port) {
  Link& end = a.links[static_cast<std::size_t>(port & 3)];
  if (end.partner == nullptr) return false;
  Link& back = end.partner->links[static_cast<std::size_t>(end.partnerPort & 3)];
  // The far end is cleared only if it still points back to `a`.
  if (back.partner == &a) back.partner = nullptr;
  end.partner = nullptr;
  return true;
}

}  // namespace vendrel
