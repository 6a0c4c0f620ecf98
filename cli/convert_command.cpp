// vendrel convert: reads a network from an input script or a dump and writes
// it as the other (or the same) format, as the desktop program's Save As
// does.

#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "cli/load_network.h"
#include "cli/network_output.h"
#include "files/network_loader.h"
#include "files/output_target.h"

namespace vendrel::cli {

namespace {
// parseArgs refuses any option not in this table, and --as must be given a value.
constexpr OptionUsage kConvertOptions[] = {
    {"--as", "", "inp|dmp", "the format of OUT, for - (standard output) or a name ending otherwise"},
    {"--help", "-h", "", "show this help"},
};

constexpr std::string_view kConvertNotes =
    "OUT's name says what to write: .inp an input script, .dmp a dump (in any case).\n"
    "A dump keeps everything, its reals to six significant digits. A script keeps\n"
    "nodes, links and front values exactly, and what it cannot hold (velocities,\n"
    "spin, side signals, links whose ports do not face each other, ...) is named\n"
    "in warnings on standard error; they do not change the exit status.\n"
    "OUT is replaced only once complete, and may not name IN.\n";

using UsageProblem = std::optional<std::string>;

// The format OUT is written in: --as, else its name's.
UsageProblem outputFormat(const ParsedArgs& args, const std::string& out, FileType& format) {
  // Standard output has no name to judge by, so it starts as Unknown and needs --as. For a file,
  // the name sets the format: "out.dmp" gives Dump.
  format = isStandardOutput(out) ? FileType::Unknown : fileTypeOf(out);
  const auto as = args.value("--as");
  if (!as) {
    if (format != FileType::Unknown) return std::nullopt;
    if (isStandardOutput(out)) return "- (standard output) needs --as inp|dmp to say which format to write";
    return "'" + out + "' does not say which format to write: name it .inp or .dmp, or give --as inp|dmp";
  }
  // Any --as text other than inp or dmp maps to Unknown, which is refused on the next line.
  const FileType asked = *as == "inp" ? FileType::Input : *as == "dmp" ? FileType::Dump : FileType::Unknown;
  if (asked == FileType::Unknown) return "--as takes inp or dmp, not '" + *as + "'";
  // --as may repeat what the name says but may not contradict it. "x.inp" with --as dmp is
  // refused, while a name with neither extension takes the format from --as.
  if (format != FileType::Unknown && format != asked) return "--as " + *as + " contradicts the name '" + out + "'";
  format = asked;
  return std::nullopt;
}

UsageProblem planConvert(const ParsedArgs& args, FileType& format) {
  // Both IN and OUT are required, and a third argument is refused too.
  if (args.positional.size() != 2) return "expected IN and OUT";
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  // The input format is judged by name only, before any file is opened.
  if (fileTypeOf(in) == FileType::Unknown) {
    return "'" + in + "' is not a network file (expected a name ending in .inp or .dmp)";
  }
  if (UsageProblem problem = outputFormat(args, out, format)) return problem;
  // Standard output is skipped here because "-" names no file that could be the input.
  if (!isStandardOutput(out) && sameFile(out, in)) return "'" + out + "' names the input file; it would be overwritten";
  return std::nullopt;
}
}  // namespace

// Built once, on the first call. The reference stays valid for the rest of the program, and Verb
// keeps it.
const VerbUsage& convertUsage() {
  static const VerbUsage usage{"convert", "IN OUT",
                               "Write a network (.inp or .dmp) as an input script or a dump, by OUT's name.",
                               kConvertOptions};
  return usage;
}

int convertCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(convertUsage(), args, error);
  if (!parsed) return usageError("convert", error);
  // Parse errors come first. After that, --help wins over every other check and prints the notes
  // after the option list.
  if (parsed->has("--help")) {
    std::fputs((verbHelp(convertUsage()) + std::string(kConvertNotes)).c_str(), stdout);
    return kExitOk;
  }
  FileType format = FileType::Unknown;
  if (const UsageProblem problem = planConvert(*parsed, format)) return usageError("convert", *problem);
  const std::string& out = parsed->positional[1];
  // OUT is checked before loading, so a refused output fails without reading IN.
  if (const int status = checkOutput(out)) return status;

  Network network(32.0, 32.0);
  const LoadOutcome loaded = loadNetwork(parsed->positional[0], network);
  // A partial load is still converted; only an unusable one stops here.
  if (!loaded.usable) return loaded.exitStatus;
  // format is Input or Dump at this point, because planConvert refuses Unknown.
  const int written = format == FileType::Input ? saveScript(network, out) : saveDump(network, out);
  // A partial read outranks a successful write, so the exit status is 3; a failed write gives 1.
  return worseStatus(loaded.exitStatus, written);
}

}  // namespace vendrel::cli
