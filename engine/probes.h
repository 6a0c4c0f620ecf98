#pragma once
// The points around a node at which acting kinds look for other nodes.
//
// Ahead: where a node of the same size touching port 0 has its centre.
// Right and left diagonals: the corners between port 0 and port 1 or port 3,
// at 2.828 sizes (a little short of 2*sqrt(2)). The diagonals turn the heading
// itself by pi/4 rather than combining the cached sine and cosine, so that
// every run computes the same bits.

namespace vendrel {

class Cell;
class Network;
class Node;
class PortScanner;

struct ProbePoint {
  double x = 0;
  double y = 0;
};

ProbePoint aheadPoint(const Node& node);
ProbePoint rightDiagonalPoint(const Node& node);
ProbePoint leftDiagonalPoint(const Node& node);

// The node nearest `point` strictly within `radius`, `self` excluded, or null.
// Like any lookup it creates (and keeps alive) the cell under the point. A
// point beyond the finite plane (a node so large that its probe overflows)
// finds nothing and creates no cell. `home` is the cell that holds `self`;
// `scanner`, if given, has been started on `home`, and a point in `home`
// itself is searched over its block if a scan has gathered it (the same
// search, faster).
Node* probe(Network& network, Cell& home, ProbePoint point, double radius, const Node& self,
            PortScanner* scanner = nullptr);

}  // namespace vendrel
