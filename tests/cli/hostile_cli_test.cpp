// Hostile files through the vendrel tool: the exit status and the message a
// user gets for each, and that nothing already saved is lost.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "cli/out_of_memory.h"
#include "files/network_generator.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/small_disk.h"
#include "tests/support/unusual_targets.h"
#include "tests/support/unprivileged.h"

namespace vendrel {
namespace {

// Adds nothing to Cli; the class only gives these tests their own fixture name.
class HostileCli : public test::Cli {};

TEST_F(HostileCli, ReadingStatusesAndMessages) {
  // A FIFO opened for reading waits for a writer, so the cases naming pipe.inp depend on the tool
  // refusing a non-regular file rather than reading it.
  ASSERT_EQ(::mkfifo(dir.file("pipe.inp").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.dmp"));
  std::string garbage = "\x7f";
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  // Values at the edge of the double range, with two node commands on one line. Sums or products
  // of these overflow, yet the run and the render must still succeed.
  const std::string far = dir.write("far.inp", "node a push 1e308 -1e308 1e308 1e308 node b wire -1e308 0 -1e308 0\n");
  // A dump with extreme integer fields. The cases expect it to run and render as one node with no
  // links.
  const std::string oddDump = dir.write("odd.dmp",
                                        "2147483647 0 0 0 \n0 0 0 8 \n0 0 0 0 \n0 \n1 \n"
                                        "4294967295 2\n4 2\n0 1\n0 7\n\n");
  const struct {
    std::string args;
    int status;
    std::string said;  // on standard error, or on standard output for status 0
  } cases[] = {
      {"info " + dir.write("empty.dmp", ""), 0, "nodes:   0"},
      {"info " + dir.write("garbage.dmp", garbage), 3, "garbage.dmp:1: expected a kind code, found '\\x7f"},
      {"info " + dir.write("garbage.inp", garbage), 0, "nodes:   0"},
      {"info " + dir.file("folder.dmp"), 1, "folder.dmp: Is a directory"},
      {"info " + dir.file("pipe.inp"), 1, "pipe.inp: not a regular file"},
      {"run -n 3 --changes " + dir.file("pipe.inp") + "@1 " + far, 1, "pipe.inp: not a regular file"},
      {"run -n 50 " + far, 0, "iterations 50, nodes 2"},
      {"render -n 5 " + far + " --png " + dir.file("far.png"), 0, ""},
      {"run -n 5 " + oddDump, 0, "iterations 5, nodes 1, links 0"},
      {"render " + oddDump + " --png " + dir.file("odd.png"), 0, ""},
  };
  // Status 0 cases look at standard output, the others at standard error. An empty `said` matches
  // any text, so the render cases check only their status.
  for (const auto& c : cases) {
    const test::ToolRun r = tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    const std::string& where = c.status == 0 ? r.out : r.err;
    EXPECT_NE(where.find(c.said), std::string::npos) << c.args << "\n" << where;
  }
  // far.png must exist, so the render with huge coordinates really wrote a picture and did not
  // merely exit 0.
  EXPECT_TRUE(std::filesystem::exists(dir.file("far.png")));
}

TEST_F(HostileCli, SavesThatFailExitOneAndKeepTheOldFile) {
  const std::string in = dir.write("in.inp", "node a wire 0 0 0 8\n");
  const std::string plain = dir.write("plain.dmp", "old contents\n");
  const struct {
    std::string target;
    std::string said;
  } cases[] = {
      {"/proc/vendrel-cli-test.dmp", "/proc/vendrel-cli-test.dmp: "},
      {plain + "/out.dmp", "plain.dmp/out.dmp: Not a directory"},
      {dir.path().string(), ": Is a directory"},
  };
  // None of the targets can be created: a path under /proc, a path through a regular file, and the
  // folder itself. For /proc only the path is matched, leaving the system's reason open.
  for (const auto& c : cases) {
    const test::ToolRun r = tool("run -n 2 --save " + c.target + " " + in);
    EXPECT_EQ(r.status, 1) << c.target << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The failed save beneath plain.dmp must leave that file's bytes untouched.
  EXPECT_EQ(test::readWholeFile(plain), "old contents\n");
}

// The folder's 0555 mode only holds for an unprivileged user, because a privileged one bypasses
// file modes. That is why the command runs through runUnprivileged.
TEST_F(HostileCli, ASaveIntoAReadOnlyFolder) {
  const std::string in = dir.write("in.inp", "node a wire 0 0 0 8\n");
  std::filesystem::create_directory(dir.file("locked"));
  const std::string old = dir.write("locked/net.dmp", "old contents\n");
  test::openToEveryone(dir.path());
  ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
  const std::string command = std::string(VENDREL_TOOL) + " run -n 2 --save " + old + " " + in + " 2>&1";
  // The lambda's result is a status line followed by standard output and standard error, merged by
  // 2>&1 and read until end of file.
  const auto said = test::runUnprivileged([&] {
    // If the ordinary user cannot execute the tool, the test is skipped rather than failed.
    if (::access(VENDREL_TOOL, X_OK) != 0) return std::string("the tool is out of reach\n");
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::string("no shell\n");
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int raw = ::pclose(pipe);
    return "status " + std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + "\n" + text;
  });
  // No value means the child could not become an ordinary user, and that counts as a failure, not
  // a skip.
  ASSERT_TRUE(said.has_value()) << "could not run as an ordinary user";
  if (said->rfind("the tool is out of reach", 0) == 0) GTEST_SKIP() << "the build is not readable by other users";
  EXPECT_EQ(said->rfind("status 1\n", 0), 0u) << *said;
  EXPECT_NE(said->find("net.dmp: Permission denied"), std::string::npos) << *said;
  // The refused save must leave the old dump as it was.
  EXPECT_EQ(test::readWholeFile(old), "old contents\n");
}

// Every kind of target for every output of a run: written by the rules of
// an output file, or refused before the run, and nothing else left beside it.
TEST_F(HostileCli, OutputsOntoUnusualTargets) {
  const std::string in = dir.write("in.inp", "node a wire 0 0 0 8\n");
  std::vector<std::string> leftOut;
  // Each output option gets its own folder of targets. An empty `written` means the target must be
  // refused with status 1 before any iteration; otherwise the run must succeed. Then
  // checkUnusualTarget and strayFiles must both return "". The kinds of target that could not be
  // made are printed as notes.
  for (const std::string option : {"--save", "--anim", "--png"}) {
    const std::string folder = dir.file(option.substr(2));
    const std::vector<test::UnusualTarget> targets = test::makeUnusualTargets(folder, leftOut);
    for (const test::UnusualTarget& t : targets) {
      SCOPED_TRACE(option + " onto " + t.what);
      const test::ToolRun r = tool("run -n 3 " + option + " " + t.name + " " + in);
      if (t.written.empty()) {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(t.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("iterations"), std::string::npos) << "refused before the run";
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
      }
      EXPECT_EQ(test::checkUnusualTarget(t), "");
    }
    EXPECT_EQ(test::strayFiles(folder, targets), "") << option;
  }
  for (const std::string& kind : leftOut) std::printf("[ note     ] left out: %s\n", kind.c_str());
}

// What the shell says of one command: its status and its standard error.
struct Said {
  int status = -1;
  std::string err;
};

// Runs the command through the shell with standard error sent to errFile. As in the fixture, the
// status is -1 when the command did not exit normally.
Said runShell(const std::string& command, const std::string& errFile) {
  const int raw = std::system((command + " 2>" + errFile).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readWholeFile(errFile)};
}

// Outputs that fail late (a full disk, a full device) or would overwrite a
// file the run needs: the status, what is said, and what is left.
TEST_F(HostileCli, OutputFaultsFailTheRunAndSaySo) {
  const std::string vendrel = VENDREL_TOOL;
  // A 2000-node lattice gives the frame output that the small-disk case expects to run out of
  // space before the run ends.
  const std::string in = dir.write("in.inp", generatedNetwork(NetworkFamily::Lattice, 2000, 1));
  const std::string script = "node a wire 0 0 0 8\n";
  const std::string tiny = dir.write("tiny.inp", script);
  const std::string change = dir.write("c.rpl", "rep 0 0 not 0\n");
  const std::string dump = dir.file("carried.dmp");
  // carried.dmp is made from tiny.inp first, so a later case can save over the very dump it reads,
  // with status 0.
  ASSERT_EQ(tool("run -n 1 --save " + dump + " " + tiny).status, 0);
  const std::string small = dir.file("small");  // a disk of 64 kB, where one can be mounted
  // absent and holds build checks that run after the command. Each returns "" when all is well and
  // a message otherwise, so checks combine by concatenation.
  const auto absent = [](const std::string& path) {
    return [path] { return std::filesystem::exists(path) ? path + " was written" : std::string(); };
  };
  const auto holds = [](const std::string& path, const std::string& text) {
    return [path, text] { return test::readWholeFile(path) == text ? std::string() : path + " was changed"; };
  };
  struct Case {
    std::string what;
    std::string command;
    int status;
    std::vector<std::string> said;
    std::function<std::string()> after;  // empty when all is well
    bool smallDisk = false;
  } cases[] = {
      {"info onto a full device", vendrel + " info " + in + " >/dev/full", 1,
       {"standard output: No space left on device"}, {}},
      {"a run's summary onto a full device", vendrel + " run -n 2 " + tiny + " >/dev/full", 1,
       {"standard output: No space left on device"}, {}},
      {"a picture on standard output", vendrel + " render " + tiny + " --png - >/dev/full", 1,
       {"standard output: No space left on device"}, {}},
      {"a dump on standard output", vendrel + " run -n 2 --save - " + tiny + " >/dev/full", 1,
       {"standard output: No space left on device"}, {}},
      {"frames on standard output",
       vendrel + " run -n 50 --every 1 --anim - --save " + dir.file("s.dmp") + " " + tiny + " >/dev/full", 1,
       {"standard output: No space left on device (writing the frame at count 0)",
        "the run stopped at count 0 of 50; --save was not written"},
       absent(dir.file("s.dmp"))},
      {"frames over the input", vendrel + " run -n 2 --anim " + tiny + " " + tiny + " >/dev/null", 2,
       {"--anim '" + tiny + "' names the input file; it would be overwritten"}, holds(tiny, script)},
      {"a picture over the input it draws", vendrel + " render " + tiny + " --png " + tiny, 2,
       {"--png '" + tiny + "' names the input file; it would be overwritten"}, holds(tiny, script)},
      {"a picture over a change file",
       vendrel + " run -n 2 --changes " + change + "@1 --png " + change + " " + tiny + " >/dev/null", 2,
       {"names the change file"}, holds(change, "rep 0 0 not 0\n")},
      {"two outputs to one file",
       vendrel + " run -n 2 --save " + dir.file("x.dmp") + " --png " + dir.path().string() + "/./x.dmp " + tiny, 2,
       {"--save and --png name the same file"}, absent(dir.file("x.dmp"))},
      {"two outputs to standard output", vendrel + " run -n 2 --save - --anim - " + tiny, 2,
       {"--save and --anim both write to standard output"}, {}},
      {"a save over the input it carries on", vendrel + " run -n 2 --save " + dump + " " + dump + " >/dev/null", 0, {}, {}},
      {"frames onto a full disk",
       vendrel + " run -n 1000 --every 1 --anim " + small + "/f.anm --save " + dir.file("late.dmp") + " --png " +
           dir.file("late.png") + " " + in + " >/dev/null",
       1,
       {small + "/f.anm: No space left on device (writing the frame at count ",
        "the run stopped at count ", " of 1000; no --save or --png was written"},
       [&] { return absent(dir.file("late.dmp"))() + absent(dir.file("late.png"))(); }, true},
      {"a save onto a full disk",
       "printf 'old contents\\n' >" + small + "/net.dmp && " + vendrel + " run -n 2 --save " + small + "/net.dmp " + in +
           " >/dev/null",
       1, {small + "/net.dmp: No space left on device"},
       [&] {
         // After the failed save, the small disk must hold only net.dmp with its old text, so
         // nothing written on the way is left beside it.
         std::size_t files = 0;
         for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(small)) ++files;
         return holds(small + "/net.dmp", "old contents\n")() + (files == 1 ? "" : " and more files were left");
       },
       true},
  };
  // Packs one case's status, standard error and check result with '\x1f' between fields and '\x1e'
  // at the end, so every small-disk result can come back from runWithSmallDisk as one string.
  const auto outcome = [&](const Case& c) {
    const Said r = runShell(c.command, dir.file("err.txt"));
    return std::to_string(r.status) + '\x1f' + r.err + '\x1f' + (c.after ? c.after() : "") + '\x1e';
  };
  std::string onSmallDisk;
  std::string why;
  // The small-disk cases run only inside runWithSmallDisk, in the order of `cases`. When no value
  // comes back, `why` holds the reason and those cases are noted as left out.
  const auto smallResults = test::runWithSmallDisk(small, 64 * 1024, [&] {
    for (const Case& c : cases) {
      if (!c.smallDisk) continue;
      // Each small-disk case starts on an empty disk, so one case's leftovers cannot fill the disk
      // for the next.
      for (const auto& entry : std::filesystem::directory_iterator(small)) std::filesystem::remove_all(entry);
      onSmallDisk += outcome(c);
    }
    return onSmallDisk;
  }, why);
  std::size_t smallAt = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string result;
    // Other cases run here directly. Small-disk cases take their records in order from the joined
    // string, with smallAt marking where the next record starts.
    if (!c.smallDisk) {
      result = outcome(c);
    } else if (!smallResults) {
      std::printf("[ note     ] left out: %s (%s)\n", c.what.c_str(), why.c_str());
      continue;
    } else {
      const std::size_t end = smallResults->find('\x1e', smallAt);
      ASSERT_NE(end, std::string::npos);
      // Taking end + 1 keeps the '\x1e', so the record parses exactly like one returned by
      // outcome.
      result = smallResults->substr(smallAt, end + 1 - smallAt);
      smallAt = end + 1;
    }
    const std::size_t first = result.find('\x1f');
    const std::size_t second = result.find('\x1f', first + 1);
    // For example, "1\x1ferr\x1f\x1e" gives first 1 and second 5, so the status is "1", err is the
    // three bytes from offset 2, and the check part is empty.
    const std::string err = result.substr(first + 1, second - first - 1);
    EXPECT_EQ(std::stoi(result.substr(0, first)), c.status) << err;
    for (const std::string& said : c.said) EXPECT_NE(err.find(said), std::string::npos) << said << "\n" << err;
    // The check part is everything after the second separator except the final '\x1e', and it must
    // be empty.
    EXPECT_EQ(result.substr(second + 1, result.size() - second - 2), "");
  }
}

// Running out of memory is reported as what the tool was doing, with status
// 1: reading a script too large for the memory it may take, and, in a child
// that stands for any thread of the tool, running out while iterating.
TEST_F(HostileCli, RunningOutOfMemoryIsReportedAndExitsOne) {
  struct Case {
    std::string activity;
    bool countingNodes;
    const char* said;
  } cases[] = {
      {"running", true, "vendrel: out of memory while running, with 1234567 nodes\n"},
      {"writing out.dmp", false, "vendrel: out of memory while writing out.dmp\n"},
  };
  for (const Case& c : cases) {
    // Each case runs in a child whose standard error is captured. An exception escaping a
    // std::thread calls std::terminate, so the expected text and status 1 can only come from the
    // report installed first.
    const test::ChildEnd end = test::standardErrorOfChild([&] {
      cli::installOutOfMemoryReport();
      // The expected texts show the node count from runningWith added only when countingNodes is
      // true.
      cli::nowDoing(c.activity, c.countingNodes);
      cli::runningWith(1234567);
      std::thread([] { throw std::bad_alloc(); }).join();
    });
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1) << end.status;
    EXPECT_EQ(end.err, c.said);
  }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "under a sanitizer the tool needs more address space than a limit for this test leaves";
#else
  // The least address space the tool needs for a one-node network, in steps
  // of 16 MB; 48 MB more are far too little for 400,000 nodes.
  const std::string tiny = dir.write("tiny.inp", "node a wire 0 0 0 8\n");
  // ulimit -v caps the virtual memory, in kilobytes, of the shell and the tool it starts.
  const auto limited = [&](std::size_t kilobytes, const std::string& file) {
    return runShell("ulimit -v " + std::to_string(kilobytes) + "; " + VENDREL_TOOL + " info " + file + " >/dev/null",
                    dir.file("err.txt"));
  };
  std::size_t least = 0;
  // Steps from 32 MB up to 4 GB in 16 MB steps, and keeps the first limit at which info on a
  // one-node file succeeds.
  for (std::size_t kilobytes = 32 * 1024; kilobytes <= 4 * 1024 * 1024 && least == 0; kilobytes += 16 * 1024) {
    if (limited(kilobytes, tiny).status == 0) least = kilobytes;
  }
  ASSERT_NE(least, 0u) << "the tool does not run in 4 GB";
  const std::string big = dir.write("big.inp", generatedNetwork(NetworkFamily::Lattice, 400000, 1));
  // With only 48 MB above that floor, reading 400000 nodes must fail with status 1 and a message
  // naming reading and the file.
  const Said r = limited(least + 48 * 1024, big);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "vendrel: out of memory while reading " + big + "\n");
#endif
}

}  // namespace
}  // namespace vendrel
