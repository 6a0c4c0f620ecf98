/*
 * Turns reader results into the tool's messages on standard error and its exit statuses.
 * loadNetwork refuses a name without a network extension as a usage error before anything is read.
 * Otherwise it hands the file to loadNetworkFile and passes the result to reportRead, which prints
 * every warning before the outcome.
 */
#include "cli/load_network.h"

#include <cstdio>

#include "cli/exit_codes.h"
#include "cli/out_of_memory.h"
#include "files/network_loader.h"

namespace vendrel::cli {

int usageError(const std::string& verb, const std::string& message) {
  std::fprintf(stderr, "vendrel %s: %s\nTry 'vendrel %s --help'.\n", verb.c_str(), message.c_str(),
               verb.c_str());
  return kExitUsage;
}

int reportRead(const ReadResult& result, const std::string& partialNote) {
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "vendrel: warning: %s\n", warning.c_str());
  }
  switch (result.status) {
    case ReadResult::Status::Complete:
      return kExitOk;
    case ReadResult::Status::OpenFailed:
      std::fprintf(stderr, "vendrel: %s\n", result.describe().c_str());
      return kExitFileError;
    case ReadResult::Status::Partial:
      std::fprintf(stderr, "vendrel: warning: %s (%s)\n", result.describe().c_str(), partialNote.c_str());
      return kExitPartial;
  }
  // Reached only for a status outside the three listed, which is treated as a file error.
  return kExitFileError;
}

LoadOutcome loadNetwork(const std::string& path, Network& network) {
  if (fileTypeOf(path) == FileType::Unknown) {
    std::fprintf(stderr,
                 "vendrel: %s: not a network file (expected a name ending in .inp or .dmp)\n"
                 "Try 'vendrel --help'.\n",
                 path.c_str());
    return {kExitUsage, false};
  }
  nowDoing("reading " + path);
  const int status = reportRead(loadNetworkFile(path, network), "reading stopped there; using what was read");
  // A partial read (kExitPartial) leaves the network usable; only kExitFileError makes it
  // unusable.
  return {status, status != kExitFileError};
}

}  // namespace vendrel::cli
