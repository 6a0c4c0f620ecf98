#pragma once
// Choosing a view that shows a whole network.

#include "display/view_mapping.h"
#include "engine/network.h"

namespace vendrel {

struct WorldBounds {
  bool empty = true;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The box around every node's circle. Nodes with a non-finite position or
// size are left out: they cannot be framed.
WorldBounds networkBounds(const Network& network);

// A view of width x height pixels centred on the middle of `bounds`, with the
// scale that fits them with a margin of 5% of the area on each side. An empty
// or single-point box keeps a scale of 1.
ViewMapping frameBounds(const WorldBounds& bounds, int width, int height);

}  // namespace vendrel
