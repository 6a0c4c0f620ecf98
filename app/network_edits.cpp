/*
 * Carries out each edit and its inverse. apply saves what revert needs, such as start points,
 * headings, whole nodes or link ends, so the edit can go forward and back repeatedly. Nodes are
 * reached through handles, and an edit skips any handle whose node is null. AddNodes and
 * RemoveNodes move whole nodes in and out through takeNodes and restoreNodes, passing the saved
 * records between them.
 */
#include "app/network_edits.h"

#include <algorithm>

namespace vendrel {

// Each node gets a fresh handle. Its copied links are emptied, because they point into another
// network, and are rebuilt from the indices as handles. An index of -1 or past the end leaves the
// port free, and links beyond the count of nodes are ignored. Example: links[0][2] = {1, 0} ties
// port 2 of node 0 to port 0 of node 1.
AddNodes::AddNodes(const std::vector<Node>& nodes, const std::vector<NodeLinks>& links) {
  for (const Node& node : nodes) {
    SavedNode saved{std::make_shared<NodeRef>(), node, {}, {}, {}};
    saved.record.links = {};
    saved_.push_back(std::move(saved));
  }
  for (std::size_t i = 0; i < links.size() && i < saved_.size(); ++i) {
    for (std::size_t p = 0; p < 4; ++p) {
      const PortLink& link = links[i][p];
      if (link.node < 0 || static_cast<std::size_t>(link.node) >= saved_.size()) continue;
      saved_[i].partners[p] = saved_[static_cast<std::size_t>(link.node)].handle;
      saved_[i].partnerPorts[p] = link.port;
    }
  }
}

void AddNodes::apply(Network& network, NodeHandles& handles) { restoreNodes(network, handles, saved_); }

void AddNodes::revert(Network& network, NodeHandles& handles) {
  // The last node added is taken first, the reverse of the order apply filed them in. saved_ then
  // holds what takeNodes returned, ready for a redo.
  std::vector<NodeHandle> last_first = added();
  std::reverse(last_first.begin(), last_first.end());
  saved_ = takeNodes(network, handles, last_first);
}

std::vector<NodeHandle> AddNodes::added() const {
  std::vector<NodeHandle> handles;
  for (const SavedNode& node : saved_) handles.push_back(node.handle);
  return handles;
}

// saved_ gets the taken nodes; revert files them back and empties it.
void RemoveNodes::apply(Network& network, NodeHandles& handles) { saved_ = takeNodes(network, handles, nodes_); }

void RemoveNodes::revert(Network& network, NodeHandles& handles) {
  restoreNodes(network, handles, saved_);
  saved_.clear();
}

MoveNodes::MoveNodes(std::vector<NodeHandle> nodes, double dx, double dy)
    : nodes_(std::move(nodes)), dx_(dx), dy_(dy) {}

void MoveNodes::apply(Network& network, NodeHandles&) {
  // Only the first apply reads positions and works out targets. A redo moves to the same targets,
  // not another dx further, and a node dead at that first apply stays out for good.
  const bool first = moved_.empty();
  if (first) {
    for (const NodeHandle& handle : nodes_) {
      if (handle->node == nullptr) continue;
      const Node& node = *handle->node;
      moved_.push_back({handle, node.x, node.y, node.x + dx_, node.y + dy_, -1});
    }
  }
  for (Moved& moved : moved_) {
    if (moved.handle->node == nullptr) continue;
    // The slot the node left is kept so revert can file it back in that slot.
    moved.fromSlot = network.moveNode(moved.handle->node, moved.toX, moved.toY).slot;
  }
}

void MoveNodes::revert(Network& network, NodeHandles&) {
  // Reverse order, so nodes go back to their slots in the opposite order they left them.
  for (auto moved = moved_.rbegin(); moved != moved_.rend(); ++moved) {
    if (moved->handle->node == nullptr) continue;
    network.moveNode(moved->handle->node, moved->fromX, moved->fromY, moved->fromSlot);
  }
}

void TurnNodes::apply(Network& network, NodeHandles&) {
  // Rebuilt on every apply, one entry for each handle, with an empty heading for a dead one so
  // indices stay aligned with nodes_.
  headings_.clear();
  for (const NodeHandle& handle : nodes_) {
    Node* node = handle->node;
    headings_.push_back(node != nullptr ? Heading{node->angle, node->sinAngle, node->cosAngle} : Heading{});
    if (node != nullptr) node->turnQuarters(quarters_);
  }
  network.forgetMarks();
}

void TurnNodes::revert(Network& network, NodeHandles&) {
  // Turning back by -quarters_ moves the links; the saved heading is then written over it so the
  // values match to the bit. The size check covers a revert with no apply before it.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    Node* node = nodes_[i]->node;
    if (node == nullptr || i >= headings_.size()) continue;
    node->turnQuarters(-quarters_);
    node->angle = headings_[i].angle;
    node->sinAngle = headings_[i].sinAngle;
    node->cosAngle = headings_[i].cosAngle;
  }
  network.forgetMarks();
}

namespace {

// The port number is copied for every port, free ones included, since free ends keep theirs.
template <typename Ends>
Ends endsOf(const Node& node, NodeHandles& handles) {
  Ends ends;
  for (std::size_t p = 0; p < 4; ++p) {
    if (Node* partner = node.links[p].partner) ends.partners[p] = handles.of(partner);
    ends.ports[p] = node.links[p].partnerPort;
  }
  return ends;
}

// True when each port has the recorded partner and, where linked, the recorded partner port.
template <typename Ends>
bool linkedAs(const Node& node, const Ends& ends) {
  for (std::size_t p = 0; p < 4; ++p) {
    const Node* partner = ends.partners[p] ? ends.partners[p]->node : nullptr;
    if (node.links[p].partner != partner || (partner != nullptr && node.links[p].partnerPort != ends.ports[p])) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ReplaceNode::apply(Network& network, NodeHandles& handles) {
  Node* node = node_->node;
  if (node == nullptr) return;
  // The whole node and its links are saved before and after, since setKindAndOrientation may move
  // links between sides.
  before_ = *node;
  linksBefore_ = endsOf<Ends>(*node, handles);
  node->setKindAndOrientation(kind_, quarterTurns_);
  linksAfter_ = endsOf<Ends>(*node, handles);
  network.forgetMarks();
}

void ReplaceNode::revert(Network& network, NodeHandles&) {
  Node* node = node_->node;
  if (node == nullptr) return;
  // The links go back to the ports they were on, and each partner's link
  // back to the number it had; unless they have changed since (a fusing
  // kind at work), when they stay as they are.
  if (linkedAs(*node, linksAfter_)) {
    for (std::size_t p = 0; p < 4; ++p) {
      Node* partner = linksBefore_.partners[p] ? linksBefore_.partners[p]->node : nullptr;
      node->links[p] = {partner, linksBefore_.ports[p]};
      if (partner == nullptr || partner == node) continue;
      // The & 3 keeps the index within the four ports; the partner's link is renumbered only if it
      // still points back here.
      Link& back = partner->links[static_cast<std::size_t>(linksBefore_.ports[p] & 3)];
      if (back.partner == node) back.partnerPort = static_cast<std::int32_t>(p);
    }
  }
  // Kind, heading and signals come back even when the links were left as they are.
  node->kind = before_.kind;
  node->angle = before_.angle;
  node->sinAngle = before_.sinAngle;
  node->cosAngle = before_.cosAngle;
  node->signal = before_.signal;
  node->nextSignal = before_.nextSignal;
  network.forgetMarks();
}

void LinkEdit::apply(Network&, NodeHandles&) {
  // Reset on every apply, so a redo that fails leaves nothing for revert to undo. An unlink goes
  // ahead only if port A still links to B's port, so a stale unlink does nothing.
  applied_ = false;
  Node* a = a_->node;
  Node* b = b_->node;
  if (a == nullptr || b == nullptr) return;
  endA_ = a->links[static_cast<std::size_t>(portA_ & 3)];
  endB_ = b->links[static_cast<std::size_t>(portB_ & 3)];
  if (link_) {
    applied_ = linkPorts(*a, portA_, *b, portB_);
  } else if (endA_.partner == b && endA_.partnerPort == (portB_ & 3)) {
    applied_ = unlinkPort(*a, portA_);
  }
}

void LinkEdit::revert(Network&, NodeHandles&) {
  if (!applied_ || a_->node == nullptr || b_->node == nullptr) return;
  // Only as the edit left them: a link made since (by a fusing kind, say)
  // is not broken to bring back the old ends.
  const Link& nowA = a_->node->links[static_cast<std::size_t>(portA_ & 3)];
  const Link& nowB = b_->node->links[static_cast<std::size_t>(portB_ & 3)];
  const bool asLeft = link_ ? nowA.partner == b_->node && nowA.partnerPort == (portB_ & 3)
                            : nowA.partner == nullptr && nowB.partner == nullptr;
  if (!asLeft) return;
  // The saved ends are written back directly, port numbers included.
  a_->node->links[static_cast<std::size_t>(portA_ & 3)] = endA_;
  b_->node->links[static_cast<std::size_t>(portB_ & 3)] = endB_;
  applied_ = false;
}

namespace {

// Everything ChangeNode sets but the centre, which goes through moveNode.
void setValues(Node& node, const Node& values) {
  node.kind = values.kind;
  node.angle = values.angle;
  node.vx = values.vx;
  node.vy = values.vy;
  node.spin = values.spin;
  node.size = values.size;
  node.signal = values.signal;
  node.nextSignal = values.nextSignal;
  node.refreshTrig();
}

}  // namespace

void ChangeNode::apply(Network& network, NodeHandles&) {
  Node* node = node_->node;
  if (node == nullptr) return;
  before_ = *node;
  // The centre moves first through moveNode, which files the node in its cell; the other values
  // follow, and noteResized reports the size.
  fromSlot_ = network.moveNode(node, after_.x, after_.y).slot;
  setValues(*node, after_);
  network.noteResized(*node);
  network.forgetMarks();
}

void ChangeNode::revert(Network& network, NodeHandles&) {
  Node* node = node_->node;
  if (node == nullptr) return;
  // Back to the slot it left, then the old values.
  network.moveNode(node, before_.x, before_.y, fromSlot_);
  setValues(*node, before_);
  // To the bit, as they were worked out (a move turns them step by step).
  node->sinAngle = before_.sinAngle;
  node->cosAngle = before_.cosAngle;
  network.forgetMarks();
}

// In order on apply and in reverse on revert, so later edits are undone before the ones they built
// on.
void EditSeries::apply(Network& network, NodeHandles& handles) {
  for (const auto& edit : edits_) edit->apply(network, handles);
}

void EditSeries::revert(Network& network, NodeHandles& handles) {
  for (auto edit = edits_.rbegin(); edit != edits_.rend(); ++edit) (*edit)->revert(network, handles);
}

}  // namespace vendrel
