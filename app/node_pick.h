#pragma once
// Which node lies under a point of the plane, as a view shows nodes: a
// circle of radius |size| around each centre.

#include "engine/network.h"

namespace vendrel {

// The node whose centre is nearest to (x, y) among those whose circle holds
// the point or whose centre lies within `reach` of it (a few pixels, so that
// a node drawn smaller than that can still be pointed at); null when there
// is none. Read the network only while it stands still.
const Node* pickNode(const Network& network, double x, double y, double reach);

// The node whose port point (the dot on the middle of a side) is nearest to
// (x, y) among those within `reach`, or within a third of their node's
// size, whichever is larger; `port` is set to the port. Null when none.
// `exclude` (which may be null) is passed over.
const Node* pickPort(const Network& network, double x, double y, double reach, int& port,
                     const Node* exclude = nullptr);

}  // namespace vendrel
