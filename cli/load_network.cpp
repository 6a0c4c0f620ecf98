#include "cli/load_network.h"

#include <cstdio>

#include "cli/exit_codes.h"
#include "files/network_loader.h"

namespace vendrel::cli {

int usageError(const std::string& verb, const std::string& message) {
  std::fprintf(stderr, "vendrel %s: %s\nTry 'vendrel %s --help'.\n", verb.c_str(), message.c_str(),
               verb.c_str());
  return kExitUsage;
}

LoadOutcome loadNetwork(const std::string& path, Network& network) {
  if (fileTypeOf(path) == FileType::Unknown) {
    std::fprintf(stderr, "vendrel: %s: not a network file (expected a name ending in .inp or .dmp)\n",
                 path.c_str());
    return {kExitUsage, false};
  }
  const ReadResult result = loadNetworkFile(path, network);
  for (const std::string& warning : result.warnings) {
    std::fprintf(stderr, "vendrel: warning: %s\n", warning.c_str());
  }
  switch (result.status) {
    case ReadResult::Status::Complete:
      return {kExitOk, true};
    case ReadResult::Status::OpenFailed:
      std::fprintf(stderr, "vendrel: %s\n", result.describe().c_str());
      return {kExitFileError, false};
    case ReadResult::Status::Partial:
      std::fprintf(stderr, "vendrel: warning: %s (reading stopped there; using what was read)\n",
                   result.describe().c_str());
      return {kExitPartial, true};
  }
  return {kExitFileError, false};
}

}  // namespace vendrel::cli
