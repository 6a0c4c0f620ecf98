/*
 * Implements the render verb. It parses its own options plus the shared picture rows, then checks
 * the command line and the picture target before loading. It loads one network, runs it the given
 * number of iterations and writes the picture. The exit status is the worse of the load's status
 * and the picture's.
 */
#include <cstdio>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "cli/load_network.h"
#include "cli/out_of_memory.h"
#include "cli/picture_output.h"
#include "files/output_target.h"

namespace vendrel::cli {

namespace {
constexpr OptionUsage kRenderOwnOptions[] = {
    {"--iterations", "-n", "N", "iterations to run before drawing (default 0)"},
    {"--help", "-h", "", "show this help"},
};
constexpr auto kRenderOptions = joinOptions(kRenderOwnOptions, kPictureOptions);
}  // namespace

const VerbUsage& renderUsage() {
  static const VerbUsage usage{"render", "FILE --png OUT.png",
                             "Load a network, optionally run it, and write a picture of it.", kRenderOptions};
  return usage;
}

int renderCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(renderUsage(), args, error);
  if (!parsed) return usageError("render", error);
  if (parsed->has("--help")) {
    std::fputs(verbHelp(renderUsage()).c_str(), stdout);
    return kExitOk;
  }
  if (parsed->positional.size() != 1) return usageError("render", "expected exactly one FILE");
  const auto picture = pictureRequest(*parsed, error);
  // The error is tested before the empty result, because pictureRequest returns nullopt both for a
  // bad value and for a missing --png.
  if (!error.empty()) return usageError("render", error);
  if (!picture) return usageError("render", "--png OUT.png is required");
  const auto iterations = iterationCount(*parsed, 0);
  if (!iterations) return usageError("render", std::string(kIterationCountProblem));
  const std::string& input = parsed->positional[0];
  // The check against the input is skipped for standard output, which names no file.
  if (!isStandardOutput(picture->path) && sameFile(picture->path, input)) {
    return usageError("render", "--png '" + picture->path + "' names the input file; it would be overwritten");
  }
  // Any nonzero status means the target cannot be written, and it is returned before the network
  // is loaded.
  if (const int status = checkPictureWritable(*picture)) return status;

  Network network(32.0, 32.0);
  const LoadOutcome loaded = loadNetwork(input, network);
  if (!loaded.usable) return loaded.exitStatus;
  nowDoing("running", true);
  // Each iteration first records the node count, so an out-of-memory report during iterate gives
  // the size the network had on entry.
  for (std::uint64_t done = 0; done < *iterations; ++done) {
    runningWith(network.nodeCount());
    network.iterate();
  }
  nowDoing("drawing the picture " + picture->path);
  // A picture on standard output leaves the tool's own line to standard error.
  std::FILE* const notes = isStandardOutput(picture->path) ? stderr : stdout;
  // worseStatus keeps a load problem that still left the network usable visible even when the
  // picture is written.
  return worseStatus(loaded.exitStatus, writePicture(network, *picture, notes));
}

}  // namespace vendrel::cli
