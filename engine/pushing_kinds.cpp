// Kinds that change velocities: "thrust" drives the node itself, the others
// give a node ahead a kick. Velocities only; the move follows in the next
// iteration's move pass. The pushing node gets no reaction.


#include "engine/behaviours.h"
#include "engine/geometry.h"
#include "engine/probes.h"
#include "engine/trig.h"

namespace vendrel::kinds {

namespace {
constexpr double kPushImpulse = 0.5;

// Kicks the node ahead (within one size of the ahead point) toward `heading`.
void kickAhead(const StepContext& c, double heading) {
  if (c.in(2) == 0) return;
  Node& n = c.node;
  Node* target = c.probe(aheadPoint(n), n.size);
  if (target == nullptr) return;
  // The target's damping comes first, if its own step has not done it.
  target->dampIfDue();
  const SinCos t = sinCos(heading);
  target->vx += kPushImpulse * t.sin;
  target->vy += kPushImpulse * t.cos;
}
}  // namespace

void thrust(const StepContext& c) {
  if (c.in(2) == 0) return;
  Node& n = c.node;
  // Toward the node's back: the cached sine and cosine are those of its heading.
  n.vx -= kPushImpulse * n.sinAngle;
  n.vy -= kPushImpulse * n.cosAngle;
}

// Straight away from the pusher.
void push(const StepContext& c) { kickAhead(c, c.node.angle); }

// Sideways, toward the pusher's port 1 or port 3 side. The turned heading is
// computed afresh rather than taken from the cached values turned by a
// quarter, which would differ in the last bit.
void rslide(const StepContext& c) { kickAhead(c, c.node.angle + kHalfPi); }

void lslide(const StepContext& c) { kickAhead(c, c.node.angle - kHalfPi); }

}  // namespace vendrel::kinds
