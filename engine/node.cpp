#include "engine/node.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/finite.h"
#include "engine/geometry.h"
#include "engine/trig.h"

namespace vendrel {

static_assert(sizeof(Node) == 192 && offsetof(Node, signal) + sizeof(Node::signal) <= 64 &&
                  offsetof(Node, vx) == 64 && offsetof(Node, scratch) + sizeof(NodeScratch) <= 128 &&
                  offsetof(Node, links) == 128,
              "the record's three cache lines (see node.h)");
// The passes' notes fill the last twelve bytes of the second line, which
// the move, force and logic passes load anyway for vx, vy and spin.
static_assert(offsetof(Node, scratch) == offsetof(Node, kind) + sizeof(Node::kind) &&
                  offsetof(Node, scratch) == 116 && sizeof(NodeScratch) == 12 && alignof(NodeScratch) == 2 &&
                  offsetof(NodeScratch, refileTo) == 0 && offsetof(NodeScratch, dampDue) == 1 &&
                  offsetof(NodeScratch, scanKnown) == 2 && offsetof(NodeScratch, scanSource) == 4,
              "the passes' notes in the spare bytes of the second line");

namespace {
// heading + spin. Where that overflows (two enormous values, as a dump may
// hold), the same heading up to whole turns, from the reduced parts; a spin
// that is not a number (only a dump can hold one) leaves the heading alone.
double turned(double heading, double spin) {
  const double sum = heading + spin;
  if (std::isfinite(sum)) return sum;
  if (std::isnan(sum)) return heading;
  return reduceByWholeTurns(heading) + reduceByWholeTurns(spin);
}

// The port of b that faces back toward a seen at bearing b from a.
int facingBackPort(const Node& b, double bearing) {
  return lowTwoBitsOfTrunc((bearing + kQuarterPi - b.angle + kThreePi) * kTwoOverPi);
}
}  // namespace

Node::Node(double x_, double y_, double angle_, double vx_, double vy_, double spin_, double size_,
           std::int32_t kind_)
    : x(x_), y(y_), size(size_), angle(reduceByWholeTurns(angle_)), vx(vx_), vy(vy_), spin(spin_),
      kind(kind_) {
  refreshTrig();
}

void Node::refreshTrig() {
  const SinCos t = sinCos(angle);
  sinAngle = t.sin;
  cosAngle = t.cos;
}

void Node::unlinkAll() {
  for (const Link& link : links) {
    if (link.partner != nullptr) setPartner(link.partner->links[link.partnerPort & 3], nullptr);
  }
}

bool Node::move(std::uint32_t iterationNumber) {
  bool shifted = false;
  bool turnedToo = false;
  if (!move(iterationNumber, shifted, turnedToo)) return false;
  if (turnedToo) refreshTrig();
  return true;
}

bool Node::move(std::uint32_t iterationNumber, bool& shifted, bool& turnedToo) {
  if (static_cast<std::uint32_t>(moveStamp) == iterationNumber) return false;
  const double x0 = x;
  const double y0 = y;
  x = addFinite(x, vx);
  y = addFinite(y, vy);
  shifted = std::bit_cast<std::uint64_t>(x) != std::bit_cast<std::uint64_t>(x0) ||
            std::bit_cast<std::uint64_t>(y) != std::bit_cast<std::uint64_t>(y0);
  const double before = angle;
  angle = turned(angle, spin);
  if (angle >= kTwoPi) angle -= kTwoPi;
  if (angle < 0) angle += kTwoPi;
  moveStamp = static_cast<std::int32_t>(iterationNumber);
  // Most headings do not change in a move (no spin, or one too small to
  // change the sum): the sine and cosine of the same bits are the same bits.
  turnedToo = std::bit_cast<std::uint64_t>(angle) != std::bit_cast<std::uint64_t>(before);
  return true;
}

int portOf(const Node& node, double b) {
  return lowTwoBitsOfTrunc((b + kQuarterPi - node.angle + kTwoPi) * kTwoOverPi);
}

double bearingOf(const Node& from, const Node& to) { return bearing(from.x, from.y, to.x, to.y); }

FacingPorts facingPorts(const Node& a, const Node& b) {
  const double bAngle = bearingOf(a, b);
  return {portOf(a, bAngle), facingBackPort(b, bAngle)};
}

int connect(Node& a, Node& b) {
  if (&a == &b) return 0;
  const auto [pA, pB] = facingPorts(a, b);
  if (a.links[pA].partner == nullptr && b.links[pB].partner == nullptr) {
    a.links[pA].partnerPort = pB;
    b.links[pB].partnerPort = pA;
    setPartner(a.links[pA], &b);
    setPartner(b.links[pB], &a);
  }
  return pB;
}

void disconnect(Node& a, Node& b) {
  if (&a == &b) return;
  const auto [pA, pB] = facingPorts(a, b);
  if (a.links[pA].partner == &b && b.links[pB].partner == &a) {
    setPartner(a.links[pA], nullptr);
    setPartner(b.links[pB], nullptr);
  }
}

}  // namespace vendrel
