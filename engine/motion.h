#pragma once
// Motion of the bodies: every node has unit mass and its velocity is changed
// directly by impulses. In the force pass overlapping nodes repel (contact),
// links pull and turn their nodes (Node::linkForces), and then every node is
// damped (Node::damp). The move pass turns velocities into movement.
//
// Every formula is evaluated in the order it is written, so that two runs of
// the same network give the same bits.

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

// contact() in its two halves. The first reads only positions and sizes:
// whether a and b touch, and if so the push on b.
bool contactPush(const Node& a, const Node& b, Impulse& push);

// b receives `push` and a its opposite, a first.
inline void applyPush(Node& a, Node& b, Impulse push) {
  a.vx = subtractFinite(a.vx, push.x);
  a.vy = subtractFinite(a.vy, push.y);
  b.vx = addFinite(b.vx, push.x);
  b.vy = addFinite(b.vy, push.y);
}

// The pull of the spring of the link on port i of `a` (which must be linked)
// on `a`; its partner receives the opposite. Reads only positions, sizes and
// headings. The same change as applyPush(a, partner, -pull): negation is
// exact, and subtractFinite(v, -f) is addFinite(v, f).
Impulse linkPull(const Node& a, int i);

}  // namespace vendrel
