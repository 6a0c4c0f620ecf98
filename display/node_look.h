#pragma once
// What a picture needs of one node, copied out of the network so that it can
// be drawn after the simulation has moved on.

#include <array>
#include <cstdint>

#include "engine/node.h"

namespace vendrel {

struct NodeLook {
  double x = 0;
  double y = 0;
  double angle = 0;
  double size = 0;
  std::int32_t kind = 0;
  std::array<std::int32_t, 4> signal{};
};

inline NodeLook lookOf(const Node& node) {
  return {node.x, node.y, node.angle, node.size, node.kind, node.signal};
}

}  // namespace vendrel
