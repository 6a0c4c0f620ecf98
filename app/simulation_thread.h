#pragma once
// A document's simulation thread and the protocol by which the interface
// thread runs, steps, parks and pauses it. The thread calls its work (one
// iteration, and what goes with it) each time it is released from its park;
// the interface thread touches what the work touches only while the thread
// cannot be working: inside the pause bracket (beginPause to endPause), or
// while the user has stopped it and it has said so, or before it starts or
// after it has ended. The flag words below are the whole of the
// coordination between these two threads; other threads that read what the
// work touches take turns with both at a gate (whileStill).
//
// Design notes on the flag words
//
// All flags are std::atomic<int32_t> used with sequentially consistent loads
// and stores; the re-check below relies on that total order (a Dekker pair),
// and it also gives the happens-before edges that make what the work touches
// safe to hand across without a lock.
//
//   m_bRun        1 keeps the thread's outer loop going; the shell stores 0 to end it.
//   m_bPause      nonzero asks the thread to park before its next iteration.
//   m_bStepGate   the shell stores 0 for one step; the thread stores 1 as it leaves the park.
//   m_bPausedAck  the thread stores 1 on every poll in the park, 0 as it leaves.
//   m_bFinished   the thread's last act is to store 1.
//   m_bOutOfPark  (internal) 1 from the moment the thread decides to leave the
//                 park until it is back there after the iteration.
//
// (The flag words and the thread keep the names that the document's
// protocol has always given them.)
//
// The acknowledgement alone cannot tell whether the thread is still parked:
// after Go (pause seen 0) or Step (gate seen 0) the thread has decided to
// leave but still shows the ack 1 of the park it is leaving; after Step it
// even stores the gate back to 1 before it clears the ack. So leaving is done
// in two moves: the thread stores m_bOutOfPark = 1 and only then re-reads the
// pause and gate; if they now hold it, it clears m_bOutOfPark and stays.
// beginPause, after storing the pause (when it owns it), waits until it
// reads, in this order, gate 1, m_bOutOfPark 0 and ack 1. Gate 1 means any
// Step has been taken, so from then on every test the thread makes sees
// pause 1 and gate 1 and keeps it parked; a departure decided before that
// either published m_bOutOfPark in time for beginPause to see it (and
// beginPause waits for the end of that iteration) or re-checks after
// beginPause's reads and stays. The flags keep their meanings and the order
// of their stores.
//
// Between polls the parked thread waits on a bell that every store which can
// release it (go, step, endPause, stop) rings, so a release is taken up at
// once rather than at the next poll: a running simulation that is paused for
// a picture or a readout loses only the time of the bracket. Likewise
// beginPause sleeps until the thread rings as it stores its acknowledgement,
// instead of spinning through the rest of an iteration on a core the
// simulation may need. The bells' mutex guards nothing but the waits; the
// flags alone decide, and every wait is bounded, so a missed ring could only
// delay, never hang.
//
// Threads other than these two (the views' painters) read through
// whileStill, taking turns with the works and the brackets at a NetworkGate:
// the thread holds the gate for each work, and the pause bracket from the
// moment the thread is parked.
//
// A thread released by stop() from the park ends without working: the
// network of a closed or renewed document is not advanced behind the user's
// back, and no animation frame is written on the way out.
//
// The thread may also hold itself in the park while the pause flag is clear:
// until its next work is due under a speed limit (SpeedLimit), and once a
// Run For has made its works (RunForTarget). It acknowledges the park then
// as it always does, so a pause bracket finds it parked at once; it waits on
// the park's bell with the time its work is due as the deadline, so it never
// spins, and every release still wakes it at once. endPause does not wait
// for it to leave while it holds itself, nor under a speed limit, which could
// keep the interface waiting for up to a period. A work may also ask the run
// to stop after it (stopAfterWork: an animation frame could not be written);
// the thread then holds itself as at a Run For's end, since only the
// interface writes the pause flag, until the interface takes the stop.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>
#include <utility>

#include "app/network_gate.h"
#include "app/run_for_target.h"
#include "app/speed_limit.h"

namespace vendrel {

class SimulationThread {
 public:
  // Creates the thread that runs `body`; may throw std::system_error.
  using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

  struct Options {
    // How long the parked thread waits between polls unless a release wakes
    // it; zero only yields.
    std::chrono::microseconds parkPoll{10'000};
    ThreadStarter startThread;  // empty: a plain std::thread
    // Called by the thread as it leaves the park, after it has stored the
    // gate and before it clears the acknowledgement: the moment a stale
    // acknowledgement could be taken for a fresh one. Tests linger there.
    std::function<void()> leavingPark;
  };

  // A copy of the flag words, for the shell's diagnostics and for tests that
  // wait on the protocol's own state.
  struct Flags {
    std::int32_t run;
    std::int32_t pause;
    std::int32_t stepGate;
    std::int32_t pausedAck;
    std::int32_t finished;
  };

  // Holds the pause bracket for its lifetime.
  class PauseScope {
   public:
    explicit PauseScope(SimulationThread& thread) : thread_(thread), owns_(thread.beginPause()) {}
    ~PauseScope() { thread_.endPause(owns_); }
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

   private:
    SimulationThread& thread_;
    bool owns_;
  };

  SimulationThread();
  explicit SimulationThread(Options options);

  // Ends the thread first.
  ~SimulationThread();
  SimulationThread(const SimulationThread&) = delete;
  SimulationThread& operator=(const SimulationThread&) = delete;

  // Ends any thread there is, stores the initial flag values and starts a
  // parked thread that calls `work` each time it is released. False when the
  // thread could not be created (error() says why).
  bool start(std::function<void()> work);
  // Ends the thread after the work in progress and waits for it.
  void stop();
  bool running() const { return m_hThread.joinable(); }
  std::error_code error() const { return error_; }

  // Run control; none of them waits for the thread. halt also ends a Run
  // For.
  void go() {
    m_bPause.store(0);
    ringPark();
  }
  void halt() {
    m_bPause.store(1);
    runFor_.cancel();
  }
  void step() {
    m_bStepGate.store(0);
    ringPark();
  }
  // Whether the pause is asked for: the user stopped the run (or it never
  // went), or a bracket holds it.
  bool pauseAsked() const { return m_bPause.load() != 0; }
  // Whether the thread is let run: no pause asked, not at the end of a Run
  // For, and not stopped by its work.
  bool runAsked() const { return m_bPause.load() == 0 && !heldByRun(); }

  // At most `perSecond` works a second from the next one on (0 or less: no
  // limit). Steps are never held back.
  void setSpeedLimit(std::int32_t perSecond);
  std::int32_t speedLimit() const { return speedLimit_.get(); }

  // Inside a pause bracket, so that the count starts at a boundary the
  // caller sees: once released (by the bracket's end or go), the thread does
  // exactly `count` more works (at least 1) and then holds itself in its
  // park until halt, endRunFor or takeRunForEnd.
  void runFor(std::uint32_t count);
  // The thread runs on without end.
  void endRunFor() {
    runFor_.cancel();
    ringPark();
  }
  // Once a Run For's works are done: halts the thread, which has held itself
  // since, so that no work slips in, and returns true; false otherwise.
  bool takeRunForEnd();

  // Simulation thread, from its work: the run stops after this work. The
  // thread holds itself in its park from then on, even when a bracket that
  // began meanwhile lifts the pause, until takeWorkStop.
  void stopAfterWork() { workStop_.store(1); }
  // Interface thread: once a work has asked to stop, halts the thread (and
  // any Run For) and returns true; false otherwise.
  bool takeWorkStop();

  // Returns once the thread is parked between two works and will stay so
  // until endPause, and no other thread reads; true when this bracket set
  // the pause (the simulation was running) and so must lift it again.
  // Brackets nest: an inner one owns nothing.
  bool beginPause();
  void endPause(bool ownsPause);

  // For threads other than the interface thread: calls `read` while the work
  // stands still, between two works and outside every pause bracket. The
  // thread waits meanwhile, so `read` should only copy what it needs. False,
  // without a call, when `stop` is requested before the turn comes.
  template <typename Read>
  bool whileStill(std::stop_token stop, Read&& read) {
    const GateTurn turn(gate_, std::move(stop));
    if (turn.held()) std::forward<Read>(read)();
    return turn.held();
  }

  Flags flags() const;

 private:
  // The thread's routine: parks, and works each time it is released.
  void SimulationThreadProc();
  // Waits in the park until released; returns with m_bOutOfPark set.
  void park();
  // Whether the thread stays in the park: paused and not stepping, or
  // holding itself; never once it is to end.
  bool heldInPark() const;
  // A thread let run that waits for its next work under the speed limit,
  // or that has made the works of a Run For.
  bool holdsItself() const;
  // At a Run For's end, or stopped by its work, not yet taken.
  bool heldByRun() const { return runFor_.reached() || workStop_.load() != 0; }
  void idleInPark();
  // Wakes the parked thread after a store that may release it.
  void ringPark();
  // Wakes a beginPause waiting for the acknowledgement.
  void ringParked();
  bool parkedFresh() const;
  // The waiting part of beginPause: parks a running thread (true: this
  // bracket set the pause) or waits until a stopping one is parked.
  bool parkThread();

  std::thread m_hThread;
  std::atomic<std::int32_t> m_bRun{1};
  std::atomic<std::int32_t> m_bPause{1};
  std::atomic<std::int32_t> m_bStepGate{1};
  std::atomic<std::int32_t> m_bPausedAck{0};
  std::atomic<std::int32_t> m_bFinished{0};
  std::atomic<std::int32_t> m_bOutOfPark{0};
  std::mutex parkMutex_;
  std::condition_variable parkBell_;
  std::condition_variable parkedBell_;
  NetworkGate gate_;
  int pauseDepth_ = 0;  // brackets open on the interface thread
  SpeedLimit speedLimit_;
  RunForTarget runFor_;
  std::atomic<std::int32_t> workStop_{0};  // set by the thread, cleared by the interface
  // Called by the thread only, between leaving the park and coming back.
  std::function<void()> work_;
  Options options_;
  std::error_code error_;
};

}  // namespace vendrel
