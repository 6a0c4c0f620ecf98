#pragma once
// Animation files (.anm): frames of "kind x y" lines, each frame closed by a
// line "-1". Positions are truncated toward zero and clamped to int32.

#include <cstdint>
#include <ostream>

#include "engine/network.h"

namespace vendrel {

// One node line: kind, x and y as whole numbers.
void writeFrameLine(const Node& node, std::ostream& out);

// The node lines of one frame, every node once, in walking order.
void writeAnimationFrame(const Network& network, std::ostream& out);

// The per-iteration frame step of a running simulation: when the iteration
// count is a multiple of `interval` (1..1000000000), writes a frame, its end
// mark "-1" and flushes once. Call it before each iteration. Returns whether
// a frame was due; an interval below 1 is never due.
bool writeFrameIfDue(const Network& network, std::ostream& out, std::int32_t interval);

}  // namespace vendrel
