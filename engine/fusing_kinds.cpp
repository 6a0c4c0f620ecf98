// Kinds that make and break links between the nodes in front of them.
//
// The node ahead is F; the diagonal neighbours at the corners between port 0
// and port 1 (right) or port 3 (left) are G and H. Every probe of a step is
// made before any link changes, and probes are made even when an earlier one
// found nothing: a probe keeps the cell under it alive, which is visible in
// the order of cells.

#include "engine/behaviours.h"
#include "engine/probes.h"

namespace vendrel::kinds {

namespace {
constexpr double kFuseReach = 1.5;  // probe radius, in sizes

enum class Side { Right, Left };

Node* probeNear(const StepContext& c, ProbePoint point) {
  return c.probe(point, kFuseReach * c.node.size);
}

ProbePoint diagonal(const Node& n, Side side) {
  return side == Side::Right ? rightDiagonalPoint(n) : leftDiagonalPoint(n);
}

void fuseToOneSide(const StepContext& c, Side side) {
  if (c.in(2) == 0) return;
  Node* f = probeNear(c, aheadPoint(c.node));
  Node* g = probeNear(c, diagonal(c.node, side));
  if (f != nullptr && g != nullptr) connect(*f, *g);
}

// Linked at port 0 to port j of M: breaks M's link on the port that turns
// from j toward this node's right (j - 1) or left (j + 1). The link to M stays.
void breakPartnersSideLink(const Link& front, Side side) {
  Node& m = *front.partner;
  const int turn = side == Side::Right ? -1 : 1;
  Link& sideLink = m.links[static_cast<std::size_t>((front.partnerPort + turn) & 3)];
  if (sideLink.partner == nullptr) return;
  setPartner(sideLink.partner->links[static_cast<std::size_t>(sideLink.partnerPort & 3)], nullptr);
  setPartner(sideLink, nullptr);
}

void unfuseToOneSide(const StepContext& c, Side side) {
  if (c.in(2) == 0) return;
  const Link& front = c.node.links[0];
  if (front.partner != nullptr) {
    breakPartnersSideLink(front, side);
    return;
  }
  Node* f = probeNear(c, aheadPoint(c.node));
  Node* g = probeNear(c, diagonal(c.node, side));
  if (f != nullptr && g != nullptr) disconnect(*f, *g);
}
}  // namespace

void fuse(const StepContext& c) {
  if (c.in(2) == 0) return;
  const Node& n = c.node;
  Node* f = probeNear(c, aheadPoint(n));
  Node* g = probeNear(c, rightDiagonalPoint(n));
  Node* h = probeNear(c, leftDiagonalPoint(n));
  if (f == nullptr) return;
  if (g != nullptr) connect(*f, *g);
  if (h != nullptr) connect(*f, *h);
}

void rfuse(const StepContext& c) { fuseToOneSide(c, Side::Right); }

void lfuse(const StepContext& c) { fuseToOneSide(c, Side::Left); }

void runfuse(const StepContext& c) { unfuseToOneSide(c, Side::Right); }

void lunfuse(const StepContext& c) { unfuseToOneSide(c, Side::Left); }

}  // namespace vendrel::kinds
