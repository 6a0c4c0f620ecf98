#pragma once
// The verbs of the `vendrel` tool. Each takes the arguments after the verb
// and returns the process exit status.

#include <span>
#include <string>

#include "cli/options.h"

namespace vendrel::cli {

struct Verb {
  const VerbUsage& usage;
  int (*run)(std::span<const std::string> args);
};

const VerbUsage& infoUsage();
int infoCommand(std::span<const std::string> args);

const VerbUsage& runUsage();
int runCommand(std::span<const std::string> args);

const VerbUsage& renderUsage();
int renderCommand(std::span<const std::string> args);

const VerbUsage& genUsage();
int genCommand(std::span<const std::string> args);

const VerbUsage& convertUsage();
int convertCommand(std::span<const std::string> args);

}  // namespace vendrel::cli
