#include "engine/node_store.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace vendrel {

// Under AddressSanitizer a freed record is poisoned until it is reused, so
// that a pointer kept to a destroyed node is caught where it is followed
// (the memory itself stays with the store). Elsewhere these do nothing.

Node* NodeStore::create(const Node& value) {
  if (!free_.empty()) {
    Node* slot = free_.back();
    free_.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Node));
    *slot = value;
    ++live_;
    return slot;
  }
  if (usedInLastBlock_ == kBlockNodes) {
    // Huge pages from the second block on: a network that fits in one block
    // is small enough to leave to ordinary pages.
    blocks_.push_back(allocateLargeBlock(!blocks_.empty()));
    usedInLastBlock_ = 0;
  }
  Node* slot = new (blocks_.back().get() + usedInLastBlock_++ * sizeof(Node)) Node(value);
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
