#include "display/visible_cells.h"

namespace vendrel {

std::optional<CellKeyRange> cellsThatMayShow(const Network& network, const NodeCulling& culling) {
  if (!network.nodesWithinTheirCells()) return std::nullopt;
  const auto box = culling.centresThatMayShow(network.largestSize());
  if (!box) return std::nullopt;
  // A node centred in the box is in a cell whose key is within a cell of
  // the box's keys; two, for rounding at the cells' edges.
  constexpr std::int64_t kSlack = 2;
  const CellKey low = network.keyOf(box->left, box->bottom);
  const CellKey high = network.keyOf(box->right, box->top);
  return CellKeyRange{low.cx - kSlack, low.cy - kSlack, high.cx + kSlack, high.cy + kSlack};
}

}  // namespace vendrel
