#pragma once
// One open network and the thread that runs it.
//
// The document owns its network, a simulation thread that iterates it back
// to back or parks between iterations, and the animation output the thread
// writes frames into. The user-interface thread never locks the network: it
// reads or changes it only between BeginPause and EndPause (or while the
// thread is parked by the user and has said so), and the flag words below
// are the whole of the coordination.
//
// Design notes on the flag words
//
// All flags are std::atomic<int32_t> used with sequentially consistent loads
// and stores; the re-check below relies on that total order (a Dekker pair),
// and it also gives the happens-before edges that make the unlocked network,
// stream and interval safe to hand across.
//
//   m_bRun        1 keeps the thread's outer loop going; the shell stores 0 to end it.
//   m_bPause      nonzero asks the thread to park before its next iteration.
//   m_bStepGate   the shell stores 0 for one step; the thread stores 1 as it leaves the park.
//   m_bPausedAck  the thread stores 1 on every poll in the park, 0 as it leaves.
//   m_bFinished   the thread's last act is to store 1.
//   m_bOutOfPark  (internal) 1 from the moment the thread decides to leave the
//                 park until it is back there after the iteration.
//
// The acknowledgement alone cannot tell whether the thread is still parked:
// after Go (pause seen 0) or Step (gate seen 0) the thread has decided to
// leave but still shows the ack 1 of the park it is leaving; after Step it
// even stores the gate back to 1 before it clears the ack. So leaving is done
// in two moves: the thread stores m_bOutOfPark = 1 and only then re-reads the
// pause and gate; if they now hold it, it clears m_bOutOfPark and stays.
// BeginPause, after storing the pause (when it owns it), waits until it reads,
// in this order, gate 1, m_bOutOfPark 0 and ack 1. Gate 1 means any Step has
// been taken, so from then on every test the thread makes sees pause 1 and
// gate 1 and keeps it parked; a departure decided before that either
// published m_bOutOfPark in time for BeginPause to see it (and BeginPause
// waits for the end of that iteration) or re-checks after BeginPause's reads
// and stays. The flags keep their meanings and the order of their stores.
//
// Between polls the parked thread waits on a bell that every store which can
// release it (Go, Step, EndPause, StopThread) rings, so a release is taken up
// at once rather than at the next poll: a running simulation that is paused
// for a picture or a readout loses only the time of the bracket. Likewise
// BeginPause sleeps until the thread rings as it stores its acknowledgement,
// instead of spinning through the rest of an iteration on a core the
// simulation may need. The bells' mutex guards nothing but the waits; the
// flags alone decide, and every wait is bounded, so a missed ring could only
// delay, never hang.
//
// Threads other than these two (the views' painters) read the network
// through ReadNetwork, taking turns with the iterations and the brackets at
// the document's NetworkGate; the simulation thread holds the gate for each
// iteration, and the pause bracket from the moment the thread is parked.
//
// A thread released by StopThread from the park ends without iterating: the
// network of a closed or renewed document is not advanced behind the user's
// back, and no animation frame is written on the way out.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "app/command_ui.h"
#include "app/document.h"
#include "app/network_gate.h"
#include "engine/network.h"
#include "files/read_result.h"
#include "files/write_result.h"

namespace vendrel {

class CVendrelappDoc : public Document {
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

  static constexpr std::int32_t kDefaultFrameInterval = 3000;
  static constexpr std::int32_t kMaxFrameInterval = 1'000'000'000;

  // A copy of the flag words, for the shell's diagnostics and for tests that
  // wait on the protocol's own state.
  struct RunFlags {
    std::int32_t run;
    std::int32_t pause;
    std::int32_t stepGate;
    std::int32_t pausedAck;
    std::int32_t finished;
  };

  // Holds the pause bracket for its lifetime.
  class PauseScope {
   public:
    explicit PauseScope(CVendrelappDoc& doc) : doc_(doc), owns_(doc.BeginPause()) {}
    ~PauseScope() { doc_.EndPause(owns_); }
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

   private:
    CVendrelappDoc& doc_;
    bool owns_;
  };

  CVendrelappDoc();
  explicit CVendrelappDoc(Options options);
  ~CVendrelappDoc() override;
  CVendrelappDoc(const CVendrelappDoc&) = delete;
  CVendrelappDoc& operator=(const CVendrelappDoc&) = delete;

  // The network; touch it only inside the pause bracket.
  Network& GetNetwork() { return m_network; }
  const Network& GetNetwork() const { return m_network; }

  // For threads other than the interface thread: calls `read` with the
  // network while it stands still, between two iterations and outside every
  // pause bracket. The simulation waits meanwhile, so `read` should only
  // copy what it needs. False, without a call, when `stop` is requested
  // before the network's turn comes.
  template <typename Read>
  bool ReadNetwork(std::stop_token stop, Read&& read) {
    const GateTurn turn(m_gate, std::move(stop));
    if (turn.held()) std::forward<Read>(read)(std::as_const(m_network));
    return turn.held();
  }

  // The iteration count as the simulation thread last published it; read
  // without holding anything up.
  std::uint32_t IterationCount() const { return m_nIteration.load(std::memory_order_relaxed); }

  // Stores the initial flag values and starts a parked thread. False when the
  // thread could not be created (ThreadError() says why).
  bool StartThread();
  // Ends the thread after the iteration in progress and waits for it.
  void StopThread();
  bool IsThreadRunning() const { return m_hThread.joinable(); }
  std::error_code ThreadError() const { return m_threadError; }

  // File > New on this document: a fresh parked thread, no animation.
  bool OnNewDocument() override;
  // Loads by the last four characters of the path (".inp", ".dmp", any case).
  // False when the ending is neither, the file cannot be opened, or the
  // thread could not be started; a file read only in part still opens, and
  // LastReadResult() tells where reading stopped.
  bool OnOpenDocument(const std::string& path);
  // Writes the network as a dump at `path` inside the pause bracket. False
  // when the dump could not be written completely (LastWriteResult() says
  // why); an existing file is then left as it was.
  bool OnSaveDocument(const std::string& path);
  const ReadResult& LastReadResult() const { return m_lastRead; }
  const WriteResult& LastWriteResult() const { return m_lastWrite; }

  // Applies a change file (.rpl) inside the pause bracket; the run state and
  // the modified flag stay as they are.
  ReadResult ApplyChanges(const std::string& path);

  // Replaces the animation output inside the pause bracket: closes the old
  // stream, keeps the new one unless it is null or already failed (as an
  // ofstream whose file could not be opened is), and takes the interval,
  // held within 1..kMaxFrameInterval. True when frames will be written.
  bool SetAnimation(std::unique_ptr<std::ostream> stream, std::int32_t interval);
  // Starts writing frames into the file at `path`, truncating it, every
  // `interval` iterations. The old file is closed before the new one is
  // opened, all inside one pause bracket, so that confirming the same path
  // again starts the file anew and no frame of the old stream lands in it.
  // When the file cannot be opened no animation is produced and the result
  // says why; the interval is taken either way.
  WriteResult StartAnimation(const std::string& path, std::int32_t interval);
  std::int32_t FrameInterval() const { return m_nFrameInterval; }

  // Run control; none of them waits for the thread.
  void OnRunGo() {
    m_bPause.store(0);
    RingPark();
  }
  void OnRunStop() { m_bPause.store(1); }
  void OnRunStep() {
    m_bStepGate.store(0);
    RingPark();
  }
  // Go and Step: enabled while paused. Stop: enabled while running.
  void OnUpdateRunGo(CommandUI& ui) const { ui.Enable(m_bPause.load() != 0); }
  void OnUpdateRunStop(CommandUI& ui) const { ui.Enable(m_bPause.load() == 0); }

  // Returns once the thread is parked between iterations and will stay so
  // until EndPause; true when this bracket set the pause (the simulation was
  // running) and so must lift it again.
  bool BeginPause();
  void EndPause(bool ownsPause);

  RunFlags Flags() const;

 private:
  void SimulationThreadProc();
  // Waits in the park until released; returns with m_bOutOfPark set.
  void Park();
  void IdleInPark();
  // Wakes the parked thread after a store that may release it.
  void RingPark();
  // Wakes a BeginPause waiting for the acknowledgement.
  void RingParked();
  bool ParkedFresh() const;
  // The waiting part of BeginPause: parks a running thread (true: this
  // bracket set the pause) or waits until a stopping one is parked.
  bool ParkThread();

  Network m_network{32.0, 32.0};
  std::thread m_hThread;
  std::atomic<std::int32_t> m_bRun{1};
  std::atomic<std::int32_t> m_bPause{1};
  std::atomic<std::int32_t> m_bStepGate{1};
  std::atomic<std::int32_t> m_bPausedAck{0};
  std::atomic<std::int32_t> m_bFinished{0};
  std::atomic<std::int32_t> m_bOutOfPark{0};
  std::atomic<std::uint32_t> m_nIteration{0};
  NetworkGate m_gate;
  int m_nPauseDepth = 0;  // brackets open on the interface thread (they nest)
  std::mutex m_parkMutex;
  std::condition_variable m_parkBell;
  std::condition_variable m_parkedBell;
  // Plain data: written only inside the pause bracket (or with no thread),
  // read by the thread only outside the park.
  std::int32_t m_nFrameInterval = kDefaultFrameInterval;
  std::unique_ptr<std::ostream> m_pAnimStream;

  Options m_options;
  std::error_code m_threadError;
  ReadResult m_lastRead;
  WriteResult m_lastWrite;
};

}  // namespace vendrel
