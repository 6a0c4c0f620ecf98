#include <cstdio>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/load_network.h"
#include "cli/picture_output.h"

namespace vendrel::cli {

namespace {
constexpr OptionSpec kRenderOwnOptions[] = {
    {"--iterations", "-n", "N", "iterations to run before drawing (default 0)"},
    {"--help", "-h", "", "show this help"},
};
constexpr auto kRenderOptions = joinOptions(kRenderOwnOptions, kPictureOptions);
}  // namespace

const VerbSpec& renderSpec() {
  static const VerbSpec spec{"render", "FILE --png OUT.png",
                             "Load a network, optionally run it, and write a picture of it.", kRenderOptions};
  return spec;
}

int renderCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(renderSpec(), args, error);
  if (!parsed) return usageError("render", error);
  if (parsed->has("--help")) {
    std::fputs(verbHelp(renderSpec()).c_str(), stdout);
    return kExitOk;
  }
  if (parsed->positional.size() != 1) return usageError("render", "expected exactly one FILE");
  const auto picture = pictureRequest(*parsed, error);
  if (!error.empty()) return usageError("render", error);
  if (!picture) return usageError("render", "--png OUT.png is required");
  long long iterations = 0;
  if (const auto text = parsed->value("--iterations")) {
    const auto n = parseInteger(*text);
    if (!n || *n < 0) return usageError("render", "-n needs a whole number of iterations, 0 or more");
    iterations = *n;
  }

  Network network(32.0, 32.0);
  const LoadOutcome loaded = loadNetwork(parsed->positional[0], network);
  if (!loaded.usable) return loaded.exitStatus;
  for (long long done = 0; done < iterations; ++done) network.iterate();
  const int written = writePicture(network, *picture);
  return written != kExitOk ? written : loaded.exitStatus;
}

}  // namespace vendrel::cli
