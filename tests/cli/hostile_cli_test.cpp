// Hostile files through the vendrel tool: the exit status and the message a
// user gets for each, and that nothing already saved is lost.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/cli/cli_fixture.h"
#include "tests/support/unprivileged.h"

namespace vendrel {
namespace {

class HostileCli : public test::Cli {};

TEST_F(HostileCli, ReadingStatusesAndMessages) {
  ASSERT_EQ(::mkfifo(dir.file("pipe.inp").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("folder.dmp"));
  std::string garbage = "\x7f";
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 7919) % 256);
  const std::string far = dir.write("far.inp", "node a push 1e308 -1e308 1e308 1e308 node b wire -1e308 0 -1e308 0\n");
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
  for (const auto& c : cases) {
    const test::ToolRun r = tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    const std::string& where = c.status == 0 ? r.out : r.err;
    EXPECT_NE(where.find(c.said), std::string::npos) << c.args << "\n" << where;
  }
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
  for (const auto& c : cases) {
    const test::ToolRun r = tool("run -n 2 --save " + c.target + " " + in);
    EXPECT_EQ(r.status, 1) << c.target << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(test::readWholeFile(plain), "old contents\n");
}

TEST_F(HostileCli, ASaveIntoAReadOnlyFolder) {
  const std::string in = dir.write("in.inp", "node a wire 0 0 0 8\n");
  std::filesystem::create_directory(dir.file("locked"));
  const std::string old = dir.write("locked/net.dmp", "old contents\n");
  test::openToEveryone(dir.path());
  ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
  const std::string command = std::string(VENDREL_TOOL) + " run -n 2 --save " + old + " " + in + " 2>&1";
  const auto said = test::runUnprivileged([&] {
    if (::access(VENDREL_TOOL, X_OK) != 0) return std::string("the tool is out of reach\n");
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::string("no shell\n");
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int raw = ::pclose(pipe);
    return "status " + std::to_string(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1) + "\n" + text;
  });
  ASSERT_TRUE(said.has_value()) << "could not run as an ordinary user";
  if (said->rfind("the tool is out of reach", 0) == 0) GTEST_SKIP() << "the build is not readable by other users";
  EXPECT_EQ(said->rfind("status 1\n", 0), 0u) << *said;
  EXPECT_NE(said->find("net.dmp: Permission denied"), std::string::npos) << *said;
  EXPECT_EQ(test::readWholeFile(old), "old contents\n");
}

}  // namespace
}  // namespace vendrel
