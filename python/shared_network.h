#pragma once
// A network shared by the threads of a Python program. A run releases the
// interpreter's lock while it iterates, so other threads may read or change
// the same network meanwhile: each takes its turn between two iterations,
// and so sees the network as a whole iteration left it, never halfway
// through one.
//
// Plain C++: whoever waits for a turn must not hold the interpreter's lock
// (the caller's business), and a run never waits for that lock while it
// holds the network.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/network.h"

namespace vendrel::python {

class SharedNetwork {
 public:
  SharedNetwork();

  // The network for the holder alone, between iterations; waits for the
  // iteration under way to end. Throws NetworkLost when memory ran out in
  // the middle of an iteration, which leaves the network unusable.
  class Turn {
   public:
    Network& network() { return *owner_->network_; }
    // Iterations run since the network was made or loaded.
    std::uint64_t iterations() const { return owner_->iterations_; }

    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn();

   private:
    friend class SharedNetwork;
    explicit Turn(SharedNetwork& owner);
    SharedNetwork* owner_;
    std::unique_lock<std::mutex> lock_;
  };
  Turn turn();

  // Claims the network for one run (its iterations and what is done
  // between them); false when it runs already, on another thread or in a
  // callback of its own run.
  bool claimRun();
  void releaseRun();

  // Runs up to `count` iterations with `threads` threads, stopping early
  // as soon as `stop()` (asked before every iteration) says so, and lets
  // waiting turns in between iterations. Returns the iterations run.
  std::uint64_t iterate(std::uint64_t count, unsigned threads, const std::function<bool()>& stop);

 private:
  void letWaitersIn(std::unique_lock<std::mutex>& lock);

  std::unique_ptr<Network> network_;
  std::uint64_t iterations_ = 0;
  bool lost_ = false;  // memory ran out within an iteration
  std::mutex mutex_;
  std::condition_variable turnEnded_;
  // Turns asked for and turns had, ever: a run lets in the turns asked for
  // when it stops to let them in, and then goes on, however many more are
  // asked for meanwhile, so that readers in a loop cannot hold it up.
  std::atomic<std::uint64_t> asked_{0};
  std::uint64_t had_ = 0;  // under mutex_
  std::atomic<bool> running_{false};
};

// Memory ran out within an iteration: the network may hold half its
// changes, so it is not used again.
struct NetworkLost : std::runtime_error {
  NetworkLost();
};

}  // namespace vendrel::python
