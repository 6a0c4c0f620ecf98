#pragma once
// One simulated body: a square of half-side `size` with four ports.
//
// Port i faces the direction angle + i*pi/2; port 0 is the front, port 2 the
// back, port 1 the right of the heading and port 3 its left. Links are
// symmetric: if a.links[i] is {b, j} then b.links[j] is {a, i}.

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/scanned_ports.h"

namespace vendrel {

class Cell;
class Network;
class Node;
class PortScanner;

struct Link {
  Node* partner = nullptr;
  std::int32_t partnerPort = 0;  // meaningful only while partner is set
};

// A link's partner as the logic pass's scanning threads see it: they test
// whether a port is linked while the steps, on another thread, may link or
// unlink it, so the steps set partners through setPartner and the scans read
// them through partnerNow (which of the two values a scan sees does not
// matter: a step scans for itself a port whose scan it cannot use).
inline void setPartner(Link& link, Node* partner) {
  std::atomic_ref<Node*>(link.partner).store(partner, std::memory_order_relaxed);
}
inline Node* partnerNow(const Link& link) {
  return std::atomic_ref<Node*>(const_cast<Node*&>(link.partner)).load(std::memory_order_relaxed);
}

struct PortVector {
  double x = 0;
  double y = 0;
};

// {a, b, c, d} per port: dx = a*sin + b*cos, dy = c*sin + d*cos. Doubles,
// not integers: the products are the same (each is exact), without a
// conversion each time.
inline constexpr double kPortDirection[4][4] = {
    {1, 0, 0, 1},
    {0, 1, -1, 0},
    {-1, 0, 0, -1},
    {0, -1, 1, 0},
};

// What the passes note on a node for their own use, apart from the node's
// state: nothing here is saved or compared, and each note serves only the
// passes of the iteration that wrote it (the scan sources: the iterations
// that follow while the node's cell is at rest). Mutable in the node: the
// scanner keeps its notes on nodes that it sees as const.
struct NodeScratch {
  // Where the node goes after its move, until its cell hands it on (the
  // move pass): the index of the neighbouring cell in Cell::neighbour(), 4
  // (its own cell) when it stays.
  std::int8_t refileTo = 4;
  // Set when the damping of this iteration's force pass is left to the
  // logic pass (Damping::beforeStep): done before the node's step or before
  // a kick from another step, whichever comes first.
  std::uint8_t dampDue = 0;
  // Where the logic pass's scans of this node's unlinked inputs last found
  // their values (PortScanner): for port i, if bit i of scanKnown is set,
  // scanSource[i] names the port of the block node that the search took, or
  // none. The scanner trusts them only while the node's cell is still
  // (Cell::scansStill).
  std::uint8_t scanKnown = 0;
  std::array<std::uint16_t, 4> scanSource{};
};

class alignas(64) Node {
 public:
  Node() = default;
  // Arguments in this order: the seven doubles, then the kind. The angle is
  // brought into [0, 2*pi) by whole turns.
  Node(double x, double y, double angle, double vx, double vy, double spin, double size,
       std::int32_t kind);

  // The record is three cache lines. The first holds what the searches
  // around other nodes read of this one (its centre and size, its heading
  // and port points, its latched signals), so that a node met as a
  // neighbour costs one line; the second what its own move and step change;
  // the third its links.
  double x = 0;
  double y = 0;
  double size = 0;
  double angle = 0;
  double sinAngle = 0;
  double cosAngle = 1;
  std::array<std::int32_t, 4> signal{};

  double vx = 0;
  double vy = 0;
  double spin = 0;
  std::array<std::int32_t, 4> nextSignal{};
  std::int32_t lastInput = 0;
  std::int32_t moveStamp = 0;
  std::int32_t kind = 1;
  // The passes' notes (NodeScratch), not the node's state; in the spare
  // bytes of the second line.
  mutable NodeScratch scratch;

  alignas(64) std::array<Link, 4> links{};

  // Recomputes sinAngle and cosAngle from angle.
  void refreshTrig();

  // Direction of port i, from the cached sine and cosine:
  // dx = a * sin + b * cos, dy = c * sin + d * cos with the entries of
  // kPortDirection (inline: the input scans compute it most of all).
  PortVector portDirection(int port) const {
    const double* t = kPortDirection[port & 3];
    return {t[0] * sinAngle + t[1] * cosAngle, t[2] * sinAngle + t[3] * cosAngle};
  }
  // Middle of the side of port i: centre + size * direction.
  PortVector portPoint(int port) const {
    const PortVector d = portDirection(port);
    return {x + size * d.x, y + size * d.y};
  }

  // Clears the partner's link back to this node on every linked port. The
  // node's own links stay: it is about to be destroyed.
  void unlinkAll();

  // nextSignal[0] = value.
  void setOutput(std::int32_t value) { nextSignal[0] = value; }

  // One step of motion for the given iteration; false if the node already
  // moved in it (nothing changes then).
  bool move(std::uint32_t iterationNumber);
  // The same, telling whether the centre and the heading changed (to the
  // bit; they may not, in a network at rest), and leaving the sine and
  // cosine of a changed heading to the caller (refreshTrig), which may
  // refresh many nodes' at once (TurnedHeadings).
  bool move(std::uint32_t iterationNumber, bool& shifted, bool& turned);

  // Publishes the values computed in the logic pass.
  void latch() { signal = nextSignal; }
  // Whether latch() would change anything (without a call to memcmp).
  bool latchChanges() const {
    return ((nextSignal[0] ^ signal[0]) | (nextSignal[1] ^ signal[1]) | (nextSignal[2] ^ signal[2]) |
            (nextSignal[3] ^ signal[3])) != 0;
  }

  // The signal arriving at `port`, from the values latched in the previous
  // iteration: the partner's port if linked, else the nearest port point of
  // another node within half this node's size, searched around `cell` (the
  // cell that holds this node). No side effects.
  std::int32_t input(int port, const Network& network, const Cell& cell) const;

  // One logic step of this node's kind; `cell` is the cell that holds it.
  void step(Network& network, Cell& cell);
  // The same, reading unlinked inputs through the logic pass's scanner,
  // which has been started on `cell`, or from `scanned` (this node's inputs
  // scanned ahead) where that holds them.
  void step(Network& network, Cell& cell, PortScanner& scanner, ScannedPorts scanned);

  // Spring and turning impulses of every linked port (force pass), port by
  // port: the springs are linkPull(), the turns turnAlongLink().
  void linkForces();

  // Damps velocity and spin by 0.9 (force pass, after all impulses).
  void damp();
  // damp() if scratch.dampDue is set, clearing it.
  void dampIfDue() {
    if (scratch.dampDue != 0) {
      scratch.dampDue = 0;
      damp();
    }
  }

  // Replaces the kind (clearing the signals if it changes) and turns the node
  // by quarter turns to within pi/4 of quarterTurns * pi/2, moving its links
  // so that every partner stays attached on the same physical side.
  void setKindAndOrientation(std::int32_t newKind, std::uint32_t quarterTurns);

  // Turns the node about its centre by whole quarter turns (positive: the
  // heading grows, clockwise as the display shows it), moving its links so
  // that every partner stays attached on the same physical side.
  void turnQuarters(int quarters);
};

// Port of `node` that faces `bearing`: trunc((b + pi/4 - angle + 2*pi) * 2/pi) mod 4.
int portOf(const Node& node, double bearing);

// Bearing of `to`'s centre seen from `from`.
double bearingOf(const Node& from, const Node& to);

// The ports by which connect(a, b) links two nodes: a's port that faces b's
// centre, and b's port that faces back toward a.
struct FacingPorts {
  int a = 0;
  int b = 0;
};
FacingPorts facingPorts(const Node& a, const Node& b);

// Links the facing ports of a and b if both are free. Returns b's port (0 when
// a and b are the same node, which changes nothing).
int connect(Node& a, Node& b);

// Unlinks the facing ports of a and b, only if they are linked to each other.
void disconnect(Node& a, Node& b);

}  // namespace vendrel
