#pragma once
// Runs the vendrel tool as a user would, capturing its status and output.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace vendrel::test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  // `environment`: settings for the tool's environment, as a shell takes
  // them before a command ("NAME=value ...").
  ToolRun tool(const std::string& args, const std::string& environment = "") {
    const std::string out = dir.file("stdout.txt");
    const std::string err = dir.file("stderr.txt");
    const std::string command =
        environment + (environment.empty() ? "" : " ") + std::string(VENDREL_TOOL) + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readWholeFile(out);
    run.err = readWholeFile(err);
    return run;
  }
  static std::string example(const std::string& name) { return std::string(VENDREL_EXAMPLES) + "/" + name; }

  TempDir dir;
};

}  // namespace vendrel::test
