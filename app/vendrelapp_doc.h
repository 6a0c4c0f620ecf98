#pragma once
// One open network and the thread that runs it.
//
// The document owns its network, the simulation thread that iterates it
// back to back or parks between iterations (SimulationThread, which holds
// the run protocol: park, step gate, acknowledgements, pause bracket, and
// the gate at which other threads take turns at the network), and the
// animation output the thread writes frames into. The user-interface thread
// never locks the network: it reads or changes it only between BeginPause
// and EndPause (or while the thread is parked by the user and has said so);
// threads other than these two (the views' painters) read it through
// ReadNetwork.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <system_error>
#include <utility>

#include "app/animation_failure.h"
#include "app/command_ui.h"
#include "app/document.h"
#include "app/simulation_thread.h"
#include "engine/network.h"
#include "files/node_names.h"
#include "files/read_result.h"
#include "files/script_writer.h"
#include "files/write_result.h"

namespace vendrel {

class ChangeTarget;

class CVendrelappDoc : public Document {
 public:
  using ThreadStarter = SimulationThread::ThreadStarter;
  using Options = SimulationThread::Options;

  static constexpr std::int32_t kDefaultFrameInterval = 3000;
  static constexpr std::int32_t kMaxFrameInterval = 1'000'000'000;

  // A copy of the flag words, for the shell's diagnostics and for tests that
  // wait on the protocol's own state.
  using RunFlags = SimulationThread::Flags;

  // Holds the pause bracket (BeginPause to EndPause) for its lifetime.
  class PauseScope : public SimulationThread::PauseScope {
   public:
    explicit PauseScope(CVendrelappDoc& doc) : SimulationThread::PauseScope(doc.m_simulation) {}
  };

  CVendrelappDoc();
  explicit CVendrelappDoc(Options options);
  ~CVendrelappDoc() override;
  CVendrelappDoc(const CVendrelappDoc&) = delete;
  CVendrelappDoc& operator=(const CVendrelappDoc&) = delete;

  // The network; touch it only inside the pause bracket. Revert puts
  // another in its place.
  Network& GetNetwork() { return *m_network; }
  const Network& GetNetwork() const { return *m_network; }

  // For threads other than the interface thread: calls `read` with the
  // network while it stands still, between two iterations and outside every
  // pause bracket. The simulation waits meanwhile, so `read` should only
  // copy what it needs. False, without a call, when `stop` is requested
  // before the network's turn comes.
  template <typename Read>
  bool ReadNetwork(std::stop_token stop, Read&& read) {
    return m_simulation.whileStill(std::move(stop), [&] { std::forward<Read>(read)(std::as_const(*m_network)); });
  }

  // The iteration count as the simulation thread last published it; read
  // without holding anything up.
  std::uint32_t IterationCount() const { return m_nIteration.load(std::memory_order_relaxed); }

  // Starts a parked thread with no animation output, ending any thread there
  // is first. False when the thread could not be created (ThreadError() says
  // why).
  bool StartThread();
  // Ends the thread after the iteration in progress and waits for it.
  void StopThread() { m_simulation.stop(); }
  bool IsThreadRunning() const { return m_simulation.running(); }
  std::error_code ThreadError() const { return m_simulation.error(); }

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
  // Writes the network as an input script at `path` inside the pause
  // bracket, as OnSaveDocument writes a dump; the findings say what the
  // script could not hold.
  ScriptWriteResult OnSaveScript(const std::string& path);
  // What a script of the network as it stands would not hold.
  std::vector<ScriptFinding> FindingsOfScript();
  const ReadResult& LastReadResult() const { return m_lastRead; }
  const WriteResult& LastWriteResult() const { return m_lastWrite; }

  // Reads the document's file again, as Open did, and puts the network it
  // holds in place of this one, stopped. The file is read while the
  // simulation runs on; the networks change places inside the pause
  // bracket, and the document is no longer modified. When the file cannot
  // be opened nothing changes, and the result says why. The animation
  // output stays as it is.
  ReadResult Revert();
  // True when the network has run, or a change file has been applied to
  // it, since it was read or saved.
  bool HasChangedSinceFile() const;

  // What the script the network was read from says of it: the words before
  // its first statement (empty for a dump or a new network)...
  const std::string& Description() const { return m_description; }
  // ...and the names of its nodes. Read them only inside the pause bracket
  // or at the network's turn (ReadNetwork): Revert replaces them.
  const NodeNames& Names() const { return m_names; }

  // Applies a change file (.rpl) inside the pause bracket; the run state
  // stays as it is, and a file that opens marks the document modified, as
  // an edit does.
  ReadResult ApplyChanges(const std::string& path);
  // The same, each change made by `target` (which keeps them to undo).
  ReadResult ApplyChanges(const std::string& path, ChangeTarget& target);

  // Called inside the pause bracket after the editor has changed the
  // network: it has changed since its file, and the names of nodes that
  // have gone are let go.
  void NoteEdited();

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
  // The file frames are being written into; empty when there is none (or
  // the stream was handed over by SetAnimation without a name).
  const std::string& AnimationPath() const { return m_strAnimPath; }
  bool IsAnimating() const { return m_pAnimStream != nullptr && !m_bAnimBroken.load(); }
  // Closes the animation file inside the pause bracket, between two
  // iterations, so that it ends with the last complete frame.
  void StopAnimation();
  // When a frame could not be written, the simulation thread stops writing,
  // closes a file stream, and stops the run before that iteration (the
  // network stays where the animation broke). Once that has happened:
  // halts the run as Stop does, lets the stream go and returns what failed;
  // nothing otherwise. The shell asks on its refresh ticks.
  std::optional<AnimationFailure> TakeAnimationFailure();

  // Run control; none of them waits for the thread. Go runs without end and
  // Stop stops, whatever a Run For was doing.
  void OnRunGo() {
    m_simulation.endRunFor();
    m_simulation.go();
  }
  void OnRunStop() { m_simulation.halt(); }
  void OnRunStep() { m_simulation.step(); }
  // Go and Step: enabled while paused (or stopped by a Run For that the
  // shell has not yet seen). Stop: enabled while running.
  void OnUpdateRunGo(CommandUI& ui) const { ui.Enable(!IsRunning()); }
  void OnUpdateRunStop(CommandUI& ui) const { ui.Enable(IsRunning()); }
  bool IsRunning() const { return m_simulation.runAsked(); }

  // The speed limit of the running simulation, iterations per second (0:
  // full speed); a change holds from the next iteration on. Steps are never
  // held back.
  void SetSpeedLimit(std::int32_t perSecond) { m_simulation.setSpeedLimit(perSecond); }
  std::int32_t GetSpeedLimit() const { return m_simulation.speedLimit(); }

  // Runs `count` more iterations (at least 1) from the next iteration
  // boundary, running or not, and stops there; returns the iteration count
  // it will stop at.
  std::uint32_t RunFor(std::uint32_t count);
  // Once a Run For has made its iterations: stops the simulation (which has
  // held itself since) and returns the iteration count it stopped at;
  // nothing otherwise. The shell asks on its refresh ticks.
  std::optional<std::uint32_t> TakeRunForEnd();
  // The count of the last Run For.
  std::uint32_t RunForCount() const { return m_nRunForCount; }

  // Returns once the thread is parked between iterations and will stay so
  // until EndPause; true when this bracket set the pause (the simulation was
  // running) and so must lift it again.
  bool BeginPause() { return m_simulation.beginPause(); }
  void EndPause(bool ownsPause) { m_simulation.endPause(ownsPause); }

  RunFlags Flags() const { return m_simulation.flags(); }

 private:
  // What the thread does each time it is released: a frame when one is due,
  // one iteration, and the count published.
  void RunIteration();
  // The thread's side of a failed frame: no more frames, the run to stop,
  // and the failure kept for the interface.
  void BreakAnimation(std::ostream& stream, int systemError);

  std::unique_ptr<Network> m_network = std::make_unique<Network>(32.0, 32.0);
  std::atomic<std::uint32_t> m_nIteration{0};
  // Plain data: written only inside the pause bracket (or with no thread),
  // read by the thread only outside the park.
  std::int32_t m_nFrameInterval = kDefaultFrameInterval;
  std::unique_ptr<std::ostream> m_pAnimStream;
  std::string m_strAnimPath;
  // Set by the thread when a frame fails, cleared inside the pause bracket.
  std::atomic<bool> m_bAnimBroken{false};
  std::mutex m_animFailureMutex;
  std::optional<AnimationFailure> m_animFailure;  // guarded by m_animFailureMutex
  std::uint32_t m_nRunForCount = 0;
  ReadResult m_lastRead;
  WriteResult m_lastWrite;
  std::string m_description;
  NodeNames m_names;
  // What the network was when it was read or saved, for HasChangedSinceFile.
  std::uint32_t m_nFileIteration = 0;
  bool m_bChangedSinceFile = false;
  // Last, so that the thread has ended before anything it works on goes.
  SimulationThread m_simulation;
};

}  // namespace vendrel
