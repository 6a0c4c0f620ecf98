#pragma once
// The force pass's rule, one cell at a time, whatever the number of threads.
//
// Each node of the cell, in slot order, meets the nodes after it in the cell
// and every node of the cell's four forward neighbours (contact(), each pair
// of nodes in the same or adjacent cells once), then pulls along its linked
// ports in port order (the springs of Node::linkForces), and each linked
// port turns its node (turnAlongLink, the rest of Node::linkForces), after
// the pushes: the turns go to a LinkTurns, which computes the bearings of
// eight link ends at once, across cells, and turns the rest when the walk
// ends. Pushes and pulls change velocities only, and turns each node's own
// spin only, from positions, sizes and headings, which the pass does not
// change: so the turns can follow the pushes, and where a push goes does
// not change what the next one is.
//
// Where the impulses go is the caller's (Impulses):
//   contact(p, q, push)  q receives push, p its opposite;
//   pull(p, port, pull)  p receives pull, the partner on `port` its opposite;
//   nodeDone()           p's impulses are all given.
// One thread gives them at once (ImpulsesAtOnce); several record them, part
// by part, for the adding in walking order (ContactPairs), which gives every
// velocity the same impulses in the same order.
//
// Faster than meeting every pair: the contact block (contact_block.h) sorts
// out the pairs that cannot touch, and a cell whose loop is known to give
// nothing (Cell::contactsKnownNone) is passed over. Both leave exactly the
// impulses of the full loop.

#include <cstddef>
#include <cstdint>

#include "engine/cell.h"
#include "engine/cell_walk.h"
#include "engine/contact_block.h"
#include "engine/link_turns.h"
#include "engine/motion.h"
#include "engine/node.h"
#include "engine/pass_context.h"

namespace vendrel {

// Impulses given where they are computed, on one thread.
struct ImpulsesAtOnce {
  void contact(Node& p, Node& q, Impulse push) { applyPush(p, q, push); }
  void pull(Node& p, int port, Impulse pull) {
    applyPush(p, *p.links[static_cast<std::size_t>(port)].partner, {-pull.x, -pull.y});
  }
  void nodeDone() {}
};

template <typename Impulses>
void sweepForces(Cell& cell, ContactBlock& block, const PassContext& pass, Impulses& impulses, LinkTurns& turns) {
  if (cell.nodes.empty()) return;
  // Contacts change velocities only: the gathered centres and sizes hold
  // for the whole loop.
  const bool known = cell.contactsKnownNone(pass.markGeneration);
  if (!known) gatherContactBlock(cell, block);
  bool none = true;
  const std::uint8_t dampDue = pass.damping == Damping::beforeStep ? 1 : 0;
  for (std::size_t s = 0; s < cell.nodes.size(); ++s) {
    Node& p = *cell.nodes[s];
    // The cell's own nodes come first; in its own cell a node meets only
    // the nodes in the slots after it.
    const std::size_t near = known ? 0 : nearIndices(block, p, s + 1, block.near.data());
    for (std::size_t i = 0; i < near; ++i) {
      Node& q = *block.nodes[block.near[i]];
      Impulse push;
      if (!contactPush(p, q, push)) continue;
      impulses.contact(p, q, push);
      none = false;
    }
    for (int port = 0; port < 4; ++port) {
      if (p.links[static_cast<std::size_t>(port)].partner == nullptr) continue;
      impulses.pull(p, port, linkPull(p, port));
      turns.add(p, port);
    }
    impulses.nodeDone();
    p.scratch.dampDue = dampDue;
  }
  if (!known && pass.markGeneration != 0) cell.noteContacts(pass.markGeneration, none);
}

// The cells [first, end) of `cells`, in order.
template <typename Cells, typename Impulses>
void sweepForces(const Cells& cells, std::size_t first, std::size_t end, ContactBlock& block,
                 const PassContext& pass, Impulses& impulses) {
  LinkTurns turns;
  for (std::size_t i = first; i < end; ++i) {
    prefetchLeadingNodes(cells, i, end);
    sweepForces(*cells[i], block, pass, impulses, turns);
  }
  turns.finish();
}

}  // namespace vendrel
