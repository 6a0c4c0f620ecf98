#include "python/interrupt_watch.h"

#include <signal.h>

#include <atomic>

namespace vendrel::python {

namespace {

// A signal handler can reach only what is global. Installed and restored by
// the main thread alone, one watch at a time (a run started from a callback
// of another run shares the outer run's handler).
std::atomic<std::uint64_t> interruptCount{0};
struct sigaction handedOnTo {};
int watchesInstalled = 0;

void countAndHandOn(int signal) {
  interruptCount.fetch_add(1, std::memory_order_relaxed);
  if ((handedOnTo.sa_flags & SA_SIGINFO) != 0) {
    // Not how the interpreter installs its handler, but a program may have
    // put one of its own there.
    if (handedOnTo.sa_sigaction != nullptr) handedOnTo.sa_sigaction(signal, nullptr, nullptr);
  } else if (handedOnTo.sa_handler != SIG_DFL && handedOnTo.sa_handler != SIG_IGN) {
    handedOnTo.sa_handler(signal);
  }
}

bool handledByTheProgram(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

}  // namespace

InterruptWatch::InterruptWatch(bool mainThread) : seen_(interruptCount.load()) {
  if (!mainThread) return;
  if (watchesInstalled > 0) {
    ++watchesInstalled;
    installed_ = true;
    return;
  }
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) != 0 || !handledByTheProgram(current)) return;
  handedOnTo = current;
  struct sigaction ours {};
  ours.sa_handler = countAndHandOn;
  ours.sa_flags = current.sa_flags & ~SA_SIGINFO & ~SA_RESETHAND;
  sigemptyset(&ours.sa_mask);
  if (::sigaction(SIGINT, &ours, nullptr) != 0) return;
  ++watchesInstalled;
  installed_ = true;
}

InterruptWatch::~InterruptWatch() {
  if (!installed_) return;
  if (--watchesInstalled > 0) return;
  // Unless the program has put a handler of its own there meanwhile.
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler == countAndHandOn) {
    ::sigaction(SIGINT, &handedOnTo, nullptr);
  }
}

bool InterruptWatch::interrupted() const {
  return installed_ && interruptCount.load(std::memory_order_relaxed) != seen_;
}

void InterruptWatch::rearm() { seen_ = interruptCount.load(); }

}  // namespace vendrel::python
