#pragma once
// Storage for the nodes of one network.
//
// Nodes live in fixed-size chunks, so their addresses never change while they
// exist (links and cell slots hold plain pointers), and nodes made one after
// another (as a file is read) lie next to each other in memory. Freed records
// are reused last-freed first.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace vendrel {

class NodeStore {
 public:
  NodeStore() = default;
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  Node* create(const Node& value);
  void destroy(Node* node);

  std::size_t liveCount() const { return live_; }

 private:
  static constexpr std::size_t kChunkNodes = 4096;
  std::vector<std::unique_ptr<Node[]>> chunks_;
  std::size_t usedInLastChunk_ = kChunkNodes;
  std::vector<Node*> free_;
  std::size_t live_ = 0;
};

}  // namespace vendrel
