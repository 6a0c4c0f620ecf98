#pragma once
// The force pass on several threads. Contacts and springs change velocities
// only, and the turning of links changes each node's own spin only, so
// positions, sizes and headings hold for the whole pass. All threads first
// find, for every node, the nodes of its contact loop that it may touch
// (the same sweep as Cell::applyContacts) and turn it along its links; then
// one thread applies the contacts and springs in the order of the loop, so
// that every velocity receives the same impulses in the same order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cell_parts.h"
#include "engine/contact_block.h"

namespace vendrel {

class Cell;
class Node;
class WorkerPool;

class ContactPairs {
 public:
  // The contacts and link forces of every node of `cells`, split into
  // `parts` just before.
  void apply(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, WorkerPool& pool);

 private:
  void findPart(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, std::size_t part,
                unsigned thread);
  void applyPart(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, std::size_t part);

  // The nodes each node may touch, part by part in walking order;
  // nearEnd_[position] is where the node's run ends in its part's list.
  std::vector<std::vector<Node*>> near_;
  std::vector<std::uint32_t> nearEnd_;
  // One per thread: the gathered block, and the part's lists as found.
  std::vector<ContactBlock> blocks_;
  std::vector<std::vector<Node*>> found_;
};

}  // namespace vendrel
