#include "engine/probes.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node.h"

namespace vendrel {

namespace {
constexpr double kDiagonalReach = 2.828;

ProbePoint diagonalPoint(const Node& node, double heading) {
  const double reach = kDiagonalReach * node.size;
  return {node.x + reach * std::sin(heading), node.y + reach * std::cos(heading)};
}
}  // namespace

ProbePoint aheadPoint(const Node& node) {
  const double reach = 2 * node.size;
  return {node.x + reach * node.sinAngle, node.y + reach * node.cosAngle};
}

ProbePoint rightDiagonalPoint(const Node& node) { return diagonalPoint(node, node.angle + kQuarterPi); }

ProbePoint leftDiagonalPoint(const Node& node) { return diagonalPoint(node, node.angle - kQuarterPi); }

Node* probe(Network& network, Cell& home, ProbePoint point, double radius, const Node& self) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  return network.nodeNear(home, point.x, point.y, radius, &self);
}

}  // namespace vendrel
