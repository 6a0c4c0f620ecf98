#include "engine/node_store.h"

namespace vendrel {

Node* NodeStore::create(const Node& value) {
  Node* slot = nullptr;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (usedInLastChunk_ == kChunkNodes) {
      chunks_.push_back(std::make_unique<Node[]>(kChunkNodes));
      usedInLastChunk_ = 0;
    }
    slot = &chunks_.back()[usedInLastChunk_++];
  }
  *slot = value;
  ++live_;
  return slot;
}

void NodeStore::destroy(Node* node) {
  *node = Node{};
  free_.push_back(node);
  --live_;
}

}  // namespace vendrel
