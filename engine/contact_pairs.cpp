#include "engine/contact_pairs.h"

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

// The force pass's impulses of one part, recorded in walking order.
class ContactPairs::Recorder {
 public:
  explicit Recorder(PartPushes& out) : out_(out) {
    out.contacts.clear();
    out.pulls.clear();
    out.runs.clear();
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
  }

 private:
  PartPushes& out_;
  std::size_t runStart_ = 0;
  std::uint32_t linked_ = 0;
};

void ContactPairs::apply(const CellList& cells, const CellParts& parts, const PassContext& pass) {
  WorkerPool& pool = *pass.pool;
  computedLists_.resize(parts.count());
  computed_.start(parts.count());
  nextToApply_.store(0);
  partsAhead_ = kPartsAheadPerThread * pool.threads();
  auto compute = [&](std::size_t part, unsigned thread) {
    PartPushes& lists = takeLists(part);
    Recorder recorder(lists);
    sweepForces(cells, parts.firstCell(part), parts.endCell(part), pass.scratch->contactBlocks[thread], pass,
                recorder);
    computedLists_[part] = &lists;
    computed_.computed(part, [&](std::size_t next) {
      applyPart(cells, parts, next, *computedLists_[next]);
      giveBack(*computedLists_[next], next + 1);
    });
  };
  pool.forEach(parts.count(), compute);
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

void ContactPairs::applyPart(const CellList& cells, const CellParts& parts,
                             std::size_t part, const PartPushes& in) {
  const Push* contacts = in.contacts.data();
  const Impulse* pull = in.pulls.data();
  const std::uint32_t* run = in.runs.data();
  std::uint32_t k = 0;
  const std::size_t end = parts.endCell(part);
  for (std::size_t i = parts.firstCell(part); i < end; ++i) {
    prefetchOwnNodes(cells, i, end);
    for (Node* p : cells[i]->nodes) {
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
