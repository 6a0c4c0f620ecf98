#pragma once
// Output targets of every kind a save may meet, made in a folder of a test:
// those that may be written (a new name, a file, links to either, a long
// name) and those that must be refused (devices, pipes, sockets, folders,
// read-only files, names too long), with a check that each was treated by
// its rule and that nothing else appeared beside them.

#include <string>
#include <vector>

namespace vendrel::test {

struct UnusualTarget {
  std::string what;     // "a pipe", for messages
  std::string name;     // what the output is told to write to
  std::string written;  // the file that must hold the output afterwards; empty: refused
  std::string said;     // refused: what the message says about it
  int kind = 0;         // for the check
};

// Makes the targets in `folder` (created). Kinds that cannot be made here
// are left out, and `leftOut` says which and why (device nodes need root).
std::vector<UnusualTarget> makeUnusualTargets(const std::string& folder, std::vector<std::string>& leftOut);

// Empty when the target was treated by its rule: a refused one is just as it
// was made, an allowed one holds a regular file (not empty unless
// `mayBeEmpty`) where `written` says, and a link stays a link. Otherwise
// what is wrong.
std::string checkUnusualTarget(const UnusualTarget& target, bool mayBeEmpty = false);

// Empty when `folder` holds only the targets and the files written for them
// (no temporary file left behind); otherwise the names of the others.
std::string strayFiles(const std::string& folder, const std::vector<UnusualTarget>& targets);

}  // namespace vendrel::test
