// vendrel: the command-line tool. Loads, runs and inspects node networks
// without a window.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/out_of_memory.h"
#include "engine/trig_variant.h"

namespace {

using vendrel::cli::Verb;

const std::vector<Verb>& verbs() {
  static const std::vector<Verb> table = {
      {vendrel::cli::infoUsage(), vendrel::cli::infoCommand},
      {vendrel::cli::runUsage(), vendrel::cli::runCommand},
      {vendrel::cli::renderUsage(), vendrel::cli::renderCommand},
      {vendrel::cli::genUsage(), vendrel::cli::genCommand},
      {vendrel::cli::convertUsage(), vendrel::cli::convertCommand},
  };
  return table;
}

void printHelp(std::FILE* out) {
  std::fputs("Usage: vendrel VERB [arguments]\n\n"
            "Works with node networks: input scripts (.inp) and dumps (.dmp).\n"
            "Exit status: 0 success, 1 a file could not be opened, read or written\n"
            "(standard output included) or memory ran out, 2 usage error, 3 a file\n"
            "was read only in part (what was read is used). Warnings (what a script\n"
            "cannot hold, links dropped while reading) leave the status as it is.\n\n"
            "Verbs:\n", out);
  for (const Verb& verb : verbs()) std::fprintf(out, "\n%s", vendrel::cli::verbHelp(verb.usage).c_str());
  std::fputs("\nGeneral options:\n    --help       show this help\n    --version    show the version\n", out);
}

// Output written to standard output but lost (a full disk, a closed
// device) makes the command fail, however well it went otherwise.
int checkStandardOutput(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0) return status;
  const int error = errno;
  std::fprintf(stderr, "vendrel: standard output: %s\n",
               !flushed && error != 0 ? std::strerror(error) : "could not be written");
  return vendrel::cli::worseStatus(status, vendrel::cli::kExitFileError);
}

int runVerb(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    printHelp(args.empty() ? stderr : stdout);
    return args.empty() ? vendrel::cli::kExitUsage : vendrel::cli::kExitOk;
  }
  if (args[0] == "--version") {
    std::puts("vendrel 1.0 (build 6)");
    return vendrel::cli::kExitOk;
  }
  for (const Verb& verb : verbs()) {
    if (args[0] == verb.usage.name) return verb.run(std::span<const std::string>(args).subspan(1));
  }
  std::fprintf(stderr, "vendrel: unknown verb '%s'\nTry 'vendrel --help'.\n", args[0].c_str());
  return vendrel::cli::kExitUsage;
}

// A variant of the trigonometry forced but not to be had (VENDREL_TRIG): the
// results are the same bits, but a comparison of variants would compare
// nothing, so it is said.
void reportTrigChoice() {
  const vendrel::TrigChoice& choice = vendrel::trigChoice();
  if (!choice.problem.empty()) std::fprintf(stderr, "vendrel: warning: VENDREL_TRIG: %s\n", choice.problem.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  vendrel::cli::installOutOfMemoryReport();
  reportTrigChoice();
  return checkStandardOutput(runVerb(std::vector<std::string>(argv + 1, argv + argc)));
}
