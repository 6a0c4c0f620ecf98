// vendrel gen: writes a generated network as an input script to standard
// output.

#include <cstdio>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/file_checks.h"
#include "cli/load_network.h"
#include "files/network_generator.h"
#include "files/output_file.h"

namespace vendrel::cli {

namespace {
// --nodes and --seed are parsed as whole numbers and checked against their ranges below.
constexpr OptionUsage kGenOptions[] = {
    {"--family", "-f", "F", "lattice, crowd or mixed (required)"},
    {"--nodes", "-n", "N", "number of nodes, 0..100000000 (default 1000)"},
    {"--seed", "-s", "S", "seed of the pseudo-random choices, 0..2^64-1 (default 1)"},
    {"--help", "-h", "", "show this help"},
};

constexpr std::uint64_t kDefaultNodes = 1000;
// The inclusive upper limit for --nodes. 0 is accepted and asks for no nodes.
constexpr std::uint64_t kMaxNodes = 100000000;

// Appended after the option list when --help is given.
constexpr std::string_view kFamilies =
    "Families (spacing in plane units, every node of size 8):\n"
    "  lattice  logic loops on a square grid (spacing 16): linked chains of wires,\n"
    "           nots, deltas, crosses and gates that read the rows beside them\n"
    "  crowd    overlapping bodies (spacing 14): thrusters and pushers driven by\n"
    "           linked nots, linked pairs that pull and turn, loose bodies\n"
    "  mixed    every kind, about one node per 18 by 18, most ports unlinked;\n"
    "           fed creators, fusers and unfusers, constant sources; from about\n"
    "           10000 nodes on it gives up to about 1% fewer than N\n"
    "The same family, N and S always give the same script.\n";
}  // namespace

const VerbUsage& genUsage() {
  static const VerbUsage usage{"gen", "--family F",
                             "Write a generated network of N nodes as an input script to standard output.",
                             kGenOptions};
  return usage;
}

int genCommand(std::span<const std::string> args) {
  std::string error;
  const auto parsed = parseArgs(genUsage(), args, error);
  if (!parsed) return usageError("gen", error);
  // --help is honoured before any other check, so it works without --family.
  if (parsed->has("--help")) {
    std::fputs((verbHelp(genUsage()) + std::string(kFamilies)).c_str(), stdout);
    return kExitOk;
  }
  // gen takes no positional arguments; the first stray one is named in the error.
  if (!parsed->positional.empty()) return usageError("gen", "unexpected argument '" + parsed->positional[0] + "'");
  const auto familyName = parsed->value("--family");
  if (!familyName) return usageError("gen", "--family F is required (lattice, crowd or mixed)");
  const auto family = networkFamilyNamed(*familyName);
  // A name that networkFamilyNamed does not know is a usage error, not a file error.
  if (!family) return usageError("gen", "unknown family '" + *familyName + "' (lattice, crowd or mixed)");
  std::uint64_t nodes = kDefaultNodes;
  if (const auto text = parsed->value("--nodes")) {
    const auto n = parseWholeNumber(*text);
    // Parsing and the range check share one message, so "abc" and "200000000" both fail here with
    // the same text.
    if (!n || *n > kMaxNodes) return usageError("gen", "--nodes needs a whole number from 0 to 100000000");
    nodes = *n;
  }
  std::uint64_t seed = 1;
  if (const auto text = parsed->value("--seed")) {
    const auto s = parseWholeNumber(*text);
    // Every value parseWholeNumber accepts is a valid seed, so only malformed or too-large text
    // fails.
    if (!s) return usageError("gen", "--seed needs a whole number from 0 to 18446744073709551615");
    seed = *s;
  }

  // Every option has been checked by this point, so nothing is written for a bad command line.
  const std::unique_ptr<OutputFile> out = openStandardOutput();
  const std::uint64_t made = writeGeneratedNetwork(*family, nodes, seed, out->stream());
  const WriteResult written = out->close();
  // A failed write returns at once, and the short-count notice is then not printed.
  if (!written.ok) {
    std::fprintf(stderr, "vendrel gen: %s\n", written.describe().c_str());
    return kExitFileError;
  }
  // Fewer nodes than asked is only a notice, and the exit status stays 0. For example, a large
  // mixed network may come out slightly short.
  if (made < nodes) {
    std::fprintf(stderr,
                 "vendrel gen: %llu nodes written of the %llu asked for (a mixed network leaves a site empty in "
                 "front of each creator, and large ones run out of sites)\n",
                 static_cast<unsigned long long>(made), static_cast<unsigned long long>(nodes));
  }
  return kExitOk;
}

}  // namespace vendrel::cli
