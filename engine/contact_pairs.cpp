#include "engine/contact_pairs.h"

#include <algorithm>

#include "engine/cell.h"
#include "engine/cell_walk.h"
#include "engine/force_sweep.h"
#include "engine/node.h"
#include "engine/pass_context.h"
#include "engine/worker_pool.h"

namespace vendrel {

namespace {
// Appends to a list that is kept for the parts to come, growing it by an
// eighth rather than doubling: a part just over a power of two would
// otherwise leave the list nearly half empty.
template <typename T>
void appendSnugly(std::vector<T>& list, const T& value) {
  if (list.size() == list.capacity()) list.reserve(list.size() + list.size() / 8 + 64);
  list.push_back(value);
}
}  // namespace

// The force pass's impulses of one part, recorded in walking order. Once
// the part's contacts reach their bound, it waits until every part before
// it is added, adds what it holds and goes on recording from there, adding
// again each time the bound is reached.
class ContactPairs::Recorder {
 public:
  Recorder(ContactPairs& pairs, const CellList& cells, const CellParts& parts, std::size_t part, PartPushes& out)
      : pairs_(pairs), cells_(cells), parts_(parts), part_(part), out_(out) {
    clearLists(out);
  }
  void contact(Node& /*p*/, Node& q, Impulse push) { appendSnugly(out_.contacts, Push{&q, push}); }
  void pull(Node& /*p*/, int port, Impulse pull) {
    appendSnugly(out_.pulls, Impulse{-pull.x, -pull.y});
    linked_ |= 1U << port;
  }
  void nodeDone() {
    appendSnugly(out_.runs, static_cast<std::uint32_t>(out_.contacts.size() - runStart_) << 4 | linked_);
    runStart_ = out_.contacts.size();
    linked_ = 0;
    if (out_.contacts.size() >= pairs_.mostContacts_) addSoFar();
  }

 private:
  void addSoFar() {
    if (!myTurn_) pairs_.waitForTurn(part_);
    myTurn_ = true;
    applyPart(cells_, parts_, part_, out_);
    out_.firstNode += out_.runs.size();
    clear();
  }
  void clear() {
    out_.contacts.clear();
    out_.pulls.clear();
    out_.runs.clear();
    runStart_ = 0;
  }

  ContactPairs& pairs_;
  const CellList& cells_;
  const CellParts& parts_;
  std::size_t part_;
  PartPushes& out_;
  std::size_t runStart_ = 0;
  std::uint32_t linked_ = 0;
  bool myTurn_ = false;
};

void ContactPairs::apply(const CellList& cells, const CellParts& parts, const PassContext& pass) {
  WorkerPool& pool = *pass.pool;
  computedLists_.resize(parts.count());
  computed_.start(parts.count());
  nextToApply_.store(0);
  partsAhead_ = kPartsAheadPerThread * pool.threads();
  // Per node of an average part, not of the part at hand: a part is a run
  // of whole cells, and one cell may hold a pile of every node there is.
  mostContacts_ = kContactsPerNode * (parts.nodes() / std::max<std::size_t>(parts.count(), 1) + 1);
  auto compute = [&](std::size_t part, unsigned thread) {
    PartPushes& lists = takeLists(part);
    const std::size_t first = parts.firstCell(part);
    const std::size_t end = parts.endCell(part);
    ContactBlock& block = pass.scratch->contactBlocks[thread];
    if (nextToApply_.load() == part) {
      // Every part before this one is added, and the parts after it wait
      // for it: its impulses can be given at once, as on one thread.
      clearLists(lists);
      ImpulsesAtOnce atOnce;
      sweepForces(cells, first, end, block, pass, atOnce);
    } else {
      Recorder recorder(*this, cells, parts, part, lists);
      sweepForces(cells, first, end, block, pass, recorder);
    }
    computedLists_[part] = &lists;
    computed_.computed(part, [&](std::size_t next) {
      applyPart(cells, parts, next, *computedLists_[next]);
      giveBack(*computedLists_[next], next + 1);
    });
  };
  pool.forEach(parts.count(), compute);
}

void ContactPairs::clearLists(PartPushes& lists) {
  lists.contacts.clear();
  lists.pulls.clear();
  lists.runs.clear();
  lists.firstNode = 0;
}

std::size_t ContactPairs::recordBytes() const {
  std::size_t bytes = 0;
  for (const auto& lists : lists_) {
    bytes += lists->contacts.capacity() * sizeof(Push) + lists->pulls.capacity() * sizeof(Impulse) +
             lists->runs.capacity() * sizeof(std::uint32_t);
  }
  return bytes;
}

ContactPairs::PartPushes& ContactPairs::takeLists(std::size_t part) {
  std::unique_lock lock(listsMutex_);
  listsFreed_.wait(lock, [&] { return part < nextToApply_.load() + partsAhead_; });
  if (spareLists_.empty()) {
    lists_.push_back(std::make_unique<PartPushes>());
    return *lists_.back();
  }
  PartPushes* lists = spareLists_.back();
  spareLists_.pop_back();
  return *lists;
}

void ContactPairs::giveBack(PartPushes& lists, std::size_t nextToApply) {
  {
    // Under the lock, so that a thread about to wait sees either the old
    // value and then the notification, or the new value.
    std::lock_guard lock(listsMutex_);
    spareLists_.push_back(&lists);
    nextToApply_.store(nextToApply);
  }
  listsFreed_.notify_all();
}

void ContactPairs::waitForTurn(std::size_t part) {
  std::unique_lock lock(listsMutex_);
  listsFreed_.wait(lock, [&] { return nextToApply_.load() == part; });
}

void ContactPairs::applyPart(const CellList& cells, const CellParts& parts,
                             std::size_t part, const PartPushes& in) {
  const Push* contacts = in.contacts.data();
  const Impulse* pull = in.pulls.data();
  const std::uint32_t* run = in.runs.data();
  const std::uint32_t* const runsEnd = run + in.runs.size();
  std::uint32_t k = 0;
  const std::size_t end = parts.endCell(part);
  std::size_t i = parts.firstCell(part);
  // The nodes whose pushes are added already.
  std::size_t skip = in.firstNode;
  for (; i < end && skip >= cells[i]->nodes.size(); ++i) skip -= cells[i]->nodes.size();
  for (; i < end; ++i, skip = 0) {
    prefetchOwnNodes(cells, i, end);
    const SlotList& nodes = cells[i]->nodes;
    for (std::size_t s = skip; s < nodes.size(); ++s) {
      if (run == runsEnd) return;
      Node* p = nodes[s];
      const std::uint32_t contactsEnd = k + (*run >> 4);
      const std::uint32_t linked = *run++ & 0xFU;
      for (; k < contactsEnd; ++k) applyPush(*p, *contacts[k].target, contacts[k].impulse);
      if (linked == 0) continue;
      for (std::size_t port = 0; port < 4; ++port) {
        if ((linked >> port & 1U) != 0) applyPush(*p, *p->links[port].partner, *pull++);
      }
    }
  }
}

}  // namespace vendrel
