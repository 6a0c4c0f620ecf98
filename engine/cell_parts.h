#pragma once
// The cells of a network cut into runs of consecutive cells holding about the
// same number of nodes, for sharing per-node work among threads. Each part
// knows the walking position (cells in order, slots in order) of its first
// node, so that results can be kept in walking order whoever computes them.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_walk.h"
#include "engine/worker_pool.h"

namespace vendrel {

class CellParts {
 public:
  // Nodes per part for a network of `nodes` nodes shared by `threads`
  // threads: about eight parts a thread, so that the threads finish close
  // together, but parts as long as that allows, since a thread that goes on
  // to a part far from its last one meets blocks that the other threads
  // walked last; within bounds that keep handing a part over cheap beside
  // its work and the force pass's push lists (a few parts' worth) small.
  static std::size_t nodesPerPart(std::size_t nodes, unsigned threads) {
    constexpr std::size_t kFewest = 512;
    constexpr std::size_t kMost = 16384;
    constexpr std::size_t kPartsPerThread = 8;
    const std::size_t share = nodes / (kPartsPerThread * std::max(1U, threads));
    return std::clamp(share, kFewest, kMost);
  }

  void split(const CellList& cells, std::size_t nodesPerPart);

  std::size_t count() const { return firstCell_.size() - 1; }
  std::size_t firstCell(std::size_t part) const { return firstCell_[part]; }
  std::size_t endCell(std::size_t part) const { return firstCell_[part + 1]; }
  std::size_t firstPosition(std::size_t part) const { return firstPosition_[part]; }
  std::size_t nodes() const { return firstPosition_.back(); }
  // The end of the last part: the number of cells there were at the split.
  std::size_t cells() const { return firstCell_.back(); }

 private:
  std::vector<std::size_t> firstCell_{0};
  std::vector<std::size_t> firstPosition_{0};
};

// Calls f(node) for every node of the cells of `cells` that `parts` cover,
// on all of the pool's threads.
template <typename F>
void forEachNode(WorkerPool& pool, const CellParts& parts, const CellList& cells, F f) {
  auto work = [&](std::size_t part, unsigned /*thread*/) {
    forEachNodeIn(cells, parts.firstCell(part), parts.endCell(part), f);
  };
  pool.forEach(parts.count(), work);
}

}  // namespace vendrel
