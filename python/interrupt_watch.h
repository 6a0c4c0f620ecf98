#pragma once
// Ctrl+C during a run. The interpreter only sees a signal when it next runs
// Python code, which a run does not while it iterates; so for the length of
// a run on the main thread, SIGINT goes first to a handler of ours, which
// counts it and hands it on to the handler it found (the interpreter's,
// which notes it for its own KeyboardInterrupt or the program's handler).
// The run stops after the iteration under way and lets the interpreter
// act on the signal.
//
// Left alone: SIGINT ignored or set to its default action (which ends the
// process), and runs on other threads, where the interpreter would not act
// on a signal anyway.

#include <cstdint>

namespace vendrel::python {

class InterruptWatch {
 public:
  // `mainThread`: whether the caller is the interpreter's main thread.
  explicit InterruptWatch(bool mainThread);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Whether SIGINT arrived since the watch began (or since the last
  // rearm()). Cheap: asked before every iteration.
  bool interrupted() const;
  // Starts counting afresh, after the interpreter has acted on a signal
  // without ending the run (a handler of the program's that returned).
  void rearm();

 private:
  bool installed_ = false;
  std::uint64_t seen_ = 0;
};

}  // namespace vendrel::python
