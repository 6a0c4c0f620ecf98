#include "files/temporary_names.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

namespace vendrel {

namespace {

constexpr int kSlots = 32;
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

enum SlotState : int { kFree, kBusy, kNamed };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};

Slot registeredNames[kSlots];

void removeAndRaise(int signal) {
  removeTemporaryFiles();
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // delivered when the handler returns: the process ends as it would have
}

// Takes over the signals that would end the process without a word, and
// leaves alone those the program handles (or ignores) itself.
void takeOverEndingSignals() {
  for (const int signal : kHandledSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction ours {};
    ours.sa_handler = removeAndRaise;
    sigemptyset(&ours.sa_mask);
    ::sigaction(signal, &ours, nullptr);
  }
}

}  // namespace

TemporaryName::TemporaryName(std::string path) : path_(std::move(path)) {
  static std::once_flag installed;
  std::call_once(installed, takeOverEndingSignals);
  if (path_.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!registeredNames[i].state.compare_exchange_strong(expected, kBusy)) continue;
    std::memcpy(registeredNames[i].path, path_.c_str(), path_.size() + 1);
    registeredNames[i].state.store(kNamed);
    slot_ = i;
    return;
  }
}

TemporaryName::~TemporaryName() {
  if (slot_ >= 0) registeredNames[slot_].state.store(kFree);
}

void removeTemporaryFiles() noexcept {
  for (Slot& slot : registeredNames) {
    if (slot.state.load() == kNamed) ::unlink(slot.path);
  }
}

}  // namespace vendrel
