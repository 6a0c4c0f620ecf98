#pragma once
// Turns at a document's network for the threads that touch it: the
// simulation thread for each iteration, the interface thread for each pause
// bracket (with the simulation parked), and readers on other threads, such
// as the painters of the views, for each copy they take. One holds the gate
// at a time.
//
// A reader that waits goes before the simulation's next iteration, so a
// running network holds a reader up for at most the iteration under way and
// a reader holds the network up for one copy. The interface thread enters
// only once the simulation is parked, so it waits at most for a copy.
//
// The mutex guards only the gate's own two words; whoever holds the gate
// reads or changes the network without it.

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace vendrel {

class NetworkGate {
 public:
  // The simulation thread, before an iteration: waits while the gate is
  // held or a reader is waiting.
  void enterToIterate();
  // The interface thread, in its pause bracket: waits while a reader holds
  // the gate.
  void enter();
  // A reader: waits its turn unless `stop` is requested first; false then,
  // and the gate is not held.
  bool enterToRead(std::stop_token stop);
  void leave();

 private:
  std::mutex mutex_;
  std::condition_variable_any turn_;
  bool held_ = false;
  int readersWaiting_ = 0;
};

// Holds a reader's turn for its lifetime.
class GateTurn {
 public:
  GateTurn(NetworkGate& gate, std::stop_token stop) : gate_(gate), held_(gate.enterToRead(std::move(stop))) {}
  ~GateTurn() {
    if (held_) gate_.leave();
  }
  GateTurn(const GateTurn&) = delete;
  GateTurn& operator=(const GateTurn&) = delete;
  bool held() const { return held_; }

 private:
  NetworkGate& gate_;
  bool held_;
};

}  // namespace vendrel
