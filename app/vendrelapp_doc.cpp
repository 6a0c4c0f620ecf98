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

CVendrelappDoc::CVendrelappDoc(Options options) : m_simulation(std::move(options)) { StartThread(); }

CVendrelappDoc::~CVendrelappDoc() {
  StopThread();
  m_pAnimStream.reset();
  // m_network goes with the members, after the thread has been joined.
}

bool CVendrelappDoc::StartThread() {
  StopThread();
  m_pAnimStream.reset();
  m_strAnimPath.clear();
  m_bAnimBroken.store(false);
  {
    const std::lock_guard<std::mutex> lock(m_animFailureMutex);
    m_animFailure.reset();
  }
  m_nFrameInterval = kDefaultFrameInterval;
  return m_simulation.start([this] { RunIteration(); });
}

void CVendrelappDoc::RunIteration() {
  std::ostream* stream = m_pAnimStream.get();
  if (stream != nullptr && !m_bAnimBroken.load()) {
    errno = 0;
    writeFrameIfDue(*m_network, *stream, m_nFrameInterval);
    if (!stream->good()) {
      // Not iterated: a new animation started here writes this frame again.
      BreakAnimation(*stream, errno);
      return;
    }
  }
  m_network->iterate();
  m_nIteration.store(m_network->iteration, std::memory_order_relaxed);
}

void CVendrelappDoc::BreakAnimation(std::ostream& stream, int systemError) {
  m_bAnimBroken.store(true);
  // The file keeps what reached it; the interface lets the stream go later,
  // inside a pause bracket, since it reads the stream's pointer meanwhile.
  if (auto* file = dynamic_cast<std::ofstream*>(&stream)) file->close();
  // Before the record: once the interface sees the failure, the stop it
  // takes is there.
  m_simulation.stopAfterWork();
  const std::lock_guard<std::mutex> lock(m_animFailureMutex);
  m_animFailure = AnimationFailure{m_strAnimPath, m_network->iteration, systemError};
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
    ScriptInfo info;
    m_lastRead = loadNetworkFile(path, *m_network, info);
    m_description = std::move(info.description);
    m_names.swap(info.names);
    m_nIteration.store(m_network->iteration, std::memory_order_relaxed);
    m_nFileIteration = m_network->iteration;
    m_bChangedSinceFile = false;
  }
  SetModifiedFlag(false);
  return m_lastRead.opened();
}

bool CVendrelappDoc::OnSaveDocument(const std::string& path) {
  {
    PauseScope hold(*this);
    m_lastWrite = writeDumpFile(*m_network, path);
    if (m_lastWrite.ok) {
      m_nFileIteration = m_network->iteration;
      m_bChangedSinceFile = false;
    }
  }
  if (m_lastWrite.ok) SetModifiedFlag(false);
  return m_lastWrite.ok;
}

ScriptWriteResult CVendrelappDoc::OnSaveScript(const std::string& path) {
  ScriptWriteResult written;
  {
    PauseScope hold(*this);
    written = writeScriptFile(*m_network, path);
    m_lastWrite = written.written;
    if (m_lastWrite.ok) {
      m_nFileIteration = m_network->iteration;
      m_bChangedSinceFile = false;
    }
  }
  if (m_lastWrite.ok) SetModifiedFlag(false);
  return written;
}

std::vector<ScriptFinding> CVendrelappDoc::FindingsOfScript() {
  PauseScope hold(*this);
  return scriptFindings(*m_network);
}

ReadResult CVendrelappDoc::Revert() {
  auto network = std::make_unique<Network>(32.0, 32.0);
  ScriptInfo info;
  ReadResult read = loadNetworkFile(GetPathName(), *network, info);
  if (!read.opened()) return read;
  OnRunStop();
  {
    PauseScope hold(*this);
    m_network.swap(network);
    m_description = std::move(info.description);
    m_names.swap(info.names);
    m_nIteration.store(m_network->iteration, std::memory_order_relaxed);
    m_nFileIteration = m_network->iteration;
    m_bChangedSinceFile = false;
  }
  SetModifiedFlag(false);
  m_lastRead = read;
  return read;  // the old network goes now, outside the bracket
}

bool CVendrelappDoc::HasChangedSinceFile() const {
  return m_bChangedSinceFile || IterationCount() != m_nFileIteration;
}

void CVendrelappDoc::NoteEdited() {
  m_bChangedSinceFile = true;
  SetModifiedFlag();
  m_names.keepOnlyNodesOf(*m_network);
}

ReadResult CVendrelappDoc::ApplyChanges(const std::string& path) {
  ChangeTarget direct;
  return ApplyChanges(path, direct);
}

ReadResult CVendrelappDoc::ApplyChanges(const std::string& path, ChangeTarget& target) {
  PauseScope hold(*this);
  ReadResult applied = applyChangeFile(path, *m_network, target);
  if (applied.opened()) NoteEdited();
  return applied;
}

bool CVendrelappDoc::SetAnimation(std::unique_ptr<std::ostream> stream, std::int32_t interval) {
  PauseScope hold(*this);
  m_pAnimStream.reset();  // closes the previous file before a new one is kept
  m_strAnimPath.clear();
  m_bAnimBroken.store(false);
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
  if (SetAnimation(std::move(stream), interval)) m_strAnimPath = path;
  return result;
}

void CVendrelappDoc::StopAnimation() { SetAnimation(nullptr, m_nFrameInterval); }

std::optional<AnimationFailure> CVendrelappDoc::TakeAnimationFailure() {
  std::optional<AnimationFailure> failure;
  {
    const std::lock_guard<std::mutex> lock(m_animFailureMutex);
    failure.swap(m_animFailure);
  }
  if (!failure) return failure;
  m_simulation.takeWorkStop();
  // A new animation started since then is left alone.
  PauseScope hold(*this);
  if (m_bAnimBroken.load()) StopAnimation();
  return failure;
}

std::uint32_t CVendrelappDoc::RunFor(std::uint32_t count) {
  std::uint32_t end = 0;
  {
    // At an iteration boundary, so that the count is exact.
    PauseScope hold(*this);
    end = m_network->iteration + count;
    if (count == 0) return end;
    m_simulation.runFor(count);
    m_nRunForCount = count;
  }
  m_simulation.go();
  return end;
}

std::optional<std::uint32_t> CVendrelappDoc::TakeRunForEnd() {
  if (!m_simulation.takeRunForEnd()) return std::nullopt;
  return IterationCount();
}

}  // namespace vendrel
