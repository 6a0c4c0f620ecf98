#include <chrono>
#include <cstdio>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/load_network.h"
#include "cli/network_summary.h"
#include "cli/progress_line.h"

namespace vendrel::cli {

namespace {
constexpr OptionSpec kRunOptions[] = {
    {"--iterations", "-n", "N", "iterations to run (default 1000)"},
    {"--progress", "", "", "show a live progress line on a terminal"},
    {"--help", "-h", "", "show this help"},
};

constexpr long long kDefaultIterations = 1000;

void printRunSummary(const Network& network, std::uint64_t iterations, double seconds) {
  const NetworkSummary s = summarize(network);
  const double rate = seconds > 0 ? static_cast<double>(iterations) / seconds : 0.0;
  std::printf("iterations %llu, nodes %zu, links %zu, non-zero signals %zu, %.3f s, %.1f iterations/s\n",
              static_cast<unsigned long long>(iterations), s.nodes, s.links, s.nonZeroSignals, seconds, rate);
}
}  // namespace

const VerbSpec& runSpec() {
  static const VerbSpec spec{"run", "FILE", "Load a network and run it without a window.", kRunOptions};
  return spec;
}

int runCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(runSpec(), args, error);
  if (!parsed) return usageError("run", error);
  if (parsed->has("--help")) {
    std::fputs(verbHelp(runSpec()).c_str(), stdout);
    return kExitOk;
  }
  if (parsed->positional.size() != 1) return usageError("run", "expected exactly one FILE");
  long long iterations = kDefaultIterations;
  if (const auto text = parsed->value("--iterations")) {
    const auto n = parseInteger(*text);
    if (!n || *n < 0) return usageError("run", "-n needs a whole number of iterations, 0 or more");
    iterations = *n;
  }

  Network network(32.0, 32.0);
  const LoadOutcome loaded = loadNetwork(parsed->positional[0], network);
  if (!loaded.usable) return loaded.exitStatus;

  const auto total = static_cast<std::uint64_t>(iterations);
  ProgressLine progress(parsed->has("--progress"), total);
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t done = 0; done < total; ++done) {
    progress.update(done);
    network.iterate();
  }
  progress.finish(total);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printRunSummary(network, total, seconds);
  return loaded.exitStatus;
}

}  // namespace vendrel::cli
