/*
 * Cuts the cells into runs of whole cells: a part closes once its node count reaches nodesPerPart,
 * so with 512 and 300-node cells each part takes two cells (600 nodes), and a closing entry ends
 * the last part.
 */
#include "engine/cell_parts.h"

namespace vendrel {

void CellParts::split(const CellList& cells, std::size_t nodesPerPart) {
  firstCell_.clear();
  firstPosition_.clear();
  std::size_t position = 0;
  // Starts full so that cell 0 opens the first part; an empty list opens none and leaves count()
  // at 0.
  std::size_t inPart = nodesPerPart;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (inPart >= nodesPerPart) {
      firstCell_.push_back(i);
      firstPosition_.push_back(position);
      inPart = 0;
    }
    position += cells[i]->nodes.size();
    inPart += cells[i]->nodes.size();
  }
  firstCell_.push_back(cells.size());
  firstPosition_.push_back(position);
}

}  // namespace vendrel
