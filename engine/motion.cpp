#include "engine/motion.h"

#include <cmath>

#include "engine/finite.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace vendrel {

double diff(double target, double current) {
  if (target >= current) {
    double e = target - current;
    if (e > kPi) e -= kTwoPi;
    return e;
  }
  double e = current - target;
  if (e > kPi) e -= kTwoPi;
  return -e;
}

namespace {
// i * pi/2 for ports 0 to 3, the very products (each rounded once).
constexpr double kQuarterTurns[4] = {0 * kHalfPi, 1 * kHalfPi, 2 * kHalfPi, 3 * kHalfPi};

// Heading at which port i of a node would point at the centre of a partner
// seen at `partnerBearing`.
double headingFacingPartner(double partnerBearing, int i) {
  double x = partnerBearing - kQuarterTurns[i & 3];
  if (x < 0) x += kTwoPi;
  return x;
}

// Heading at which port i of `a` would point straight against port j of `q`.
// The partner's heading may be far out of range (a dump may hold any), so the
// reduction is by whole turns that always end.
double headingAgainstPort(const Node& q, int i, int j) {
  return reduceByWholeTurns(kQuarterTurns[j & 3] + q.angle + kPi - kQuarterTurns[i & 3]);
}
}  // namespace

Impulse farSpringPull(const Node& a, const Node& q, PortVector u) {
  // Only for enormous sizes or far-apart positions, where the target or the
  // distance to it overflows: the same pull, scaled term by term so that no
  // intermediate leaves the finite range.
  return {kSpringFactor * q.x - kSpringFactor * a.x + kSpringFactor * q.size * u.x + kSpringFactor * a.size * u.x,
          kSpringFactor * q.y - kSpringFactor * a.y + kSpringFactor * q.size * u.y + kSpringFactor * a.size * u.y};
}

namespace {
// The spring of the link on port i: velocities of both ends.
void pullAlongLink(Node& a, int i) {
  const Impulse f = linkPull(a, i);
  applyPush(a, *a.links[static_cast<std::size_t>(i)].partner, {-f.x, -f.y});
}

}  // namespace

// Only this node turns here; the partner turns when its own links are
// processed, so every link acts from both ends.
void turnAlongLink(Node& a, int i, double partnerBearing) {
  const Link& link = a.links[static_cast<std::size_t>(i)];
  const Node& q = *link.partner;
  const int j = link.partnerPort & 3;
  a.spin = addFinite(a.spin, kTurnTowardPartner * diff(headingFacingPartner(partnerBearing, i), a.angle));
  a.spin = addFinite(a.spin, kTurnAgainstPort * diff(headingAgainstPort(q, i, j), a.angle));
}

void Node::linkForces() {
  for (int i = 0; i < 4; ++i) {
    if (links[static_cast<std::size_t>(i)].partner == nullptr) continue;
    pullAlongLink(*this, i);
    turnAlongLink(*this, i, bearingOf(*this, *links[static_cast<std::size_t>(i)].partner));
  }
}

void Node::damp() {
  spin *= kDamping;
  vx *= kDamping;
  vy *= kDamping;
}

}  // namespace vendrel
