// vendrel run end to end: schedule of changes and frames, outputs, and the
// exit status of every kind of problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/change_schedule.h"
#include "tests/cli/cli_fixture.h"

namespace vendrel {
namespace {

// Fixture for end-to-end runs: helpers write input files into the test directory and return their
// paths, which the tests splice straight into command lines for `tool`.
class RunCommand : public test::Cli {
 protected:
  // One wire at rest at the origin: nothing moves, so frames show only what
  // the change files do.
  std::string still() { return dir.write("still.inp", "node a wire 0 0 0 8\n"); }
  // Four linked carriers in a square, one inverting: signals change, bodies
  // settle by rounding-sized amounts only.
  std::string square() {
    return dir.write("square.inp",
                     "node a ndelta 0 0 3.141592653589793 8\nnode b delta 16 0 1.5707963267948966 8\n"
                     "node c delta 16 16 0 8\nnode d delta 0 16 4.71238898038469 8\n"
                     "connect a b\nconnect b c\nconnect c d\nconnect d a\n");
  }
  // Reads back a file a run wrote, so its whole text can be compared exactly.
  std::string file(const std::string& name) { return test::readWholeFile(dir.file(name)); }
  // Used to show that a failed run created no output at all, not even an empty file.
  bool exists(const std::string& name) { return std::filesystem::exists(dir.file(name)); }
};

// Splits at newlines and sorts, so two frames holding the same lines in a different order compare
// equal; for example "b\na\n" gives {"a", "b"}, and a trailing newline adds no empty line because
// getline stops at the end.
std::vector<std::string> sortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(ScheduledChange, SplitsAtTheLastAtOnlyBeforeAWholeNumber) {
  struct Case {
    const char* argument;
    const char* path;
    std::uint64_t at;
  } cases[] = {
      {"a.rpl", "a.rpl", 0},         {"a.rpl@12", "a.rpl", 12},   {"a@b.rpl", "a@b.rpl", 0},
      {"a@b.rpl@3", "a@b.rpl", 3},   {"a.rpl@", "a.rpl@", 0},     {"a.rpl@-1", "a.rpl@-1", 0},
      {"a.rpl@+1", "a.rpl@+1", 0},   {"a.rpl@1x", "a.rpl@1x", 0}, {"a.rpl@0", "a.rpl", 0},
      {"a.rpl@99999999999999999999", "a.rpl@99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    const cli::ScheduledChange change = cli::parseScheduledChange(c.argument);
    // Streaming the argument names the failing row, since every row runs under one test.
    EXPECT_EQ(change.path, c.path) << c.argument;
    EXPECT_EQ(change.at, c.at) << c.argument;
  }
}

// Ten iterations with a frame every 5 counts gives frames at counts 0 and 5, then the saved dump
// is read back by the info command.
TEST_F(RunCommand, FramesAndADumpComeOutOfARunAndInfoReadsTheDump) {
  const test::ToolRun r = tool("run -n 10 --every 5 --anim " + dir.file("clock.anm") + " --save " +
                               dir.file("clock.dmp") + " " + square());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("iterations 10, nodes 4, links 4"), std::string::npos) << r.out;
  // One whole frame, a line per node closed by -1; the frame at count 0 must match it exactly and
  // in order.
  const std::string frame = "10 0 0\n9 16 0\n9 16 16\n9 0 16\n-1\n";
  const std::string frames = file("clock.anm");
  // ASSERT rather than EXPECT, because the next check takes substr(frame.size()), which only makes
  // sense once the first frame is known to be there.
  ASSERT_EQ(frames.substr(0, frame.size()), frame);  // count 0
  // Count 5: the same bodies, but settling by rounding-sized amounts may take
  // one across the cell border at 0, which changes the walking order.
  EXPECT_EQ(sortedLines(frames.substr(frame.size())), sortedLines(frame));

  const test::ToolRun info = tool("info " + dir.file("clock.dmp"));
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("nodes:   4\nlinks:   4"), std::string::npos) << info.out;
}

// The cut is due at 4, the same count as -n, and the two single-node changes are both due at 2,
// given in that order.
TEST_F(RunCommand, ChangesApplyAtTheirCountsInCommandLineOrder) {
  const std::string toNot = dir.write("not.rpl", "rep 0 0 not 0");
  const std::string toStore = dir.write("store.rpl", "rep 0 0 store 0");
  const std::string cut = dir.write("cut.rpl", "exc -10 -10 10 10");
  const test::ToolRun r = tool("run -n 4 --anim " + dir.file("a.anm") + " --every 1 --save " + dir.file("end.dmp") +
                               " --changes " + cut + "@4 --changes " + toNot + "@2 --changes " + toStore + "@2 " +
                               still());
  ASSERT_EQ(r.status, 0) << r.err;
  // Four frames, for counts 0 to 3. Both changes due at 2 apply in command-line order, so store,
  // given last, decides what the frames show from count 2 on.
  EXPECT_EQ(file("a.anm"), "2 0 0\n-1\n2 0 0\n-1\n0 0 0\n-1\n0 0 0\n-1\n");
  EXPECT_TRUE(exists("end.dmp"));
  // The cut's box around the origin covers the one wire, so a dump taken after it is empty.
  EXPECT_EQ(file("end.dmp"), "") << "changes due at N apply after the last iteration, before saving";

  // With no '@' the change is due at 0; no iteration runs with -n 0, yet the change is still
  // applied before saving.
  const test::ToolRun none = tool("run -n 0 --save " + dir.file("zero.dmp") + " --changes " + toNot + " " + still());
  ASSERT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(file("zero.dmp").substr(0, 2), "3 ") << "-n 0 still applies the changes due at 0, once";
}

// Each thread count rewrites the same t.dmp, and every dump must equal the first one byte for
// byte.
TEST_F(RunCommand, AnyNumberOfThreadsSavesTheSameDump) {
  // Large enough for its iterations to be shared among threads.
  const std::string in = dir.write("mixed.inp", tool("gen -f mixed -n 5000 -s 3").out);
  std::string first;
  for (const char* threads : {"1", "2", "3"}) {
    const test::ToolRun r = tool(std::string("run -n 30 --threads ") + threads + " --save " + dir.file("t.dmp") + " " + in);
    ASSERT_EQ(r.status, 0) << r.err;
    if (first.empty()) first = file("t.dmp");
    // EXPECT_TRUE on == keeps a failure from printing two whole dumps, which EXPECT_EQ would do.
    EXPECT_TRUE(file("t.dmp") == first) << threads << " threads";
  }
}

TEST_F(RunCommand, UsageErrorsExitTwoBeforeAnythingIsWritten) {
  const std::string in = still();
  const std::string anm = dir.file("u.anm");
  // Covers --every with no --anim, out of range or not whole; a change due after the last
  // iteration; an empty --save path; thread counts out of range or not a number; an input named
  // net.txt; and two inputs.
  for (const std::string& args : {
           "--every 5 " + in,  // without --anim
           "--anim " + anm + " --every 0 " + in,
           "--anim " + anm + " --every 1000000001 " + in,
           "--anim " + anm + " --every 2.5 " + in,
           "-n 5 --changes x.rpl@6 " + in,  // after the last iteration
           "--save '' " + in,
           "--threads 0 " + in,
           "--threads 257 " + in,
           "--threads two " + in,
           std::string("") + dir.write("net.txt", "node a wire 0 0 0 8"),
           in + " " + in,
       }) {
    const test::ToolRun r = tool("run " + args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.err;
    EXPECT_NE(r.err.find("Try 'vendrel run --help'."), std::string::npos) << args << ": " << r.err;
  }
  // No usage error got far enough to create the animation file.
  EXPECT_FALSE(exists("u.anm"));
}

TEST_F(RunCommand, FilesThatCannotBeOpenedOrWrittenExitOne) {
  const std::string in = still();
  const std::string missingDir = dir.file("no/such/dir");
  struct Case {
    std::string args;
    // The message is searched for as a substring, so it holds only the tail of the path, which is
    // the same whatever the test directory is.
    std::string message;
  } cases[] = {
      {dir.file("absent.dmp"), "absent.dmp: No such file or directory"},
      {"--changes " + dir.file("absent.rpl") + "@3 " + in, "absent.rpl: No such file or directory"},
      {"--save " + missingDir + "/out.dmp " + in, "dir/out.dmp: No such file or directory"},
      {"--save " + dir.path().string() + " " + in, ": Is a directory"},
      {"--anim " + missingDir + "/out.anm " + in, "dir/out.anm: No such file or directory"},
  };
  for (const Case& c : cases) {
    const test::ToolRun r = tool("run -n 3 --save " + dir.file("never.dmp") + " " + c.args);
    EXPECT_EQ(r.status, 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  // Every case also asked to save never.dmp, so its absence shows the run stopped before it began.
  EXPECT_FALSE(exists("never.dmp")) << "a missing file is found before the run, not after it";
}

TEST_F(RunCommand, PartlyReadFilesExitThreeAfterRunningWithWhatWasRead) {
  const std::string partialIn = dir.write("part.inp", "node a wire 0 0 0 8\nnode b wire 16 zz 0 8\n");
  const test::ToolRun in = tool("run -n 3 --save " + dir.file("p.dmp") + " " + partialIn);
  EXPECT_EQ(in.status, 3);
  EXPECT_NE(in.err.find(partialIn + ":2: expected a real number for y, found 'zz'"), std::string::npos) << in.err;
  EXPECT_NE(in.out.find("iterations 3, nodes 1"), std::string::npos) << in.out;
  EXPECT_TRUE(exists("p.dmp"));

  const std::string badChange = dir.write("bad.rpl", "rep 0 0 not 0\nexc 0 0 zz 1\n");
  const test::ToolRun change = tool("run -n 3 --save " + dir.file("c.dmp") + " --changes " + badChange + "@1 " + still());
  EXPECT_EQ(change.status, 3);
  EXPECT_NE(change.err.find(badChange + ":2: expected a real number for x2, found 'zz'"), std::string::npos)
      << change.err;
  EXPECT_EQ(file("c.dmp").substr(0, 2), "3 ") << "the statement before the bad one was applied";
}

// A hand-written dump whose last record stops short; the loader reports a dropped link and the
// early end, then runs with the two whole nodes and no links.
TEST_F(RunCommand, APartReadDumpWithDroppedLinksSaysSoAndStillRuns) {
  const std::string dump = dir.write("odd.dmp",
                                     "2 0 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n0 0\n3 2\n0 0\n0 0\n\n"
                                     "2 16 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n2 \n0 0\n0 0\n0 0\n0 0\n\n"
                                     "2 32 0 0 \n0 0");
  const test::ToolRun r = tool("run -n 2 " + dump);
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("odd.dmp:1: link on port 1 of node id 1 dropped"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("odd.dmp:22: expected a real number for the spin, found end of file"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("nodes 2, links 0"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vendrel
