// Replacing a node's kind and turning it by whole quarter turns.

#include <array>
#include <cmath>

#include "engine/geometry.h"
#include "engine/node.h"

namespace vendrel {

namespace {

// Moves every link `shift` ports up (1) or down (3, i.e. -1 mod 4) and tells
// each partner the new port number of its link back.
void rotateLinks(Node& node, int shift) {
  std::array<Link, 4> moved{};
  for (std::size_t port = 0; port < 4; ++port) moved[(port + static_cast<std::size_t>(shift)) & 3] = node.links[port];
  node.links = moved;
  for (int port = 0; port < 4; ++port) {
    Link& link = node.links[static_cast<std::size_t>(port)];
    if (link.partner == nullptr) continue;
    if (link.partner == &node) {
      link.partnerPort = (link.partnerPort + shift) & 3;  // both ends moved
    } else {
      link.partner->links[static_cast<std::size_t>(link.partnerPort & 3)].partnerPort = port;
    }
  }
}

// angle - target, brought once toward (-pi, pi].
double offsetFrom(double angle, double target) {
  double d = angle - target;
  if (d > kPi) {
    d -= kTwoPi;
  } else if (d < -kPi) {
    d += kTwoPi;
  }
  return d;
}

}  // namespace

void Node::setKindAndOrientation(std::int32_t newKind, std::uint32_t quarterTurns) {
  if (newKind != kind) {
    signal = {};
    nextSignal = {};
  }
  kind = newKind;
  const double target = static_cast<double>(quarterTurns & 3u) * kHalfPi;
  // Far out, the heading is first brought into one turn (whole turns keep the
  // links): quarter steps would take long there, and far enough out a step
  // no longer changes the value. Up to that, every quarter is stepped.
  if (std::fabs(angle) > kWholeTurnSteppingLimit) angle = reduceByWholeTurns(angle);

  // Step a quarter at a time until within pi/4 of the target. A true walk
  // never reverses; a reversal can only come from rounding right at the
  // pi/4 border, where either side is as good, so it ends the walk.
  int lastShift = 0;
  for (;;) {
    const double d = offsetFrom(angle, target);
    int shift = 0;
    if (d > kQuarterPi) {
      shift = 1;
    } else if (d < -kQuarterPi) {
      shift = 3;
    }
    if (shift == 0 || (lastShift != 0 && shift != lastShift)) break;
    angle += shift == 1 ? -kHalfPi : kHalfPi;
    rotateLinks(*this, shift);
    lastShift = shift;
  }
  angle = reduceByWholeTurns(angle);
  refreshTrig();
}

void Node::turnQuarters(int quarters) {
  const int shift = quarters < 0 ? 1 : 3;  // rotateLinks's shift for a quarter back, or on
  for (int step = 0; step < (quarters < 0 ? -quarters : quarters) % 4; ++step) {
    angle += quarters < 0 ? -kHalfPi : kHalfPi;
    rotateLinks(*this, shift);
  }
  angle = reduceByWholeTurns(angle);
  refreshTrig();
}

}  // namespace vendrel
