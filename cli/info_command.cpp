/*
 * Implements the info verb. It parses the options, loads the one FILE named and prints the path
 * followed by the network summary. A partial read still prints the summary and exits with
 * kExitPartial. Only an unusable load returns before anything is printed.
 */
#include <cstdio>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/load_network.h"
#include "cli/network_summary.h"

namespace vendrel::cli {

namespace {
constexpr OptionUsage kInfoOptions[] = {
    {"--help", "-h", "", "show this help"},
};
}  // namespace

const VerbUsage& infoUsage() {
  static const VerbUsage usage{"info", "FILE", "Load a network (.inp or .dmp) and summarise it.", kInfoOptions};
  return usage;
}

int infoCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(infoUsage(), args, error);
  if (!parsed) return usageError("info", error);
  if (parsed->has("--help")) {
    std::fputs(verbHelp(infoUsage()).c_str(), stdout);
    return kExitOk;
  }
  // FILE is required, and a second file is refused.
  if (parsed->positional.size() != 1) return usageError("info", "expected exactly one FILE");

  const std::string& path = parsed->positional[0];
  Network network(32.0, 32.0);
  const LoadOutcome loaded = loadNetwork(path, network);
  if (!loaded.usable) return loaded.exitStatus;
  std::printf("file:    %s\n%s", path.c_str(), describeSummary(summarize(network)).c_str());
  return loaded.exitStatus;
}

}  // namespace vendrel::cli
