/*
 * Turns and runs share one mutex. A turn counts itself in asked_ before it locks, and in had_ once
 * it holds the lock. A run compares the two counts before each iteration and, when they differ,
 * lets go of the network until the turns have been had. A bad_alloc in an iteration marks the
 * network lost, and every later turn or run throws NetworkLost.
 */
#include "python/shared_network.h"

#include <new>
#include <stdexcept>

namespace vendrel::python {

NetworkLost::NetworkLost()
    : std::runtime_error(
          "this network was lost: memory ran out in the middle of an iteration, which may have left it half "
          "changed") {}

SharedNetwork::SharedNetwork() : network_(std::make_unique<Network>(32.0, 32.0)) {}

SharedNetwork::Turn::Turn(SharedNetwork& owner) : owner_(&owner) {
  // asked_ rises before the wait for the mutex begins, so a run holding it sees the difference at
  // its next iteration boundary and lets this turn in.
  owner.asked_.fetch_add(1, std::memory_order_relaxed);
  lock_ = std::unique_lock(owner.mutex_);
  // A turn that then throws still counts as had and notifies; otherwise a run waiting for had_ to
  // reach asked_ would never wake.
  ++owner.had_;
  if (owner.lost_) {
    lock_.unlock();
    owner.turnEnded_.notify_all();
    throw NetworkLost();
  }
}

SharedNetwork::Turn::~Turn() {
  lock_.unlock();
  owner_->turnEnded_.notify_all();
}

SharedNetwork::Turn SharedNetwork::turn() { return Turn(*this); }

bool SharedNetwork::claimRun() { return !running_.exchange(true); }

void SharedNetwork::releaseRun() { running_.store(false); }

// Waits, with the network let go, until every turn asked for so far has
// been had.
void SharedNetwork::letWaitersIn(std::unique_lock<std::mutex>& lock) {
  const std::uint64_t asked = asked_.load(std::memory_order_relaxed);
  // The count read beforehand bounds the wait: turns asked for after this call do not hold the run
  // up.
  turnEnded_.wait(lock, [this, asked] { return had_ >= asked; });
}

std::uint64_t SharedNetwork::iterate(std::uint64_t count, unsigned threads, const std::function<bool()>& stop) {
  std::unique_lock lock(mutex_);
  if (lost_) throw NetworkLost();
  network_->setThreads(threads);
  std::uint64_t done = 0;
  try {
    for (; done < count && !stop(); ++done) {
      if (asked_.load(std::memory_order_relaxed) != had_) letWaitersIn(lock);
      network_->iterate();
      ++iterations_;
    }
  } catch (const std::bad_alloc&) {
    lost_ = true;
    throw;
  }
  return done;
}

}  // namespace vendrel::python
