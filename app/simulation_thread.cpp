#include "app/simulation_thread.h"

#include <algorithm>
#include <utility>

namespace vendrel {

SimulationThread::SimulationThread() : SimulationThread(Options{}) {}

SimulationThread::SimulationThread(Options options) : options_(std::move(options)) {}

SimulationThread::~SimulationThread() { stop(); }

bool SimulationThread::start(std::function<void()> work) {
  stop();
  m_bRun.store(1);
  m_bPause.store(1);
  m_bStepGate.store(1);
  m_bPausedAck.store(0);
  m_bFinished.store(0);
  m_bOutOfPark.store(0);
  runFor_.cancel();
  workStop_.store(0);
  work_ = std::move(work);
  error_.clear();

  // A thread that never runs would leave stop and beginPause waiting for it;
  // the failure is kept so that the document can refuse to open.
  auto body = [this] { SimulationThreadProc(); };
  try {
    m_hThread = options_.startThread ? options_.startThread(body) : std::thread(body);
  } catch (const std::system_error& e) {
    error_ = e.code();
    return false;
  }
  if (!m_hThread.joinable()) {
    error_ = std::make_error_code(std::errc::resource_unavailable_try_again);
    return false;
  }
  return true;
}

void SimulationThread::stop() {
  if (!m_hThread.joinable()) return;
  m_bRun.store(0);
  m_bPause.store(0);  // releases a parked thread, which then ends at once
  ringPark();
  // join() returns after the thread's last act, storing m_bFinished.
  m_hThread.join();
}

void SimulationThread::SimulationThreadProc() {
  while (m_bRun.load() != 0) {
    park();
    if (m_bRun.load() == 0) break;  // released only to end
    m_bStepGate.store(1);
    if (options_.leavingPark) options_.leavingPark();
    m_bPausedAck.store(0);
    gate_.enterToIterate();
    work_();
    runFor_.worked();
    // After the work, which publishes what it did: the next one ends a whole
    // period after this one could be seen.
    // Without a limit the clock is not read.
    speedLimit_.iterated(speedLimit_.limited() ? SpeedLimit::Clock::now() : SpeedLimit::Clock::time_point{});
    gate_.leave();
    m_bOutOfPark.store(0);
  }
  m_bFinished.store(1);
}

void SimulationThread::park() {
  for (;;) {
    while (heldInPark()) {
      m_bPausedAck.store(1);
      ringParked();
      idleInPark();
    }
    // Announce the departure, then look again: a beginPause that read
    // m_bOutOfPark 0 before this store has set the pause and seen the gate
    // closed, and this re-check is bound to see both.
    m_bOutOfPark.store(1);
    if (!heldInPark()) return;
    m_bOutOfPark.store(0);
  }
}

bool SimulationThread::heldInPark() const {
  if (m_bStepGate.load() == 0 || m_bRun.load() == 0) return false;
  return m_bPause.load() != 0 || holdsItself();
}

bool SimulationThread::holdsItself() const {
  if (heldByRun()) return true;
  // Without a limit the clock is not read at all.
  return speedLimit_.limited() && speedLimit_.heldUntil(SpeedLimit::Clock::now()).has_value();
}

void SimulationThread::idleInPark() {
  if (options_.parkPoll.count() <= 0) {
    std::this_thread::yield();
    return;
  }
  // A thread held by the speed limit wakes when its work is due.
  const SpeedLimit::Clock::time_point now = SpeedLimit::Clock::now();
  SpeedLimit::Clock::time_point wake = now + options_.parkPoll;
  if (const auto due = speedLimit_.heldUntil(now)) wake = std::min(wake, *due);
  // The flags are tested under the mutex that ringPark takes after its
  // store, so a release is either seen here or rings after the wait began.
  std::unique_lock<std::mutex> lock(parkMutex_);
  parkBell_.wait_until(lock, wake, [this] { return !heldInPark(); });
}

void SimulationThread::ringPark() {
  { const std::lock_guard<std::mutex> lock(parkMutex_); }
  parkBell_.notify_all();
}

void SimulationThread::ringParked() {
  if (options_.parkPoll.count() <= 0) return;  // beginPause spins then
  { const std::lock_guard<std::mutex> lock(parkMutex_); }
  parkedBell_.notify_all();
}

bool SimulationThread::beginPause() {
  // Readers on other threads take their turns at the gate whether or not
  // the thread runs; an inner bracket is already in.
  if (pauseDepth_++ > 0) return false;
  const bool owns = parkThread();
  gate_.enter();
  return owns;
}

bool SimulationThread::parkThread() {
  if (!running()) return false;  // no work to wait for
  bool owns = false;
  if (m_bPause.load() == 0) {
    m_bPause.store(1);
    owns = true;
  }
  if (options_.parkPoll.count() <= 0) {
    while (!parkedFresh()) std::this_thread::yield();
    return owns;
  }
  // The thread may be in the middle of its work: sleep until it rings from
  // the park. The test runs under the mutex the ring takes after the
  // acknowledgement's store, so that store is either seen or rings later.
  std::unique_lock<std::mutex> lock(parkMutex_);
  while (!parkedBell_.wait_for(lock, options_.parkPoll, [this] { return parkedFresh(); })) {
  }
  return owns;
}

bool SimulationThread::parkedFresh() const {
  // The order of the three reads is what makes the acknowledgement fresh;
  // see the design notes in the header.
  return m_bStepGate.load() != 0 && m_bOutOfPark.load() == 0 && m_bPausedAck.load() != 0;
}

void SimulationThread::endPause(bool ownsPause) {
  if (pauseDepth_ > 0 && --pauseDepth_ == 0) gate_.leave();
  if (!ownsPause || !running()) return;
  const std::int32_t ack = m_bPausedAck.load();
  m_bPause.store(0);
  ringPark();
  // Wait until the thread has left the park, so that a running simulation
  // gets at least one iteration between two brackets; unless it holds
  // itself there. A Run For's end is only ever reached after a work, so a
  // thread not yet there leaves. Under a speed limit it may wait up to a
  // period, which the interface does not.
  if (ack == 1 && !speedLimit_.limited()) {
    while (m_bPausedAck.load() == 1 && !heldByRun()) std::this_thread::yield();
  }
}

void SimulationThread::setSpeedLimit(std::int32_t perSecond) {
  speedLimit_.set(perSecond);
  ringPark();  // a thread waiting for its work looks again
}

void SimulationThread::runFor(std::uint32_t count) {
  if (count == 0) return;
  runFor_.start(count);
}

bool SimulationThread::takeRunForEnd() {
  if (!runFor_.reached()) return false;
  m_bPause.store(1);  // the thread holds itself meanwhile, so no work slips in
  runFor_.cancel();
  return true;
}

bool SimulationThread::takeWorkStop() {
  if (workStop_.load() == 0) return false;
  m_bPause.store(1);  // before the latch goes, so that no work slips in between
  runFor_.cancel();
  workStop_.store(0);
  return true;
}

SimulationThread::Flags SimulationThread::flags() const {
  return Flags{m_bRun.load(), m_bPause.load(), m_bStepGate.load(), m_bPausedAck.load(), m_bFinished.load()};
}

}  // namespace vendrel
