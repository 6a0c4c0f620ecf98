#pragma once
// What a reader tells a caller that asks: whether the file was opened, whether
// it was read to its end, and if not, where and why reading stopped. Readers
// build the same network whether or not anybody looks at this.

#include <cstddef>
#include <string>
#include <vector>

namespace vendrel {

// The reason given when a path names a pipe, a device or a socket: readers
// read regular files only.
inline constexpr int kNotARegularFile = -1;

struct ReadResult {
  enum class Status { Complete, Partial, OpenFailed };

  Status status = Status::Complete;
  std::string path;
  int systemError = 0;       // errno, or kNotARegularFile, for OpenFailed
  std::size_t line = 0;      // 1-based line of the offending item, for Partial
  std::string problem;       // "expected ..., found ...", for Partial
  std::vector<std::string> warnings;  // things dropped or repaired on the way

  bool complete() const { return status == Status::Complete; }
  bool opened() const { return status != Status::OpenFailed; }

  // One line for a user: "path: reason" or "path:line: problem".
  std::string describe() const;
};

}  // namespace vendrel
