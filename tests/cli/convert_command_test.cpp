// vendrel convert end to end: scripts to dumps and back, the warnings, the
// outputs it may write and the exit status of every kind of problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/behaviours.h"
#include "files/network_loader.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/build_network.h"
#include "tests/support/unusual_targets.h"

namespace vendrel {
namespace {

using test::nodesInWalkOrder;

class ConvertCommand : public test::Cli {
 protected:
  // Converts and expects success without a word said.
  void convertQuietly(const std::string& in, const std::string& out) {
    const test::ToolRun r = tool("convert " + in + " " + out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err + r.out, "") << in << " to " << out;
  }
};

std::vector<std::string> examples(const std::string& extension) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(VENDREL_EXAMPLES)) {
    if (entry.path().extension() == extension) found.push_back(entry.path().string());
  }
  return found;
}

// A real as a dump keeps it: six digits of its single-precision value.
bool sameToSixDigits(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::fmax(1.0, std::fabs(a)); }

// Every example as a dump and back as a script is the network it was: the
// same kinds, links and front values, centres and headings to six digits.
TEST_F(ConvertCommand, EveryExampleGoesToADumpAndBack) {
  for (const std::string& example : examples(".inp")) {
    SCOPED_TRACE(example);
    convertQuietly(example, dir.file("net.dmp"));
    convertQuietly(dir.file("net.dmp"), dir.file("back.inp"));
    Network before;
    Network after;
    ASSERT_TRUE(loadNetworkFile(example, before).complete());
    ASSERT_TRUE(loadNetworkFile(dir.file("back.inp"), after).complete());
    const auto was = nodesInWalkOrder(before);
    const auto is = nodesInWalkOrder(after);
    ASSERT_EQ(is.size(), was.size());
    const auto indexOf = [](const std::vector<Node*>& all, const Node* n) {
      return n == nullptr ? -1 : static_cast<int>(std::find(all.begin(), all.end(), n) - all.begin());
    };
    for (std::size_t i = 0; i < was.size(); ++i) {
      EXPECT_EQ(is[i]->kind, was[i]->kind);
      EXPECT_EQ(is[i]->nextSignal[0], computesFront(was[i]->kind) ? 0 : was[i]->nextSignal[0]) << i;
      EXPECT_TRUE(sameToSixDigits(is[i]->x, was[i]->x) && sameToSixDigits(is[i]->y, was[i]->y)) << i;
      EXPECT_TRUE(sameToSixDigits(is[i]->angle, was[i]->angle)) << i;
      for (std::size_t port = 0; port < 4; ++port) {
        EXPECT_EQ(indexOf(is, is[i]->links[port].partner), indexOf(was, was[i]->links[port].partner));
        EXPECT_EQ(is[i]->links[port].partnerPort, was[i]->links[port].partnerPort);
      }
    }
    // Scripts to scripts and dumps to dumps: the second time, the same bytes.
    convertQuietly(example, dir.file("once.inp"));
    convertQuietly(dir.file("once.inp"), dir.file("twice.inp"));
    EXPECT_EQ(test::readWholeFile(dir.file("twice.inp")), test::readWholeFile(dir.file("once.inp")));
    convertQuietly(dir.file("net.dmp"), dir.file("again.dmp"));
    EXPECT_EQ(test::readWholeFile(dir.file("again.dmp")), test::readWholeFile(dir.file("net.dmp")));
  }
}

// A dump of a running network holds what a script cannot: the script is
// written all the same, and standard error says what it left out.
TEST_F(ConvertCommand, WhatAScriptCannotHoldIsSaid) {
  const std::string dump = example("assembly-coupled.dmp");
  const test::ToolRun r = tool("convert " + dump + " " + dir.file("coupled.inp"));
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string said = "vendrel: warning: " + dir.file("coupled.inp") + ": ";
  EXPECT_NE(r.err.find(said + "14 moving nodes (a script places every node at rest): n1 at "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(said + "1 pulse remembering an input"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(said + "a script cannot hold these; a dump (.dmp) keeps"), std::string::npos) << r.err;
  Network back;
  EXPECT_TRUE(loadNetworkFile(dir.file("coupled.inp"), back).complete());
  Network original;
  ASSERT_TRUE(loadNetworkFile(dump, original).complete());
  EXPECT_EQ(back.nodeCount(), original.nodeCount());

  // To standard output, with --as; the warnings name it.
  const test::ToolRun out = tool("convert " + dump + " - --as inp");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, test::readWholeFile(dir.file("coupled.inp")));
  EXPECT_NE(out.err.find("vendrel: warning: standard output: 14 moving nodes"), std::string::npos) << out.err;
  const test::ToolRun asDump = tool("convert " + dir.file("coupled.inp") + " - --as dmp");
  EXPECT_EQ(asDump.status, 0) << asDump.err;
  convertQuietly(dir.file("coupled.inp"), dir.file("coupled.dmp"));
  EXPECT_EQ(asDump.out, test::readWholeFile(dir.file("coupled.dmp")));
}

TEST_F(ConvertCommand, ProblemsHaveTheToolsStatuses) {
  const std::string in = dir.write("in.inp", "node a wire 0 0 0 8\n");
  const std::string partial = dir.write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 zz 0 8\n");
  struct Case {
    std::string args;
    int status;
    std::string said;
  } cases[] = {
      {"", 2, "expected IN and OUT"},
      {in, 2, "expected IN and OUT"},
      {in + " a.inp b.inp", 2, "expected IN and OUT"},
      {dir.write("in.txt", "") + " " + dir.file("o.inp"), 2, "is not a network file"},
      {in + " " + dir.file("o.txt"), 2, "does not say which format to write"},
      {in + " -", 2, "- (standard output) needs --as inp|dmp"},
      {in + " - --as txt", 2, "--as takes inp or dmp, not 'txt'"},
      {in + " " + dir.file("o.inp") + " --as dmp", 2, "--as dmp contradicts the name"},
      {in + " " + dir.path().string() + "/./in.inp", 2, "names the input file; it would be overwritten"},
      {in + " " + dir.file("o.inp") + " --bogus", 2, "unknown option '--bogus'"},
      {dir.file("absent.inp") + " " + dir.file("o.dmp"), 1, "absent.inp: No such file or directory"},
      {in + " " + dir.file("no/such/folder.dmp"), 1, "No such file or directory"},
      {partial + " " + dir.file("part.dmp"), 3, "part.inp:2: expected a real number for y, found 'zz'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const test::ToolRun r = tool("convert " + c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(test::readWholeFile(in), "node a wire 0 0 0 8\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("o.inp")));
  Network part;
  ASSERT_TRUE(loadNetworkFile(dir.file("part.dmp"), part).complete()) << "what was read is written";
  EXPECT_EQ(part.nodeCount(), 1u);

  // Lost output fails the command.
  const std::string command = std::string(VENDREL_TOOL) + " convert " + in + " - --as inp >/dev/full 2>/dev/null";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
}

// Every kind of output target, as for the outputs of a run.
TEST_F(ConvertCommand, OutputsOntoUnusualTargets) {
  const std::string in = dir.write("in.dmp", "");
  std::vector<std::string> leftOut;
  const std::string folder = dir.file("targets");
  const std::vector<test::UnusualTarget> targets = test::makeUnusualTargets(folder, leftOut);
  for (const test::UnusualTarget& t : targets) {
    SCOPED_TRACE(t.what);
    const test::ToolRun r = tool("convert " + in + " " + t.name + " --as inp");
    if (t.written.empty()) {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(t.said), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(test::checkUnusualTarget(t), "");
  }
  EXPECT_EQ(test::strayFiles(folder, targets), "");
  for (const std::string& kind : leftOut) std::printf("[ note     ] left out: %s\n", kind.c_str());
}

}  // namespace
}  // namespace vendrel
