// The vendrel tool end to end: exit statuses, messages and reports.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  ToolRun tool(const std::string& args) {
    const std::string out = dir.file("stdout.txt");
    const std::string err = dir.file("stderr.txt");
    const std::string command = std::string(VENDREL_TOOL) + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = test::readWholeFile(out);
    run.err = test::readWholeFile(err);
    return run;
  }
  static std::string example(const std::string& name) { return std::string(VENDREL_EXAMPLES) + "/" + name; }

  test::TempDir dir;
};

TEST_F(Cli, HelpAndVersion) {
  const ToolRun help = tool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("vendrel info FILE"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  EXPECT_EQ(tool("info --help").status, 0);
  const ToolRun version = tool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("vendrel 1.0"), std::string::npos);
}

TEST_F(Cli, UsageErrorsExitTwoWithAHint) {
  for (const char* args : {"", "frobnicate", "info", "info a.inp b.inp", "info --bogus x.inp",
                           "run -n", "run -n ten x.inp", "run -n -1 x.inp"}) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(Cli, InfoSummarisesAnExample) {
  const ToolRun r = tool("info " + example("clock.inp"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("nodes:   4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("links:   4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("delta      3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("extent:  x 0 .. 16, y 0 .. 16"), std::string::npos) << r.out;
}

TEST_F(Cli, FileProblemsHaveTheirOwnStatuses) {
  const ToolRun missing = tool("info " + dir.file("absent.inp"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent.inp: No such file or directory"), std::string::npos) << missing.err;

  const ToolRun wrongType = tool("info " + dir.write("net.txt", "node a wire 0 0 0 8"));
  EXPECT_EQ(wrongType.status, 2);
  EXPECT_NE(wrongType.err.find(".inp or .dmp"), std::string::npos) << wrongType.err;

  const std::string partial = dir.write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 zz 0 8\n");
  const ToolRun r = tool("info " + partial);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(partial + ":2: expected a real number for y, found 'zz'"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("nodes:   1"), std::string::npos) << r.out;
}

TEST_F(Cli, RunPrintsAOneLineSummary) {
  const ToolRun r = tool("run -n 10 " + example("clock.inp"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("iterations 10, nodes 4, links 4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("iterations/s"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vendrel
