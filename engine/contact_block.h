#pragma once
// The nodes that a cell's contact loop meets, gathered once per cell into
// contiguous arrays: the cell's own nodes in slot order, then those of its
// forward neighbours (0, +1), (+1, -1), (+1, 0), (+1, +1). The pairs that
// cannot touch, most of them, are sorted out over these arrays in one
// branch-free sweep per node; only the rest go to contact().

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/motion.h"

namespace vendrel {

class Cell;
class Node;

// On cache lines of its own: each thread of the force pass has a block.
struct alignas(64) ContactBlock {
  // The arrays only grow, so that refilling them never clears them first;
  // the block is their first `count` entries, and the centres and sizes
  // have room for lanes::kPadding more (lanes.h).
  std::size_t count = 0;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> size;
  std::vector<Node*> nodes;
  // Indices of the pairs that may touch, with room for lanes::kPadding
  // more.
  std::vector<std::uint32_t> near;
};

// Gathers the block of `cell`.
void gatherContactBlock(const Cell& cell, ContactBlock& block);

// Indices t in [first, end) of the block nodes that p may touch, in order,
// into `out` (which has room for lanes::kPadding entries past the block);
// returns how many. The squared distance and r are computed exactly
// as contact() computes them, and only pairs that contact() would leave
// alone are left out.
std::size_t nearIndices(const ContactBlock& block, const Node& p, std::size_t first, std::uint32_t* out);

}  // namespace vendrel
