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
  Node* slot = new (blocks_.nextRecord()) Node(value);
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
