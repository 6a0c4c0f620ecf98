#include "app/vendrelapp_doc.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "files/animation_file.h"
#include "files/change_file.h"
#include "files/dump_file.h"
#include "files/network_loader.h"
#include "files/output_target.h"

namespace vendrel {

CVendrelappDoc::CVendrelappDoc() : CVendrelappDoc(Options{}) {}

CVendrelappDoc::CVendrelappDoc(Options options) : m_options(std::move(options)) { StartThread(); }

CVendrelappDoc::~CVendrelappDoc() {
  StopThread();
  m_pAnimStream.reset();
  // m_network goes with the members, after the thread has been joined.
}

bool CVendrelappDoc::StartThread() {
  StopThread();
  m_bRun.store(1);
  m_bPause.store(1);
  m_bStepGate.store(1);
  m_bPausedAck.store(0);
  m_bFinished.store(0);
  m_bOutOfPark.store(0);
  m_pAnimStream.reset();
  m_nFrameInterval = kDefaultFrameInterval;
  m_threadError.clear();

  // A thread that never runs would leave StopThread and BeginPause waiting
  // for it; the failure is kept so that opening can refuse the document.
  auto body = [this] { SimulationThreadProc(); };
  try {
    m_hThread = m_options.startThread ? m_options.startThread(body) : std::thread(body);
  } catch (const std::system_error& e) {
    m_threadError = e.code();
    return false;
  }
  if (!m_hThread.joinable()) {
    m_threadError = std::make_error_code(std::errc::resource_unavailable_try_again);
    return false;
  }
  return true;
}

void CVendrelappDoc::StopThread() {
  if (!m_hThread.joinable()) return;
  m_bRun.store(0);
  m_bPause.store(0);  // releases a parked thread, which then ends at once
  RingPark();
  // join() returns after the thread's last act, storing m_bFinished.
  m_hThread.join();
}

void CVendrelappDoc::SimulationThreadProc() {
  while (m_bRun.load() != 0) {
    Park();
    if (m_bRun.load() == 0) break;  // released only to end
    std::ostream* stream = m_pAnimStream.get();
    m_bStepGate.store(1);
    if (m_options.leavingPark) m_options.leavingPark();
    m_bPausedAck.store(0);
    m_gate.enterToIterate();
    if (stream != nullptr) writeFrameIfDue(m_network, *stream, m_nFrameInterval);
    m_network.iterate();
    m_nIteration.store(m_network.iteration, std::memory_order_relaxed);
    m_gate.leave();
    m_bOutOfPark.store(0);
  }
  m_bFinished.store(1);
}

void CVendrelappDoc::Park() {
  for (;;) {
    while (m_bPause.load() != 0 && m_bStepGate.load() != 0) {
      m_bPausedAck.store(1);
      RingParked();
      IdleInPark();
    }
    // Announce the departure, then look again: a BeginPause that read
    // m_bOutOfPark 0 before this store has set the pause and seen the gate
    // closed, and this re-check is bound to see both.
    m_bOutOfPark.store(1);
    if (m_bPause.load() == 0 || m_bStepGate.load() == 0) return;
    m_bOutOfPark.store(0);
  }
}

void CVendrelappDoc::IdleInPark() {
  if (m_options.parkPoll.count() <= 0) {
    std::this_thread::yield();
    return;
  }
  // The flags are tested under the mutex that RingPark takes after its
  // store, so a release is either seen here or rings after the wait began.
  std::unique_lock<std::mutex> lock(m_parkMutex);
  m_parkBell.wait_for(lock, m_options.parkPoll,
                      [this] { return m_bPause.load() == 0 || m_bStepGate.load() == 0; });
}

void CVendrelappDoc::RingPark() {
  { const std::lock_guard<std::mutex> lock(m_parkMutex); }
  m_parkBell.notify_all();
}

void CVendrelappDoc::RingParked() {
  if (m_options.parkPoll.count() <= 0) return;  // BeginPause spins then
  { const std::lock_guard<std::mutex> lock(m_parkMutex); }
  m_parkedBell.notify_all();
}

bool CVendrelappDoc::BeginPause() {
  // Readers on other threads take their turns at the gate whether or not
  // the simulation thread runs; an inner bracket is already in.
  if (m_nPauseDepth++ > 0) return false;
  const bool owns = ParkThread();
  m_gate.enter();
  return owns;
}

bool CVendrelappDoc::ParkThread() {
  if (!IsThreadRunning()) return false;  // no iteration to wait for
  bool owns = false;
  if (m_bPause.load() == 0) {
    m_bPause.store(1);
    owns = true;
  }
  if (m_options.parkPoll.count() <= 0) {
    while (!ParkedFresh()) std::this_thread::yield();
    return owns;
  }
  // The thread may be in the middle of an iteration: sleep until it rings
  // from the park. The test runs under the mutex the ring takes after the
  // acknowledgement's store, so that store is either seen or rings later.
  std::unique_lock<std::mutex> lock(m_parkMutex);
  while (!m_parkedBell.wait_for(lock, m_options.parkPoll, [this] { return ParkedFresh(); })) {
  }
  return owns;
}

bool CVendrelappDoc::ParkedFresh() const {
  // The order of the three reads is what makes the acknowledgement fresh;
  // see the design notes in the header.
  return m_bStepGate.load() != 0 && m_bOutOfPark.load() == 0 && m_bPausedAck.load() != 0;
}

void CVendrelappDoc::EndPause(bool ownsPause) {
  if (m_nPauseDepth > 0 && --m_nPauseDepth == 0) m_gate.leave();
  if (!ownsPause || !IsThreadRunning()) return;
  const std::int32_t ack = m_bPausedAck.load();
  m_bPause.store(0);
  RingPark();
  // Wait until the thread has left the park, so that a running simulation
  // gets at least one iteration between two brackets.
  if (ack == 1) {
    while (m_bPausedAck.load() == 1) std::this_thread::yield();
  }
}

bool CVendrelappDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  StopThread();
  m_pAnimStream.reset();
  return StartThread();
}

bool CVendrelappDoc::OnOpenDocument(const std::string& path) {
  if (!IsThreadRunning()) return false;
  SetModifiedFlag(true);
  {
    // The shell opens into a fresh document whose thread has never been
    // released, so this bracket changes no flag and waits at most for the
    // thread's first poll; it keeps the load safe on any document.
    PauseScope hold(*this);
    m_lastRead = loadNetworkFile(path, m_network);
    m_nIteration.store(m_network.iteration, std::memory_order_relaxed);
  }
  SetModifiedFlag(false);
  return m_lastRead.opened();
}

bool CVendrelappDoc::OnSaveDocument(const std::string& path) {
  {
    PauseScope hold(*this);
    m_lastWrite = writeDumpFile(m_network, path);
  }
  if (m_lastWrite.ok) SetModifiedFlag(false);
  return m_lastWrite.ok;
}

ReadResult CVendrelappDoc::ApplyChanges(const std::string& path) {
  PauseScope hold(*this);
  return applyChangeFile(path, m_network);
}

bool CVendrelappDoc::SetAnimation(std::unique_ptr<std::ostream> stream, std::int32_t interval) {
  PauseScope hold(*this);
  m_pAnimStream.reset();  // closes the previous file before a new one is kept
  if (stream && stream->good()) m_pAnimStream = std::move(stream);
  // The frame test divides by the interval.
  m_nFrameInterval = std::clamp(interval, std::int32_t{1}, kMaxFrameInterval);
  return m_pAnimStream != nullptr;
}

WriteResult CVendrelappDoc::StartAnimation(const std::string& path, std::int32_t interval) {
  PauseScope hold(*this);
  SetAnimation(nullptr, interval);
  WriteResult result;
  result.path = path;
  // Frames go to a regular file only (files/output_target.h): never into a
  // device or pipe that happens to bear the name, nor over a read-only file.
  const OutputTarget target = outputTarget(path);
  if (!target.allowed()) {
    result.ok = false;
    result.systemError = target.refusal;
    return result;
  }
  errno = 0;
  auto stream = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
  if (!stream->is_open()) {
    result.ok = false;
    result.systemError = errno != 0 ? errno : EIO;
  }
  SetAnimation(std::move(stream), interval);
  return result;
}

CVendrelappDoc::RunFlags CVendrelappDoc::Flags() const {
  return RunFlags{m_bRun.load(), m_bPause.load(), m_bStepGate.load(), m_bPausedAck.load(),
                  m_bFinished.load()};
}

}  // namespace vendrel
