// Two runs of the same network, in two processes, write the same bytes: the
// results depend on nothing but the network and its history (not on where
// the nodes happen to lie in memory, nor on anything else of the process or
// of the processor).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/trig_kernels.h"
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

// The golden networks run to the very dumps kept beside the golden tests
// whatever variant of the trigonometry runs, and with the C library on the
// path of a processor without FMA and AVX2 (whose sin, cos and atan2 differ
// from this processor's in the last bit now and then; the engine no longer
// uses them).
TEST_F(TwoRuns, EveryTrigVariantAndLibraryPathRunTheGoldenNetworksAlike) {
  std::vector<std::string> environments = {"GLIBC_TUNABLES=glibc.cpu.hwcaps=-FMA,-AVX2"};
  for (const TrigVariant variant : kTrigVariants) {
    if (processorRuns(variant)) environments.push_back(std::string("VENDREL_TRIG=") + nameOf(variant));
  }
  for (const char* family : {"crowd", "lattice", "mixed"}) {
    const test::ToolRun gen = tool(std::string("gen -f ") + family + " -n 150 -s 1");
    ASSERT_EQ(gen.status, 0) << gen.err;
    const std::string script = dir.write(std::string(family) + ".inp", gen.out);
    const std::string kept = test::readWholeFile(std::string(VENDREL_GOLDEN) + "/" + family + "-150.dmp");
    ASSERT_FALSE(kept.empty());
    for (const std::string& environment : environments) {
      const std::string dump = dir.file("run.dmp");
      const test::ToolRun r = tool("run -n 1000 --save " + dump + " " + script, environment);
      EXPECT_EQ(r.status, 0) << environment << "\n" << r.err;
      EXPECT_EQ(r.err, "") << environment;
      EXPECT_TRUE(test::readWholeFile(dump) == kept) << family << " with " << environment;
    }
  }
}

TEST_F(TwoRuns, AVariantThatCannotBeHadIsSaid) {
  const test::ToolRun r = tool("--version", "VENDREL_TRIG=avx1024");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("vendrel: warning: VENDREL_TRIG: 'avx1024' is not a variant"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vendrel
