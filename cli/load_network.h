#pragma once
// Loading the network a verb works on, with the tool's messages and exit
// statuses.

#include <optional>
#include <string>

#include "engine/network.h"
#include "files/read_result.h"

namespace vendrel::cli {

struct LoadOutcome {
  int exitStatus = 0;   // kExitOk, kExitFileError, kExitUsage or kExitPartial
  bool usable = false;  // the network may be used (complete or partial read)
};

// Prints what a reader reported: its warnings, and why it stopped if it did
// (a partial read ends with `partialNote`). Returns kExitOk, kExitFileError
// (not opened) or kExitPartial.
int reportRead(const ReadResult& result, const std::string& partialNote);

// Reads `path` by its extension into `network`, printing problems to
// standard error as "file:line: ..." or "file: reason".
LoadOutcome loadNetwork(const std::string& path, Network& network);

// Prints "vendrel <verb>: <message>" and the --help hint; returns kExitUsage.
int usageError(const std::string& verb, const std::string& message);

}  // namespace vendrel::cli
