#pragma once
// Storage for the nodes of one network.
//
// Nodes live in blocks that never move, so their addresses never change
// while they exist (links and cell slots hold plain pointers), and nodes made
// one after another (as a file is read) lie next to each other in memory.
// Freed records are reused last-freed first.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/node.h"
#include "engine/store_blocks.h"

namespace vendrel {

class NodeStore {
 public:
  NodeStore() = default;
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  Node* create(const Node& value);
  void destroy(Node* node);

  std::size_t liveCount() const { return live_; }
  std::size_t residentBytes() const { return blocks_.residentBytes(); }

 private:
  // Records are never destroyed one by one: the blocks are simply freed.
  static_assert(std::is_trivially_destructible_v<Node>);
  BlockList blocks_{sizeof(Node)};
  std::vector<Node*> free_;
  std::size_t live_ = 0;
};

}  // namespace vendrel
