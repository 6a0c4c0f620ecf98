#pragma once
// The verbs of the `vendrel` tool. Each takes the arguments after the verb
// and returns the process exit status.

#include <span>
#include <string>

#include "cli/options.h"

namespace vendrel::cli {

struct Verb {
  const VerbSpec& spec;
  int (*run)(std::span<const std::string> args);
};

const VerbSpec& infoSpec();
int infoCommand(std::span<const std::string> args);

const VerbSpec& runSpec();
int runCommand(std::span<const std::string> args);

const VerbSpec& renderSpec();
int renderCommand(std::span<const std::string> args);

const VerbSpec& genSpec();
int genCommand(std::span<const std::string> args);

}  // namespace vendrel::cli
