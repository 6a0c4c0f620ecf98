#pragma once
// The force pass on several threads. Contacts and springs change velocities
// only, and the turning of links changes each node's own spin only, so
// positions, sizes and headings hold for the whole pass, and with them every
// impulse. All threads sweep, part by part, the rule of the pass
// (sweepForces, force_sweep.h), recording for every node the pushes of the
// contacts that really touch and of its link springs, and turning it along
// its links. Meanwhile the pushes of the parts done so far are added
// to the velocities, by one thread at a time, part after part in order, so
// that every velocity receives the same impulses in the same order as on one
// thread. A part's pushes are kept only until they are added: their lists go
// back to a pool for the parts still to come, and a thread that runs too far
// ahead of the adding waits, so that the lists take room for a few parts
// however large the network. Nor does one part's list grow with the square
// of its nodes where they pile up, each meeting every other: a part whose
// pushes reach their bound (kContactsPerNode) waits for its turn and then
// adds them each time they reach it. A part whose turn has come as it
// begins gives its impulses at once, as one thread does.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/cell_parts.h"
#include "engine/contact_block.h"
#include "engine/in_order_parts.h"
#include "engine/motion.h"

namespace vendrel {

class Cell;
class Node;
struct PassContext;

class ContactPairs {
 public:
  // The contacts and link forces of every node of `cells`, split into
  // `parts` just before, on the threads of the pass (which has a pool): the
  // same velocities and spins, marks and damping notes as sweepForces over
  // every cell on one thread.
  void apply(const CellList& cells, const CellParts& parts, const PassContext& pass);

  // The bytes that the lists of pushes hold, between passes (for tests and
  // measurements).
  std::size_t recordBytes() const;

 private:
  // A contact's push on `target` from the node whose run holds it, which
  // receives the opposite.
  struct Push {
    Node* target;
    Impulse impulse;
  };

  // The pushes of one part in walking order. Each node's run is its
  // contacts' pushes, then the pushes on the partners of its linked ports in
  // port order (a spring's pull f on the node is the push -f on its
  // partner); the partners need not be kept, since links stay as they are
  // for the whole pass. runs[n] tells, for the part's n-th node, how many
  // contacts its run has (runs[n] >> 4: fewer than the nodes of a block, far
  // below 2^28) and which of its ports are linked (the low four bits). On a
  // cache line of its own: the lists of neighbouring parts are filled by
  // different threads at once.
  struct alignas(64) PartPushes {
    std::vector<Push> contacts;
    std::vector<Impulse> pulls;
    std::vector<std::uint32_t> runs;
    // The part's first nodes in walking order whose pushes were added
    // before these lists were filled (the runs begin after them).
    std::size_t firstNode = 0;
  };

  // Records a part's pushes (the Impulses of sweepForces).
  class Recorder;
  static void clearLists(PartPushes& lists);
  // Adds the pushes of `in`: the runs of the part's nodes from its
  // firstNode on, in walking order, as many as were recorded.
  static void applyPart(const CellList& cells, const CellParts& parts, std::size_t part,
                        const PartPushes& in);
  // Lists for `part`, once it is near enough to the next part to apply.
  // The next part itself never waits, so neither does the adding.
  PartPushes& takeLists(std::size_t part);
  // Returns the lists of a part that has been applied; `nextToApply` is the
  // part after it.
  void giveBack(PartPushes& lists, std::size_t nextToApply);
  // Returns once every part before `part` has been applied.
  void waitForTurn(std::size_t part);

  // How many contacts' pushes a part may hold per node of an average part
  // before it waits for its turn: far more than bodies that merely overlap
  // their neighbours give, so that only piled-up nodes reach it.
  static constexpr std::size_t kContactsPerNode = 8;

  // How far ahead of the next part to apply a part may be computed, per
  // thread: room for each thread to finish a part while another is late.
  // In a small network these few parts' lists are much of its memory.
  static constexpr std::size_t kPartsAheadPerThread = 2;

  // Every list ever made, and those not in use, guarded by listsMutex_;
  // listsFreed_ tells when lists come back and the next part to apply moves.
  std::vector<std::unique_ptr<PartPushes>> lists_;
  std::vector<PartPushes*> spareLists_;
  std::mutex listsMutex_;
  std::condition_variable listsFreed_;
  // The lists of each part once computed, until applied, and which parts
  // are computed, with the adding that follows them; the next part to apply
  // (what a thread computing ahead waits on) and how far ahead it may be.
  std::vector<PartPushes*> computedLists_;
  InOrderParts computed_;
  std::atomic<std::size_t> nextToApply_{0};
  std::size_t partsAhead_ = 0;
  // The contacts a part may record in this pass (kContactsPerNode).
  std::size_t mostContacts_ = 0;
};

}  // namespace vendrel
