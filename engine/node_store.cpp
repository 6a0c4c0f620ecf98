#include "engine/node_store.h"

#include <sanitizer/asan_interface.h>

namespace vendrel {

// Under AddressSanitizer a freed record is poisoned until it is reused, so
// that a pointer kept to a destroyed node is caught where it is followed
// (the memory itself stays with the store). Elsewhere these do nothing.

Node* NodeStore::create(const Node& value) {
  Node* slot = nullptr;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Node));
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
  ASAN_POISON_MEMORY_REGION(node, sizeof(Node));
  free_.push_back(node);
  --live_;
}

}  // namespace vendrel
