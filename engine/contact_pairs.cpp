#include "engine/contact_pairs.h"

#include "engine/cell.h"
#include "engine/motion.h"
#include "engine/node.h"
#include "engine/worker_pool.h"

namespace vendrel {

void ContactPairs::apply(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, WorkerPool& pool) {
  const std::size_t nodes = parts.nodes();
  // A little room for new nodes rather than doubling: kept between passes.
  if (nearEnd_.capacity() < nodes) nearEnd_.reserve(nodes + nodes / 32);
  nearEnd_.resize(nodes);
  if (near_.size() < parts.count()) near_.resize(parts.count());
  if (blocks_.size() < pool.threads()) {
    blocks_.resize(pool.threads());
    found_.resize(pool.threads());
  }
  auto find = [&](std::size_t part, unsigned thread) { findPart(cells, parts, part, thread); };
  pool.forEach(parts.count(), find);
  for (std::size_t part = 0; part < parts.count(); ++part) applyPart(cells, parts, part);
}

void ContactPairs::findPart(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts,
                            std::size_t part, unsigned thread) {
  ContactBlock& block = blocks_[thread];
  std::vector<Node*>& near = found_[thread];
  near.clear();
  std::size_t position = parts.firstPosition(part);
  for (std::size_t i = parts.firstCell(part); i < parts.endCell(part); ++i) {
    const Cell& cell = *cells[i];
    if (cell.nodes.empty()) continue;
    gatherContactBlock(cell, block);
    for (std::size_t s = 0; s < cell.nodes.size(); ++s) {
      Node& p = *cell.nodes[s];
      const std::size_t count = nearIndices(block, p, s + 1, block.near.data());
      for (std::size_t k = 0; k < count; ++k) near.push_back(block.nodes[block.near[k]]);
      nearEnd_[position++] = static_cast<std::uint32_t>(near.size());
      p.linkTurns();
    }
  }
  // Kept at the size it needs: these lists last as long as the network.
  near_[part].assign(near.begin(), near.end());
}

void ContactPairs::applyPart(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts,
                             std::size_t part) {
  Node* const* near = near_[part].data();
  std::size_t position = parts.firstPosition(part);
  std::uint32_t k = 0;
  for (std::size_t i = parts.firstCell(part); i < parts.endCell(part); ++i) {
    for (Node* p : cells[i]->nodes) {
      for (const std::uint32_t end = nearEnd_[position++]; k < end; ++k) contact(*p, *near[k]);
      p->linkPulls();
    }
  }
}

}  // namespace vendrel
