/*
 * Maps node pointers to weak references to shared handles, so a node has a single handle while
 * anyone holds one. A handle outlives its node: prune and clear set its node to null.
 */
#include "app/node_handles.h"

#include <unordered_set>

namespace vendrel {

NodeHandle NodeHandles::of(Node* node) {
  std::weak_ptr<NodeRef>& entry = byNode_[node];
  // A handle that has since been rebound to another node no longer counts, so a reused address
  // gets a new handle.
  if (NodeHandle handle = entry.lock(); handle && handle->node == node) return handle;
  auto handle = std::make_shared<NodeRef>(NodeRef{node});
  entry = handle;
  return handle;
}

void NodeHandles::rebind(const NodeHandle& handle, Node* node) {
  if (handle->node != nullptr) byNode_.erase(handle->node);
  handle->node = node;
  if (node != nullptr) byNode_[node] = handle;
}

void NodeHandles::prune(const Network& network) {
  std::unordered_set<const Node*> live;
  for (const auto& cell : network.cells()) live.insert(cell->nodes.begin(), cell->nodes.end());
  for (auto entry = byNode_.begin(); entry != byNode_.end();) {
    if (live.contains(entry->first)) {
      ++entry;
      continue;
    }
    if (NodeHandle handle = entry->second.lock()) handle->node = nullptr;
    entry = byNode_.erase(entry);
  }
}

void NodeHandles::clear() {
  for (auto& [node, weak] : byNode_) {
    if (NodeHandle handle = weak.lock()) handle->node = nullptr;
  }
  byNode_.clear();
}

}  // namespace vendrel
