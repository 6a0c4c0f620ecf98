#pragma once
// The names an input script gave its nodes, by node: what the desktop
// program shows for a node it describes. A node has the name of the "node"
// statement that made it; nodes made otherwise (by a dump, or by a creator
// while the network runs) have none.
//
// The names lie one after the other in one string and the entries in one
// array sorted by node, so that a million names cost two allocations.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/network.h"

namespace vendrel {

class NodeNames {
 public:
  // Names `node`; the names of one reading are added before finish().
  void add(const Node* node, std::string_view name);
  // Makes the names ready to be found.
  void finish();
  // The node's name; empty when it has none.
  std::string_view find(const Node* node) const;
  // Forgets the names of nodes that are no longer in `network` (a change
  // file removes nodes, whose records new nodes may take over).
  void keepOnlyNodesOf(const Network& network);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void swap(NodeNames& other) noexcept;

 private:
  struct Entry {
    const Node* node;
    std::uint32_t offset;  // into text_
    std::uint32_t length;
  };
  std::vector<Entry> entries_;
  std::string text_;
};

}  // namespace vendrel
