// Two runs of the same network, in two processes, write the same bytes: the
// results depend on nothing but the network and its history (not on where
// the nodes happen to lie in memory, nor on anything else of the process).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_fixture.h"

namespace vendrel {
namespace {

class TwoRuns : public test::Cli {
 protected:
  // Runs `input` and returns its animation file and final dump.
  std::pair<std::string, std::string> outputsOf(const std::string& input, const std::string& tag) {
    const std::string anim = dir.file(tag + ".anm");
    const std::string dump = dir.file(tag + ".dmp");
    const test::ToolRun r = tool("run -n 400 --every 7 --anim " + anim + " --save " + dump + " " + input);
    EXPECT_EQ(r.status, 0) << input << "\n" << r.err;
    return {test::readWholeFile(anim), test::readWholeFile(dump)};
  }
};

// Every kind crowded together, partly linked, some lit: builds, cuts, turns.
std::string busyScript() {
  const char* const kinds[] = {"store",   "ins",    "wire",    "not",     "thrust",   "fuse",  "rfuse",
                               "lfuse",   "toggle", "delta",   "ndelta",  "detect",   "or",    "runfuse",
                               "lunfuse", "cross",  "keypress", "pulse",  "rslide",   "lslide", "creator",
                               "maj",     "notnot", "push",    "equal"};
  std::uint32_t state = 7;
  const auto next = [&state](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  std::string script;
  for (std::uint32_t i = 0; i < 60; ++i) {
    script += "node n" + std::to_string(i) + " " + kinds[i % 25] + " " + std::to_string(next(120)) + " " +
              std::to_string(next(120)) + " " + std::to_string(next(628) / 100.0) + " 8\n";
  }
  for (int i = 0; i < 40; ++i) script += "connect n" + std::to_string(next(60)) + " n" + std::to_string(next(60)) + "\n";
  for (int i = 0; i < 20; ++i) script += "setnum n" + std::to_string(next(60)) + " " + std::to_string(next(9)) + "\n";
  return script;
}

TEST_F(TwoRuns, WriteTheSameDumpsAndAnimationFiles) {
  std::vector<std::string> inputs = {dir.write("busy.inp", busyScript())};
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    if (entry.path().extension() == ".inp") inputs.push_back(entry.path().string());
  }
  for (const std::string& input : inputs) {
    const auto first = outputsOf(input, "first");
    const auto second = outputsOf(input, "second");
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first) << input << ": animation files differ";
    EXPECT_EQ(first.second, second.second) << input << ": dumps differ";
  }
}

}  // namespace
}  // namespace vendrel
