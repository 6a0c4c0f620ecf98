#pragma once
// Names of temporary files that must not outlive the process. While one is
// registered, SIGINT, SIGTERM and SIGHUP (when nothing else handles them)
// first remove every registered file, then end the process as the signal
// would have; a program that gives up for lack of memory calls
// removeTemporaryFiles() before it exits.
//
// The registry is process-wide by nature: a signal handler can reach nothing
// else. Its table is fixed in size and lock-free, so that the handler only
// reads it and calls unlink().

#include <string>

namespace vendrel {

class TemporaryName {
 public:
  explicit TemporaryName(std::string path);
  // Forgets the name (the file itself is left alone).
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int slot_ = -1;  // -1: not registered (the table was full or the name too long)
};

// Removes every registered file. Async-signal-safe.
void removeTemporaryFiles() noexcept;

}  // namespace vendrel
