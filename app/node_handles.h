#pragma once
// Names for nodes that outlive them. An edit refers to the nodes it changes
// by handle: undoing a removal files a new copy of the node, and the handle
// follows it there, so that undoing and redoing the edits made after it
// reach the same node.

#include <memory>
#include <unordered_map>

#include "engine/network.h"

namespace vendrel {

struct NodeRef {
  Node* node = nullptr;  // null while the node is gone
};
using NodeHandle = std::shared_ptr<NodeRef>;

class NodeHandles {
 public:
  // The handle of a node of the network, made on first asking.
  NodeHandle of(Node* node);
  // The node of `handle` is now `node` (null: gone).
  void rebind(const NodeHandle& handle, Node* node);
  // Lets go of the handles of nodes that are no longer in `network`, gone by
  // other means than edits (a change file's cut).
  void prune(const Network& network);
  // Every handle points nowhere: the network has been replaced.
  void clear();

 private:
  std::unordered_map<const Node*, std::weak_ptr<NodeRef>> byNode_;
};

}  // namespace vendrel
