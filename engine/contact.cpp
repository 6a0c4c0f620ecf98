#include <cmath>

#include "engine/cell.h"
#include "engine/finite.h"
#include "engine/motion.h"
#include "engine/node.h"

namespace vendrel {

namespace {
// The cell itself and the neighbours at (0, +1), (+1, -1), (+1, 0), (+1, +1):
// with every cell doing the same, each pair of nodes in the same or adjacent
// cells is visited exactly once.
constexpr std::size_t kFirstForwardNeighbour = 4;

struct Push {
  double x = 0;
  double y = 0;
};

// The push on b (a gets its opposite) where the formula cannot give one:
// centres that coincide (no line of centres, and a division by zero) or an
// overlap so large that the impulse overflows. Coinciding centres are pushed
// apart along the x axis, b toward +x: the limit of the formula as b
// approaches a from that side. The magnitude is 0.1 * overlap^2, as in the
// formula, capped at the largest finite value.
Push unrepresentablePush(double dx, double dy, double r) {
  const double d = std::hypot(dx, dy);  // exact where dx*dx + dy*dy underflows
  double magnitude = kContactStiffness * (r - d) * (r - d);
  if (!std::isfinite(magnitude)) magnitude = kLargestFinite;
  if (d == 0) return {magnitude, 0};
  return {magnitude * (dx / d), magnitude * (dy / d)};
}
}  // namespace

void contact(Node& a, Node& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double r = a.size + b.size;
  // Written as "not closer" so that a distance or size that is not a number
  // (a dump may hold "nan") makes no contact either.
  if (!(d < r)) return;
  const double k = kContactStiffness * (r - d) * (r - d) / d;
  Push p{k * dx, k * dy};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = unrepresentablePush(dx, dy, r);
  a.vx = subtractFinite(a.vx, p.x);
  a.vy = subtractFinite(a.vy, p.y);
  b.vx = addFinite(b.vx, p.x);
  b.vy = addFinite(b.vy, p.y);
}

void Cell::applyContacts() {
  for (std::size_t s = 0; s < nodes.size(); ++s) {
    Node& p = *nodes[s];
    for (std::size_t k = kFirstForwardNeighbour; k < neighbours.size(); ++k) {
      const Cell* other = neighbours[k];
      if (other == nullptr) continue;
      // In its own cell a node meets only the nodes in the slots after it.
      const std::size_t first = other == this ? s + 1 : 0;
      for (std::size_t t = first; t < other->nodes.size(); ++t) contact(p, *other->nodes[t]);
    }
    p.linkForces();
  }
}

}  // namespace vendrel
