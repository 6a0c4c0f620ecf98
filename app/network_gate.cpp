/*
 * Every entry waits on one condition variable until the gate is free, then marks it held; leave
 * clears it and wakes all waiters. enterToIterate also waits while any reader is counted as
 * waiting, which is how readers go ahead of the next iteration.
 */
#include "app/network_gate.h"

namespace vendrel {

void NetworkGate::enterToIterate() {
  std::unique_lock<std::mutex> lock(mutex_);
  turn_.wait(lock, [this] { return !held_ && readersWaiting_ == 0; });
  held_ = true;
}

void NetworkGate::enter() {
  std::unique_lock<std::mutex> lock(mutex_);
  turn_.wait(lock, [this] { return !held_; });
  held_ = true;
}

bool NetworkGate::enterToRead(std::stop_token stop) {
  if (stop.stop_requested()) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  ++readersWaiting_;
  const bool entered = turn_.wait(lock, stop, [this] { return !held_; });
  --readersWaiting_;
  if (entered) {
    held_ = true;
    return true;
  }
  // The simulation may be waiting for this reader alone.
  lock.unlock();
  turn_.notify_all();
  return false;
}

void NetworkGate::leave() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
  }
  turn_.notify_all();
}

}  // namespace vendrel
