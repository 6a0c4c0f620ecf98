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
struct Impulse {
  double x = 0;
  double y = 0;
};

// The spring along a link pulls `a` toward the spot where it would sit flush
// against port `j` of `q`.
Impulse springPull(const Node& a, const Node& q, int j) {
  const PortVector u = q.portDirection(j);
  const double reach = q.size + a.size;
  const Impulse f{kSpringFactor * ((q.x + reach * u.x) - a.x), kSpringFactor * ((q.y + reach * u.y) - a.y)};
  if (std::isfinite(f.x) && std::isfinite(f.y)) return f;
  // Only for enormous sizes or far-apart positions, where the target or the
  // distance to it overflows: the same pull, scaled term by term so that no
  // intermediate leaves the finite range.
  return {kSpringFactor * q.x - kSpringFactor * a.x + kSpringFactor * q.size * u.x + kSpringFactor * a.size * u.x,
          kSpringFactor * q.y - kSpringFactor * a.y + kSpringFactor * q.size * u.y + kSpringFactor * a.size * u.y};
}

// Heading at which port i of `a` would point at the centre of `q`.
double headingFacingPartner(const Node& a, const Node& q, int i) {
  double x = bearingOf(a, q) - i * kHalfPi;
  if (x < 0) x += kTwoPi;
  return x;
}

// Heading at which port i of `a` would point straight against port j of `q`.
// The partner's heading may be far out of range (a dump may hold any), so the
// reduction is by whole turns that always end.
double headingAgainstPort(const Node& q, int i, int j) {
  return reduceByWholeTurns(j * kHalfPi + q.angle + kPi - i * kHalfPi);
}
}  // namespace

void Node::linkForces() {
  for (int i = 0; i < 4; ++i) {
    const Link& link = links[static_cast<std::size_t>(i)];
    if (link.partner == nullptr) continue;
    Node& q = *link.partner;
    const int j = link.partnerPort & 3;
    const Impulse f = springPull(*this, q, j);
    vx = addFinite(vx, f.x);
    vy = addFinite(vy, f.y);
    q.vx = subtractFinite(q.vx, f.x);
    q.vy = subtractFinite(q.vy, f.y);
    // Only this node turns here; the partner turns when its own links are
    // processed, so every link acts from both ends.
    spin = addFinite(spin, kTurnTowardPartner * diff(headingFacingPartner(*this, q, i), angle));
    spin = addFinite(spin, kTurnAgainstPort * diff(headingAgainstPort(q, i, j), angle));
  }
}

void Node::damp() {
  spin *= kDamping;
  vx *= kDamping;
  vy *= kDamping;
}

}  // namespace vendrel
