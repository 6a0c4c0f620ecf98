#include "engine/probes.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node.h"
#include "engine/port_scanner.h"
#include "engine/trig.h"

namespace vendrel {

namespace {
constexpr double kDiagonalReach = 2.828;

ProbePoint diagonalPoint(const Node& node, double heading) {
  const double reach = kDiagonalReach * node.size;
  const SinCos t = sinCos(heading);
  return {node.x + reach * t.sin, node.y + reach * t.cos};
}
}  // namespace

ProbePoint aheadPoint(const Node& node) {
  const double reach = 2 * node.size;
  return {node.x + reach * node.sinAngle, node.y + reach * node.cosAngle};
}

ProbePoint rightDiagonalPoint(const Node& node) { return diagonalPoint(node, node.angle + kQuarterPi); }

ProbePoint leftDiagonalPoint(const Node& node) { return diagonalPoint(node, node.angle - kQuarterPi); }

Node* probe(Network& network, Cell& home, ProbePoint point, double radius, const Node& self,
            PortScanner* scanner) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  Cell* cell = network.cellNear(home, point.x, point.y);
  // A block gathered for scans serves; gathering one for the probe alone
  // would read far more nodes than the cells near the point hold.
  if (cell == &home && scanner != nullptr && scanner->hasBlock()) {
    return scanner->nearest(point.x, point.y, radius, &self);
  }
  return cell->nearestNode(point.x, point.y, radius, &self, network.blockCellsNear(*cell, point.x, point.y, radius));
}

}  // namespace vendrel
