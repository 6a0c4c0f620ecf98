#pragma once
// Motion of the bodies: every node has unit mass and its velocity is changed
// directly by impulses. In the force pass overlapping nodes repel (contact),
// links pull and turn their nodes (Node::linkForces), and then every node is
// damped (Node::damp). The move pass turns velocities into movement.
//
// Every formula is evaluated in the order it is written, so that two runs of
// the same network give the same bits.

#include <cmath>
#include <cstddef>

#include "engine/finite.h"
#include "engine/node.h"

namespace vendrel {

inline constexpr double kContactStiffness = 0.1;
inline constexpr double kSpringFactor = 0.04;
inline constexpr double kTurnTowardPartner = 0.05;
inline constexpr double kTurnAgainstPort = 0.1;
inline constexpr double kDamping = 0.9;

// The signed turn from heading `current` to heading `target`, both in
// [0, 2*pi), in [-pi, pi]; a difference of exactly pi keeps its sign.
double diff(double target, double current);

// An impulse that one node of a pair receives; the other receives its
// opposite.
struct Impulse {
  double x = 0;
  double y = 0;
};

// Soft repulsion of two nodes whose contact circles (radius = size) overlap:
// an impulse of 0.1 times the squared overlap along the line of centres.
void contact(Node& a, Node& b);

// The push on b where the formula of contactPush() cannot give one:
// centres that coincide, or an impulse that overflows.
Impulse unrepresentablePush(double dx, double dy, double r);

// contact() in its two halves. The first reads only positions and sizes:
// whether a and b touch, and if so the push on b. (Inline: the force pass's
// sweep meets every pair that may touch.)
inline bool contactPush(const Node& a, const Node& b, Impulse& push) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double r = a.size + b.size;
  // Written as "not closer" so that a distance or size that is not a number
  // (a dump may hold "nan") makes no contact either.
  if (!(d < r)) return false;
  const double k = kContactStiffness * (r - d) * (r - d) / d;
  push = {k * dx, k * dy};
  if (!std::isfinite(push.x) || !std::isfinite(push.y)) push = unrepresentablePush(dx, dy, r);
  return true;
}

// b receives `push` and a its opposite, a first.
inline void applyPush(Node& a, Node& b, Impulse push) {
  a.vx = subtractFinite(a.vx, push.x);
  a.vy = subtractFinite(a.vy, push.y);
  b.vx = addFinite(b.vx, push.x);
  b.vy = addFinite(b.vy, push.y);
}

// linkPull() where the target or the distance to it overflows.
Impulse farSpringPull(const Node& a, const Node& q, PortVector u);

// The pull of the spring of the link on port i of `a` (which must be linked)
// on `a`, toward the spot where it would sit flush against its partner's
// port; the partner receives the opposite. Reads only positions, sizes and
// headings. The same change as applyPush(a, partner, -pull): negation is
// exact, and subtractFinite(v, -f) is addFinite(v, f). (Inline: the force
// pass's sweep pulls along every link.)
inline Impulse linkPull(const Node& a, int i) {
  const Link& link = a.links[static_cast<std::size_t>(i)];
  const Node& q = *link.partner;
  const PortVector u = q.portDirection(link.partnerPort & 3);
  const double reach = q.size + a.size;
  const Impulse f{kSpringFactor * ((q.x + reach * u.x) - a.x), kSpringFactor * ((q.y + reach * u.y) - a.y)};
  if (std::isfinite(f.x) && std::isfinite(f.y)) return f;
  return farSpringPull(a, q, u);
}

// One end of a link: a node and one of its linked ports.
struct LinkEnd {
  Node* node;
  int port;
};

// The turning of the link on port i of `a` (which must be linked), the half
// of Node::linkForces that is not the spring, given the bearing of the
// partner's centre seen from `a` (bearingOf): it changes a's own spin alone
// and reads only positions and headings. A node's spin changes nowhere else
// in the force pass, so the turning can be done apart from the rest, for
// many link ends at once (LinkTurns), with the same result as long as each
// node's ends keep their port order.
void turnAlongLink(Node& a, int i, double partnerBearing);

}  // namespace vendrel
