#pragma once
// Draws a network onto a surface: each node as a circle with its kind symbol,
// and on request a dot on each side showing whether the side's latched signal
// is zero, with the value of each non-zero signal beside its dot.
//
// Reads the network and leaves it unchanged; the caller makes sure the
// simulation is not running meanwhile. A picture takes two calls: one with
// DRAW_BODIES for all bodies, then one with the signal bits, so that marks
// lie on top of every circle.

#include <span>
#include <stop_token>
#include <vector>

#include "display/draw_mode.h"
#include "display/node_culling.h"
#include "display/node_look.h"
#include "display/surface.h"
#include "engine/network.h"

namespace vendrel {

// (centerX, centerY) is the world point shown at the centre of the surface;
// visibleWidth and visibleHeight are the surface's size in world units. Nodes
// are drawn in walking order: cells in list order, slots in order. Nodes
// whose drawing cannot show on the surface are passed over (NodeCulling).
void drawNetwork(const Network& network, Surface& dc, double centerX, double centerY, double visibleWidth,
                 double visibleHeight, int mode);

// The same for nodes copied out of a network, in their order; stops early
// when `stop` is requested.
void drawLooks(std::span<const NodeLook> looks, Surface& dc, double centerX, double centerY, double visibleWidth,
               double visibleHeight, int mode, std::stop_token stop = {});

// Appends to `looks`, in walking order, every node of `network` that
// `culling` lets through: all that a picture needs, so that it can be drawn
// after the network has moved on.
void collectLooks(const Network& network, const NodeCulling& culling, std::vector<NodeLook>& looks);

// Draws one node. A node whose centre lands more than 10000 pixels from the
// surface's centre on either axis is skipped; so is everything when the
// surface or the visible area has no width or no height. Nothing else is
// passed over, whatever the surface shows.
void drawNode(const Node& node, Surface& dc, double centerX, double centerY, double visibleWidth,
              double visibleHeight, int mode);

}  // namespace vendrel
