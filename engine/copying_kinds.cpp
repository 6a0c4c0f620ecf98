// "detect" reads the kind and heading of the node in front of it as one code,
// 4 * kind + quadrant + 1 (1 to 100 for the 25 kinds), and "creator" makes a
// node from such a code: a detect feeding a creator copies a node.

#include <cmath>

#include "engine/behaviours.h"
#include "engine/geometry.h"
#include "engine/probes.h"
#include "engine/wrapping.h"

namespace vendrel::kinds {

namespace {
constexpr std::int32_t kLargestCode = 100;
constexpr double kCreatorClearance = 2.0;  // probe radius, in sizes

// 0 facing +y (within pi/4), 1 facing +x, 2 facing -y, 3 facing -x. The
// heading is brought into range by whole turns, which ends even for headings
// far out of range (a dump may hold any).
std::int32_t headingQuadrant(double angle) {
  double t = reduceByWholeTurns(angle + kQuarterPi);
  // Adding a whole turn to a tiny negative value can round up to exactly
  // 2*pi; this reduction adds turns before it subtracts them, so that lands
  // on 0 (quadrant 0), never on a fifth quadrant.
  if (t >= kTwoPi) t -= kTwoPi;
  return -truncToInt32(t * -kTwoOverPi);
}

bool isFinitePoint(ProbePoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

void detect(const StepContext& c) {
  Node& n = c.node;
  const Node* d = c.probe(aheadPoint(n), n.size);
  // A dump may hold any kind code, so the sum wraps rather than overflows.
  n.nextSignal[2] = d == nullptr ? 0 : wrapAdd(wrapMultiply(4, d->kind), headingQuadrant(d->angle) + 1);
}

void creator(const StepContext& c) {
  const std::int32_t code = c.in(2);
  if (code < 1 || code > kLargestCode) return;
  const Node& n = c.node;
  const ProbePoint spot = aheadPoint(n);
  // A creator so large that its ahead point is beyond the finite plane makes
  // nothing: the new node would have no position.
  if (!isFinitePoint(spot)) return;
  // Never make a node within twice its size of another node's centre.
  if (c.probe(spot, kCreatorClearance * n.size) != nullptr) return;
  const std::int32_t quarterTurns = (code - 1) % 4;
  const std::int32_t kind = (code - 1) / 4;
  c.network.queueNode(Node(spot.x, spot.y, n.angle + quarterTurns * kHalfPi, 0, 0, 0, n.size, kind));
}

}  // namespace vendrel::kinds
